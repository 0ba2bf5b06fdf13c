#pragma once

// The values a box holds are QVariants. Which QVariant type a value has decides how it is
// written, and reading a value back gives the canonical type of its tag:
//
//   tag 0  null                 invalid QVariant (or std::nullptr_t when writing)
//   tag 1  integer              qint64 (any integral type when writing)
//   tag 2  floating point       double (or float)
//   tag 3  boolean              bool
//   tag 4  string               QString
//   tag 5  byte list            QByteArray
//   tag 6  integer list         QList<qint64> (or QList<int>)
//   tag 7  floating-point list  QList<double>
//   tag 8  boolean list         QList<bool>
//   tag 9  string list          QStringList
//   tag 10 general list         QVariantList (also any typed list holding a null element)
//   tag 11 map                  ValueMap (QVariantMap and QVariantHash are accepted)
//   tag 12 references           BoxReferences
//   tag 16 date-time, no zone   QDateTime in local time (read only)
//   tag 17 big integer          BigInteger
//   tag 18 date-time            QDateTime (UTC or local)
//   tag 32+ records             the type of a registered RecordAdapter, or RawRecord

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

namespace pantrova::storage {

// A map with keys of any value type, in insertion order (the order it is written in).
struct ValueMap {
  QList<QPair<QVariant, QVariant>> entries;

  void insert(const QVariant &key, const QVariant &value);
  // The value under `key`, or an invalid QVariant.
  QVariant value(const QVariant &key) const;
  bool contains(const QVariant &key) const;
  qsizetype size() const { return entries.size(); }
  // The entries whose keys are strings, as a QVariantMap (for callers that only use those).
  QVariantMap toVariantMap() const;
  static ValueMap fromVariantMap(const QVariantMap &map);

  friend bool operator==(const ValueMap &a, const ValueMap &b) { return a.entries == b.entries; }
};

// An integer beyond the exact range of a number, kept as its decimal text.
struct BigInteger {
  QByteArray digits;
  friend bool operator==(const BigInteger &a, const BigInteger &b) { return a.digits == b.digits; }
};

// A list of keys of another box. The app never writes one; the format allows it.
struct BoxReferences {
  QString boxName;
  QVariantList keys; // quint32 or QString per key
  friend bool operator==(const BoxReferences &a, const BoxReferences &b) {
    return a.boxName == b.boxName && a.keys == b.keys;
  }
};

// The body of a record: field number (0 to 255) → value. A QMap, so fields come out in
// ascending order, which is the order they are written in.
using FieldMap = QMap<int, QVariant>;

// A record read without its adapter (inspection tools), or written as is.
struct RawRecord {
  int typeId = 0; // 0 to 223; the tag is typeId + 32
  FieldMap fields;
  friend bool operator==(const RawRecord &a, const RawRecord &b) {
    return a.typeId == b.typeId && a.fields == b.fields;
  }
};

// Tags of the format.
namespace tag {
enum : quint8 {
  Null = 0,
  Int = 1,
  Double = 2,
  Bool = 3,
  String = 4,
  ByteList = 5,
  IntList = 6,
  DoubleList = 7,
  BoolList = 8,
  StringList = 9,
  List = 10,
  Map = 11,
  References = 12,
  DateTimeNoZone = 16,
  BigInt = 17,
  DateTime = 18,
  FirstRecord = 32,
};
} // namespace tag

} // namespace pantrova::storage

Q_DECLARE_METATYPE(pantrova::storage::ValueMap)
Q_DECLARE_METATYPE(pantrova::storage::BigInteger)
Q_DECLARE_METATYPE(pantrova::storage::BoxReferences)
Q_DECLARE_METATYPE(pantrova::storage::RawRecord)
