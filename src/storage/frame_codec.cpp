/*
 * Turns QVariant values into checksummed frames and back. appendFrame() lays out a frame in a
 * WriteBuffer as length, key, value and CRC, with putValue() choosing the tag from the value's
 * type and calling itself for nested values. On the way back, FrameScanner walks the frames,
 * checks length and checksum and decodes the key, leaving the offset and size of the value for a
 * ValueReader. ValueReader has one decoding routine that either builds the value or merely walks
 * over it to check it. Writer and reader must agree byte for byte, so a change to a layout has to
 * be made on both sides. Numbers are little-endian throughout.
 */
#include "storage/frame_codec.h"

#include "storage/box_error.h"
#include "storage/crc32.h"
#include "storage/record_adapter.h"

#include <QDateTime>
#include <QStringEncoder>
#include <QtEndian>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cmath>
#include <cstring>
#include <limits>

namespace pantrova::storage {

namespace {

// Deep nesting only comes from damaged or hostile files; a limit keeps the recursion off
// the end of the stack.
constexpr int maxDepth = 512;

[[noreturn]] void notEnoughBytes() {
  throw BoxError(BoxError::Kind::Corrupted, QStringLiteral("Not enough bytes available."));
}

// Takes the tag byte, not the typeId, so the number in the message is 32 higher for records: a
// missing adapter for typeId 3 is reported as 35.
[[noreturn]] void unknownTypeId(int tag) {
  throw BoxError(BoxError::Kind::UnknownType,
                 QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(tag));
}

[[noreturn]] void unsupportedKey() {
  throw BoxError(BoxError::Kind::Corrupted, QStringLiteral("Unsupported key type. Frame might be corrupted."));
}

// The kind is Usage because the caller's value breaks a limit of the format; the matching limits
// on the reading side are reported as Corrupted.
[[noreturn]] void tooLarge(const char *what) {
  throw BoxError(BoxError::Kind::Usage, QStringLiteral("Cannot write: %1 is too large for a box.").arg(QLatin1String(what)));
}

// In these helpers append(n) yields the address of n new bytes, which must be filled at once: a
// later append may move the storage and leave the address dangling.
inline void putU8(WriteBuffer &b, quint8 v) { *b.append(1) = char(v); }
inline void putU32(WriteBuffer &b, quint32 v) { qToLittleEndian(v, b.append(4)); }
inline void putF64(WriteBuffer &b, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  qToLittleEndian(bits, b.append(8));
}
// Counts and byte lengths occupy four bytes in the format, so a larger one is refused instead of
// being cut to its low 32 bits.
inline quint32 checkedCount(qsizetype n, const char *what) {
  if (quint64(n) > std::numeric_limits<quint32>::max())
    tooLarge(what);
  return quint32(n);
}

// Writes the byte length and the UTF-8 bytes of a string.
void putString(WriteBuffer &b, QStringView s) {
  // Kept as an offset, since the length can be filled in only after encoding. For "é", one UTF-16
  // unit, 4 + 3 bytes are reserved, two are used, and the resize leaves 6.
  const qsizetype lengthAt = b.size();
  // At most three UTF-8 bytes per UTF-16 unit; the unused tail is given back below.
  char *start = b.append(4 + 3 * s.size()) + 4;
  // Stateless, so half a surrogate pair at the end of the string is dealt with in this call and
  // not held back for a next one.
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  char *end = encoder.appendToBuffer(start, s);
  const qsizetype bytes = end - start;
  b.resize(lengthAt + 4 + bytes);
  qToLittleEndian(checkedCount(bytes, "a string"), b.data() + lengthAt);
}

// A kind byte leads: 0 is followed by four bytes of integer, 1 by a one-byte length and the UTF-8
// text, so "ab" becomes 1, 2, 'a', 'b'. FrameScanner::next() and the references case of
// ValueReader::value() read this layout, and valueOffsetInFrame() computes its size.
void putKey(WriteBuffer &b, const BoxKey &key) {
  if (!key.isString()) {
    putU8(b, 0);
    putU32(b, key.toInt());
    return;
  }
  const QByteArray utf8 = key.toString().toUtf8();
  // The limit counts UTF-8 bytes, not characters, because the length has a single byte: 128 times
  // "é" is 256 bytes and is refused.
  if (utf8.size() > 255)
    throw BoxError(BoxError::Kind::Usage, QStringLiteral("String key \"%1\" is longer than 255 bytes.").arg(key.toString()));
  putU8(b, 1);
  putU8(b, quint8(utf8.size()));
  b.append(utf8.constData(), utf8.size());
}

// Writes tag and count, then leaves each element to `put`, which must write exactly one element;
// otherwise the reader loses its place in the rest of the frame.
template <class List, class Put> void putList(WriteBuffer &b, quint8 tag, const List &list, Put put) {
  putU8(b, tag);
  putU32(b, checkedCount(list.size(), "a list"));
  for (const auto &element : list)
    put(element);
}

void putValue(WriteBuffer &b, const AdapterRegistry &adapters, const QVariant &v, int depth);

void putRecordBody(WriteBuffer &b, const AdapterRegistry &adapters, const FieldMap &fields, int depth) {
  // The count is one byte, so a record using all 256 field numbers from 0 to 255 does not fit,
  // although each number on its own is allowed.
  if (fields.size() > 255)
    tooLarge("a record with more than 255 fields");
  putU8(b, quint8(fields.size()));
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it.key() < 0 || it.key() > 255)
      throw BoxError(BoxError::Kind::Usage, QStringLiteral("Field number %1 is outside 0 to 255.").arg(it.key()));
    putU8(b, quint8(it.key()));
    // Fields are one level deeper than their record, so records nested in records also run into
    // maxDepth.
    putValue(b, adapters, it.value(), depth + 1);
  }
}

// Lets the three map types share one layout: `forEach` is handed a function and calls it once per
// entry. `count` is written first and must equal the number of those calls.
void putMapEntries(WriteBuffer &b, const AdapterRegistry &adapters, qsizetype count, auto &&forEach, int depth) {
  putU8(b, tag::Map);
  putU32(b, checkedCount(count, "a map"));
  forEach([&](const QVariant &key, const QVariant &value) {
    putValue(b, adapters, key, depth + 1);
    putValue(b, adapters, value, depth + 1);
  });
}

// Appends one value, tag first. It may throw with part of the value already in the buffer;
// appendFrame() takes that part out again.
void putValue(WriteBuffer &b, const AdapterRegistry &adapters, const QVariant &v, int depth) {
  // The same limit as in ValueReader::value(), so nesting that passes here is not refused when it
  // is read back.
  if (depth > maxDepth)
    tooLarge("a value nested this deeply");
  const int type = v.typeId();
  // Types with a constant id are handled in the switch. Lists of numbers and the structs of this
  // namespace get their ids at run time, so they are compared by QMetaType further down.
  switch (type) {
  case QMetaType::UnknownType:
  case QMetaType::Nullptr:
    putU8(b, tag::Null);
    return;
  case QMetaType::Bool:
    putU8(b, tag::Bool);
    putU8(b, v.toBool() ? 1 : 0);
    return;
  case QMetaType::Int:
  case QMetaType::Long:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::Char:
  case QMetaType::SChar:
    putU8(b, tag::Int);
    // Integers are stored as doubles, which are exact up to 2^53 in magnitude. 9007199254740993 is
    // written as 9007199254740992; BigInteger keeps such a number digit by digit.
    putF64(b, double(v.toLongLong()));
    return;
  case QMetaType::UInt:
  case QMetaType::ULong:
  case QMetaType::ULongLong:
  case QMetaType::UShort:
  case QMetaType::UChar:
    putU8(b, tag::Int);
    putF64(b, double(v.toULongLong()));
    return;
  case QMetaType::Double:
  case QMetaType::Float:
    putU8(b, tag::Double);
    putF64(b, v.toDouble());
    return;
  case QMetaType::QString:
    putU8(b, tag::String);
    // The case label has established the type, so the stored string can be used in place without a
    // copy. The casts in the other branches rest on the same check.
    putString(b, *static_cast<const QString *>(v.constData()));
    return;
  case QMetaType::QChar:
    putU8(b, tag::String);
    putString(b, QString(v.toChar()));
    return;
  case QMetaType::QByteArray: {
    const auto &bytes = *static_cast<const QByteArray *>(v.constData());
    putU8(b, tag::ByteList);
    putU32(b, checkedCount(bytes.size(), "a byte list"));
    b.append(bytes.constData(), bytes.size());
    return;
  }
  case QMetaType::QStringList: {
    const auto &list = *static_cast<const QStringList *>(v.constData());
    // A null element cannot be written as a string list; the general list keeps it null.
    bool hasNull = false;
    // Null and empty differ here: QString() sends the whole list to the general form, while "" can
    // stay in a string list as length 0.
    for (const QString &s : list)
      hasNull = hasNull || s.isNull();
    if (hasNull) {
      putList(b, tag::List, list, [&](const QString &s) {
        putValue(b, adapters, s.isNull() ? QVariant() : QVariant(s), depth + 1);
      });
      return;
    }
    putList(b, tag::StringList, list, [&](const QString &s) { putString(b, s); });
    return;
  }
  case QMetaType::QVariantList:
    putList(b, tag::List, *static_cast<const QVariantList *>(v.constData()),
            [&](const QVariant &e) { putValue(b, adapters, e, depth + 1); });
    return;
  case QMetaType::QVariantMap: {
    const auto &map = *static_cast<const QVariantMap *>(v.constData());
    putMapEntries(b, adapters, map.size(), [&](auto &&put) {
      for (auto it = map.begin(); it != map.end(); ++it)
        put(QVariant(it.key()), it.value());
    }, depth);
    return;
  }
  case QMetaType::QVariantHash: {
    const auto &map = *static_cast<const QVariantHash *>(v.constData());
    // A QHash has no fixed iteration order, so equal hashes may be written as different bytes; a
    // QVariantMap comes out sorted by key.
    putMapEntries(b, adapters, map.size(), [&](auto &&put) {
      for (auto it = map.begin(); it != map.end(); ++it)
        put(QVariant(it.key()), it.value());
    }, depth);
    return;
  }
  case QMetaType::QDateTime: {
    const auto &dt = *static_cast<const QDateTime *>(v.constData());
    putU8(b, tag::DateTime);
    putF64(b, double(dt.toMSecsSinceEpoch()));
    // The instant is kept but not the zone: a time with a UTC offset or a named zone gets 0 here
    // and comes back as local time of the reading machine.
    putU8(b, dt.timeSpec() == Qt::UTC ? 1 : 0);
    return;
  }
  default:
    break;
  }

  const QMetaType meta = v.metaType();
  if (meta == QMetaType::fromType<QList<qint64>>()) {
    putList(b, tag::IntList, v.value<QList<qint64>>(), [&](qint64 e) { putF64(b, double(e)); });
  } else if (meta == QMetaType::fromType<QList<int>>()) {
    putList(b, tag::IntList, v.value<QList<int>>(), [&](int e) { putF64(b, double(e)); });
  } else if (meta == QMetaType::fromType<QList<double>>()) {
    putList(b, tag::DoubleList, v.value<QList<double>>(), [&](double e) { putF64(b, e); });
  } else if (meta == QMetaType::fromType<QList<bool>>()) {
    putList(b, tag::BoolList, v.value<QList<bool>>(), [&](bool e) { putU8(b, e ? 1 : 0); });
  } else if (meta == QMetaType::fromType<ValueMap>()) {
    const auto &map = *static_cast<const ValueMap *>(v.constData());
    putMapEntries(b, adapters, map.entries.size(), [&](auto &&put) {
      for (const auto &entry : map.entries)
        put(entry.first, entry.second);
    }, depth);
  } else if (meta == QMetaType::fromType<BigInteger>()) {
    const auto &big = *static_cast<const BigInteger *>(v.constData());
    if (big.digits.size() > 255)
      tooLarge("an integer of more than 255 digits");
    putU8(b, tag::BigInt);
    putU8(b, quint8(big.digits.size()));
    b.append(big.digits.constData(), big.digits.size());
  } else if (meta == QMetaType::fromType<BoxReferences>()) {
    const auto &refs = *static_cast<const BoxReferences *>(v.constData());
    // Latin-1 gives one byte per character, so the length check is on characters too. A character
    // outside Latin-1 is replaced and does not come back.
    const QByteArray name = refs.boxName.toLatin1();
    if (name.size() > 255)
      tooLarge("a box name");
    putU8(b, tag::References);
    // The key count goes before the name, and the keys after it; the reader takes them in this
    // order.
    putU32(b, checkedCount(refs.keys.size(), "a reference list"));
    putU8(b, quint8(name.size()));
    b.append(name.constData(), name.size());
    // A key that is not a QString is converted to quint32, and putKey() applies its 255-byte limit
    // to the strings.
    for (const QVariant &key : refs.keys)
      putKey(b, key.typeId() == QMetaType::QString ? BoxKey(key.toString()) : BoxKey(key.value<quint32>()));
  } else if (meta == QMetaType::fromType<RawRecord>()) {
    const auto &record = *static_cast<const RawRecord *>(v.constData());
    // The tag is typeId + 32 in a single byte; a typeId outside the range would wrap round or land
    // on a built-in tag.
    if (record.typeId < 0 || record.typeId > AdapterRegistry::maxTypeId)
      throw BoxError(BoxError::Kind::Usage, QStringLiteral("TypeId %1 not allowed.").arg(record.typeId));
    putU8(b, quint8(tag::FirstRecord + record.typeId));
    putRecordBody(b, adapters, record.fields, depth);
  } else if (const RecordAdapter *adapter = adapters.forValue(v)) {
    putU8(b, quint8(tag::FirstRecord + adapter->typeId));
    // Adapters are asked last, so one registered for a type handled above is not used for writing.
    // write() returns the fields, whose values go through putValue() again and may be records
    // themselves.
    putRecordBody(b, adapters, adapter->write(v), depth);
  } else {
    throw BoxError(BoxError::Kind::UnknownType,
                   QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                       .arg(QLatin1String(meta.isValid() ? meta.name() : "unknown")));
  }
}

qint64 saturatingInt(double d) {
  // Truncation toward zero, kept inside qint64 so damaged numbers cannot overflow.
  if (std::isnan(d))
    return 0;
  // The literal rounds to 2^63, the first double that does not fit, hence >=. Converting it would
  // be undefined behaviour. 1e300 becomes the largest qint64, and 2.9 becomes 2.
  if (d >= 9223372036854775807.0)
    return std::numeric_limits<qint64>::max();
  if (d <= -9223372036854775808.0)
    return std::numeric_limits<qint64>::min();
  return qint64(d);
}

} // namespace

WriteBuffer::WriteBuffer() : m_data(new char[initialCapacity]), m_capacity(initialCapacity) {}

// `bytes` must not point into this buffer: append(n) can move the storage before the copy begins.
void WriteBuffer::append(const char *bytes, qsizetype n) {
  if (n > 0)
    std::memcpy(append(n), bytes, size_t(n));
}

// Picks the smallest power of two that is at least twice `needed`: 5000 gives 16384. Growing in
// such steps keeps many small appends cheap.
void WriteBuffer::grow(qsizetype needed) {
  qsizetype capacity = 1;
  while (capacity < 2 * needed)
    capacity <<= 1;
  // Allocated before a member changes, so a failed allocation leaves the buffer as it was. The old
  // block is freed by the move below, after its bytes have been copied.
  std::unique_ptr<char[]> bigger(new char[size_t(capacity)]);
  if (m_size > 0)
    std::memcpy(bigger.get(), m_data.get(), size_t(m_size));
  m_data = std::move(bigger);
  m_capacity = capacity;
}

// The length written and returned covers the whole frame, itself and the checksum included.
// Integer key 7 with the value true takes 4 + 5 + 2 + 4 = 15 bytes. A null `value` gives a frame
// with a key alone, 13 bytes for that key, which is different from a value that is null and has a
// tag byte. If it throws, the buffer is back at its earlier size.
quint32 appendFrame(WriteBuffer &buffer, const AdapterRegistry &adapters, const BoxKey &key, const QVariant *value) {
  const qsizetype start = buffer.size();
  try {
    // Room for the length, which is known once key and value have been written.
    buffer.append(4);
    putKey(buffer, key);
    if (value)
      putValue(buffer, adapters, *value, 0);
  } catch (...) {
    // Earlier frames in the same buffer stay intact, and no half frame is left behind them.
    buffer.resize(start);
    throw;
  }
  // The 4 stands for the checksum, which is not in the buffer yet.
  const qsizetype length = buffer.size() - start + 4;
  if (quint64(length) > std::numeric_limits<quint32>::max()) {
    buffer.resize(start);
    tooLarge("a value");
  }
  // The length must be in place before the checksum is taken, because the checksum covers it. The
  // address is fetched anew since the appends above may have moved the storage.
  qToLittleEndian(quint32(length), buffer.data() + start);
  const quint32 crc = crc32(buffer.data() + start, length - 4);
  putU32(buffer, crc);
  return quint32(length);
}

// Repeats the arithmetic of putKey() after the four length bytes: 9 for an integer key, 4 + 2 + 2
// = 8 for "ab". The two must change together.
qsizetype valueOffsetInFrame(const BoxKey &key) {
  return 4 + (key.isString() ? 2 + key.toString().toUtf8().size() : 5);
}

// Decides from the type, without encoding the value. An int has no case here because it comes back
// as qint64, nor has a float, which comes back as double.
bool readsBackUnchanged(const QVariant &value, const AdapterRegistry &adapters) {
  switch (value.typeId()) {
  case QMetaType::UnknownType:
  case QMetaType::Bool:
  case QMetaType::LongLong:
  case QMetaType::Double:
  case QMetaType::QString:
  case QMetaType::QByteArray:
    return true;
  // A list with a null element is written under the general tag and would come back as a
  // QVariantList.
  case QMetaType::QStringList:
    for (const QString &s : *static_cast<const QStringList *>(value.constData()))
      if (s.isNull())
        return false;
    return true;
  default:
    break;
  }
  const QMetaType meta = value.metaType();
  if (meta == QMetaType::fromType<QList<qint64>>() || meta == QMetaType::fromType<QList<double>>() ||
      meta == QMetaType::fromType<QList<bool>>() || meta == QMetaType::fromType<BigInteger>())
    return true;
  // A record of a registered type reads back through the same adapter.
  const RecordAdapter *adapter = adapters.forValue(value);
  // The types must be identical; an adapter that accepts the value but is registered for another
  // type does not count.
  return adapter && adapter->type == meta;
}

// --- reading ---------------------------------------------------------------------------

ValueReader::ValueReader(const char *data, qsizetype size, const AdapterRegistry &adapters, bool rawRecords)
    : m_data(data), m_size(size), m_adapters(adapters), m_rawRecords(rawRecords) {}

// The one bounds check of the reader: each byte it decodes is obtained here. The test subtracts
// instead of adding to m_pos, so a huge n cannot overflow it. The result points into the caller's
// data without a copy, and a failed call leaves the position alone.
const char *ValueReader::take(qsizetype n) {
  if (n < 0 || n > m_size - m_pos)
    notEnoughBytes();
  const char *at = m_data + m_pos;
  m_pos += n;
  return at;
}

quint8 ValueReader::u8() { return quint8(*take(1)); }
quint32 ValueReader::u32() { return qFromLittleEndian<quint32>(take(4)); }
double ValueReader::f64() {
  const quint64 bits = qFromLittleEndian<quint64>(take(8));
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

QVariant ValueReader::read() {
  bool sawRecord = false;
  return value<true>(0, sawRecord);
}

// Takes the same path as read() but builds nothing, so it finds bad tags, lengths and UTF-8. True
// means that a record needing an adapter was met; adapters do not run here, so reading that value
// can still fail.
bool ValueReader::validate() {
  bool sawRecord = false;
  value<false>(0, sawRecord);
  return sawRecord;
}

template <bool Build> QString ValueReader::string(quint32 length) {
  const char *bytes = take(length);
  // Checked in both modes, so validate() refuses what read() would. QString::fromUtf8() alone
  // would put replacement characters in silently.
  if (!isValidUtf8(bytes, length))
    throw BoxError(BoxError::Kind::Corrupted, QStringLiteral("Malformed UTF-8 in a string."));
  if constexpr (Build)
    return QString::fromUtf8(bytes, length);
  return {};
}

// Reads exactly one value and leaves the position just after it. With Build false it must consume
// the same bytes as with Build true, since the next value starts there. `sawRecord` is set but
// never cleared, so it gathers over all nested values.
template <bool Build> QVariant ValueReader::value(int depth, bool &sawRecord) {
  if (depth > maxDepth)
    throw BoxError(BoxError::Kind::Corrupted, QStringLiteral("Value nested too deeply."));
  const quint8 t = u8();
  // Before reserving room for `count` elements, make sure the frame could hold them: a
  // damaged count must not become a huge allocation.
  auto checkCount = [&](quint32 count, qsizetype bytesEach) {
    // `bytesEach` is the least an element can take: 8 for a number, 4 for the length of a string,
    // 1 for a lone null tag, 2 for a map entry. With 20 bytes left, a count of 3 numbers needs 24
    // and is refused.
    if (qint64(count) * bytesEach > m_size - m_pos)
      notEnoughBytes();
  };
  switch (t) {
  case tag::Null:
    return {};
  case tag::Int: {
    // Read even when nothing is built, to move past the eight bytes.
    const double d = f64();
    if constexpr (Build)
      return QVariant::fromValue(saturatingInt(d));
    return {};
  }
  case tag::Double: {
    const double d = f64();
    if constexpr (Build)
      return QVariant(d);
    return {};
  }
  case tag::Bool: {
    const bool b = u8() != 0;
    if constexpr (Build)
      return QVariant(b);
    return {};
  }
  case tag::String:
    if constexpr (Build)
      return QVariant(string<true>(u32()));
    string<false>(u32());
    return {};
  case tag::ByteList: {
    const quint32 n = u32();
    // take() compares the count with what is left, so no separate check is needed before the copy.
    const char *bytes = take(n);
    if constexpr (Build)
      return QVariant(QByteArray(bytes, n));
    return {};
  }
  case tag::IntList:
  case tag::DoubleList: {
    const quint32 n = u32();
    checkCount(n, 8);
    if constexpr (Build) {
      if (t == tag::IntList) {
        QList<qint64> list;
        list.reserve(n);
        for (quint32 i = 0; i < n; ++i)
          list.append(saturatingInt(f64()));
        return QVariant::fromValue(list);
      }
      QList<double> list;
      list.reserve(n);
      for (quint32 i = 0; i < n; ++i)
        list.append(f64());
      return QVariant::fromValue(list);
    }
    // Skips all elements in one step; without strings or nested values there is nothing in them to
    // check.
    take(qsizetype(n) * 8);
    return {};
  }
  case tag::BoolList: {
    const quint32 n = u32();
    const char *bytes = take(n);
    if constexpr (Build) {
      QList<bool> list;
      list.reserve(n);
      for (quint32 i = 0; i < n; ++i)
        list.append(bytes[i] != 0);
      return QVariant::fromValue(list);
    }
    return {};
  }
  case tag::StringList: {
    const quint32 n = u32();
    checkCount(n, 4);
    QStringList list;
    if constexpr (Build)
      list.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
      if constexpr (Build)
        list.append(string<true>(u32()));
      else
        string<false>(u32());
    }
    if constexpr (Build)
      return QVariant(list);
    return {};
  }
  case tag::List: {
    const quint32 n = u32();
    checkCount(n, 1);
    QVariantList list;
    if constexpr (Build)
      list.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
      QVariant element = value<Build>(depth + 1, sawRecord);
      if constexpr (Build)
        list.append(std::move(element));
    }
    if constexpr (Build)
      return QVariant(list);
    return {};
  }
  case tag::Map: {
    const quint32 n = u32();
    checkCount(n, 2);
    ValueMap map;
    if constexpr (Build)
      map.entries.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
      // Key and value are read in separate statements because their order in the frame matters,
      // and the order in which function arguments are evaluated is not fixed.
      QVariant key = value<Build>(depth + 1, sawRecord);
      QVariant element = value<Build>(depth + 1, sawRecord);
      if constexpr (Build)
        map.insert(key, element);
    }
    if constexpr (Build)
      return QVariant::fromValue(map);
    return {};
  }
  case tag::References: {
    const quint32 n = u32();
    const quint8 nameLength = u8();
    const char *name = take(nameLength);
    checkCount(n, 2); // the shortest key is a kind byte and an empty string
    BoxReferences refs;
    if constexpr (Build)
      refs.boxName = QString::fromLatin1(name, nameLength);
    for (quint32 i = 0; i < n; ++i) {
      const quint8 kind = u8();
      if (kind == 0) {
        const quint32 key = u32();
        if constexpr (Build)
          refs.keys.append(QVariant::fromValue(key));
      } else if (kind == 1) {
        // Key strings have a one-byte length, unlike string values with their four bytes.
        QString key = string<Build>(u8());
        if constexpr (Build)
          refs.keys.append(key);
      } else {
        unsupportedKey();
      }
    }
    if constexpr (Build)
      return QVariant::fromValue(refs);
    return {};
  }
  case tag::DateTimeNoZone: {
    // Same milliseconds as tag 18, but no zone byte follows; reading one would eat the start of
    // the next value.
    const qint64 ms = saturatingInt(f64());
    if constexpr (Build)
      return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
    return {};
  }
  case tag::BigInt: {
    const quint8 n = u8();
    const char *digits = take(n);
    if constexpr (Build)
      return QVariant::fromValue(BigInteger{QByteArray(digits, n)});
    return {};
  }
  case tag::DateTime: {
    const qint64 ms = saturatingInt(f64());
    const bool utc = u8() != 0;
    if constexpr (Build)
      return QVariant(QDateTime::fromMSecsSinceEpoch(ms, utc ? Qt::UTC : Qt::LocalTime));
    return {};
  }
  default:
    break;
  }
  // Tags 13 to 15 and 19 to 31 end up here; going on would give them a negative typeId.
  if (t < tag::FirstRecord)
    unknownTypeId(t);
  const int typeId = t - tag::FirstRecord;
  // Raw mode skips the lookup, so records of unregistered types can be read there. Otherwise a
  // missing adapter is an error even during validate().
  const RecordAdapter *adapter = m_rawRecords ? nullptr : m_adapters.byTypeId(typeId);
  if (!m_rawRecords && !adapter)
    unknownTypeId(t);
  // Left unset in raw mode, where no adapter has to run.
  sawRecord = sawRecord || !m_rawRecords;
  const quint8 fieldCount = u8();
  FieldMap fields;
  for (quint8 i = 0; i < fieldCount; ++i) {
    const quint8 field = u8();
    QVariant element = value<Build>(depth + 1, sawRecord);
    // If a field number occurs twice, the later value replaces the earlier one.
    if constexpr (Build)
      fields.insert(field, std::move(element));
  }
  if constexpr (!Build)
    return {};
  if (m_rawRecords)
    return QVariant::fromValue(RawRecord{typeId, std::move(fields)});
  // A BoxError from the adapter keeps its own kind; other standard exceptions are turned into
  // Corrupted with the typeId added, so callers can handle a failed record like other damage.
  try {
    return adapter->read(fields);
  } catch (const BoxError &) {
    throw;
  } catch (const std::exception &e) {
    throw BoxError(BoxError::Kind::Corrupted,
                   QStringLiteral("Cannot read a record of typeId %1: %2").arg(typeId).arg(QString::fromUtf8(e.what())));
  }
}

template QVariant ValueReader::value<true>(int, bool &);
template QVariant ValueReader::value<false>(int, bool &);

// --- frames ------------------------------------------------------------------------------

quint32 readU32(const char *p) { return qFromLittleEndian<quint32>(p); }

// Returns End exactly at the end of the data and Torn when the bytes at m_offset are not a whole
// frame with a matching checksum. After Torn, m_next has not moved: m_offset is the length of the
// intact part, and another call gives Torn again. A frame whose checksum matches but whose key is
// malformed throws instead, since it was not merely cut short.
FrameScanner::Step FrameScanner::next() {
  m_offset = m_next;
  const qint64 remaining = m_size - m_offset;
  if (remaining == 0)
    return Step::End;
  if (remaining < 4)
    return Step::Torn;
  const quint32 length = readU32(m_data + m_offset);
  // Length and checksum alone take 8 bytes. A smaller number would make length - 4 wrap or the two
  // fields overlap, and one above `remaining` would read past the data.
  if (length < 8 || length > remaining)
    return Step::Torn;
  const char *frame = m_data + m_offset;
  if (crc32(frame, length - 4) != readU32(frame + length - 4))
    return Step::Torn;
  // Set before the key is decoded, so if that throws, the next call goes on with the following
  // frame.
  m_length = length;
  m_next = m_offset + length;

  // Key and value lie between the length field and the checksum.
  const qint64 end = m_offset + length - 4;
  qint64 pos = m_offset + 4;
  // A frame of length 8 passes the checks above but has no key: pos and end are then both m_offset
  // + 4.
  if (pos >= end)
    notEnoughBytes();
  const quint8 kind = quint8(m_data[pos++]);
  if (kind == 0) {
    if (end - pos < 4)
      notEnoughBytes();
    m_key = BoxKey(readU32(m_data + pos));
    pos += 4;
  } else if (kind == 1) {
    if (pos >= end)
      notEnoughBytes();
    const quint8 n = quint8(m_data[pos++]);
    if (end - pos < n)
      notEnoughBytes();
    if (!isValidUtf8(m_data + pos, n))
      throw BoxError(BoxError::Kind::Corrupted, QStringLiteral("Malformed UTF-8 in a key."));
    m_key = BoxKey(QString::fromUtf8(m_data + pos, n));
    pos += n;
  } else {
    unsupportedKey();
  }
  m_valueOffset = pos;
  // 0 for a frame written without a value: with an integer key it is 13 bytes long, and both pos
  // and end are 9 bytes in. With the value true it is 15 long and the size is 2.
  m_valueSize = end - pos;
  return Step::Frame;
}

namespace {

// The reference for what counts as valid, used for short strings and where the vector version is
// not available. Empty input is valid.
bool isValidUtf8Scalar(const char *data, qsizetype size) {
  // ASCII goes sixteen bytes at a time, and each sequence length has its own short branch.
  const auto *p = reinterpret_cast<const unsigned char *>(data);
  const auto *end = p + size;
  const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (p < end) {
    while (end - p >= 16) {
      quint64 a;
      quint64 b;
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + 8, 8);
      // One set top bit among the sixteen ends the fast run; the code below then handles one
      // character, and the fast run is tried again.
      if (((a | b) & 0x8080808080808080ull) != 0)
        break;
      p += 16;
    }
    // The fast run may have used up the input, and *p would lie beyond it.
    if (p == end)
      break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
    } else if (c < 0xE0) {
      // Leads below 0xC2 are stray continuation bytes or the overlong 0xC0 and 0xC1. The remaining
      // length is tested before p[1] is touched.
      if (c < 0xC2 || end - p < 2 || !continuation(p[1]))
        return false;
      p += 2;
    } else if (c < 0xF0) {
      if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]))
        return false;
      if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F)) // overlong, surrogate
        return false;
      p += 3;
    } else {
      if (c > 0xF4 || end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
        return false;
      if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F)) // overlong, above U+10FFFF
        return false;
      p += 4;
    }
  }
  return true;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Tells isValidUtf8() that the vector version is compiled in; other targets use the scalar one
// alone.
#define PANTROVA_UTF8_SSSE3 1

// Sixteen bytes per step with table lookups (SSSE3): each byte pair is classified by the
// high and low nibble of the first byte and the high nibble of the second, and every
// class of error sets a bit that survives only where all three lookups agree. Continuation
// bytes required by three- and four-byte leads are checked separately.
struct Utf8Blocks {
  // The preceding block, needed for sequences that cross a block boundary.
  __m128i previous;
  // Gathers the error bits of all blocks and is looked at once, at the end; zero means valid.
  __m128i error;
};

// Compiled for SSSE3 whatever the rest of the program targets, so it must not run before the
// processor has been asked for it.
__attribute__((target("ssse3"))) inline void checkUtf8Block(Utf8Blocks &blocks, __m128i input, __m128i byte1High,
                                                            __m128i byte1Low, __m128i byte2High) {
  if (_mm_movemask_epi8(_mm_or_si128(input, blocks.previous)) == 0) {
    blocks.previous = input; // ASCII after ASCII: nothing can be wrong here
    return;
  }
  const __m128i nibble = _mm_set1_epi8(0x0F);
  // prev1 holds for each position the byte before it, prev2 and prev3 the bytes two and three
  // back, with the first positions filled from the end of the previous block.
  const __m128i prev1 = _mm_alignr_epi8(input, blocks.previous, 15);
  const __m128i prev2 = _mm_alignr_epi8(input, blocks.previous, 14);
  const __m128i prev3 = _mm_alignr_epi8(input, blocks.previous, 13);
  // The shifts work on 16-bit units, so the mask removes bits that come in from the neighbouring
  // byte. For C3 41 the three lookups share tooShort, an error; for C3 A9 they share no bit.
  const __m128i special =
      _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(byte1High, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble)),
                                  _mm_shuffle_epi8(byte1Low, _mm_and_si128(prev1, nibble))),
                    _mm_shuffle_epi8(byte2High, _mm_and_si128(_mm_srli_epi16(input, 4), nibble)));
  // Two or three bytes after a three- or four-byte lead must be continuation bytes.
  const __m128i mustBeContinuation =
      _mm_and_si128(_mm_or_si128(_mm_subs_epu8(prev2, _mm_set1_epi8(char(0xE0 - 0x80))),
                                 _mm_subs_epu8(prev3, _mm_set1_epi8(char(0xF0 - 0x80)))),
                    _mm_set1_epi8(char(0x80)));
  // Two continuation bytes in a row set the top bit of `special`, which is right just where a
  // longer lead requires it. In E2 82 AC both sides have it at AC and cancel out; a missing or
  // surplus byte leaves it set.
  blocks.error = _mm_or_si128(blocks.error, _mm_xor_si128(mustBeContinuation, special));
  blocks.previous = input;
}

__attribute__((target("ssse3"))) bool isValidUtf8Ssse3(const char *data, qsizetype size) {
  // Nine errors share eight bits: tooLarge1000 and overlong4 both use bit 6. That does no harm,
  // because either one makes the text invalid.
  constexpr char tooShort = 1 << 0, tooLong = 1 << 1, overlong3 = 1 << 2, tooLarge = 1 << 3,
                 surrogate = 1 << 4, overlong2 = 1 << 5, tooLarge1000 = 1 << 6, overlong4 = 1 << 6,
                 twoConts = char(1 << 7);
  // Errors that do not depend on the low nibble of the first byte, and so must be in each entry of
  // byte1Low or the AND would lose them.
  constexpr char carry = tooShort | tooLong | twoConts;
  // Indexed by the high nibble of the first byte. The surrogate ED A0 shows the tables together:
  // entry E here, D in byte1Low and A in byte2High all contain the surrogate bit.
  const __m128i byte1High = _mm_setr_epi8(
      tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, twoConts, twoConts, twoConts, twoConts,
      tooShort | overlong2, tooShort, tooShort | overlong3 | surrogate, tooShort | tooLarge | tooLarge1000 | overlong4);
  const __m128i byte1Low = _mm_setr_epi8(
      carry | overlong3 | overlong2 | overlong4, carry | overlong2, carry, carry, carry | tooLarge,
      carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
      carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
      carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000 | surrogate,
      carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000);
  const __m128i byte2High = _mm_setr_epi8(
      tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort,
      tooLong | overlong2 | twoConts | overlong3 | tooLarge1000 | overlong4,
      tooLong | overlong2 | twoConts | overlong3 | tooLarge, tooLong | overlong2 | twoConts | surrogate | tooLarge,
      tooLong | overlong2 | twoConts | surrogate | tooLarge, tooShort, tooShort, tooShort, tooShort);

  Utf8Blocks blocks{_mm_setzero_si128(), _mm_setzero_si128()};
  qsizetype i = 0;
  for (; i + 16 <= size; i += 16)
    checkUtf8Block(blocks, _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i)), byte1High, byte1Low,
                   byte2High);
  // The tail, padded with zeros, then a block of zeros: a sequence cut short at the end
  // meets ASCII where its continuation bytes should be.
  alignas(16) char tail[16] = {};
  // Copies 0 to 15 bytes: a size of 35 gives two full blocks and a tail of 3. Loading straight
  // from the data would read beyond its end.
  std::memcpy(tail, data + i, size_t(size - i));
  checkUtf8Block(blocks, _mm_load_si128(reinterpret_cast<const __m128i *>(tail)), byte1High, byte1Low, byte2High);
  checkUtf8Block(blocks, _mm_setzero_si128(), byte1High, byte1Low, byte2High);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(blocks.error, _mm_setzero_si128())) == 0xFFFF;
}
#endif

} // namespace

bool isValidUtf8(const char *data, qsizetype size) {
  // Every string of a box is checked when it opens, which makes this the largest part of
  // an opening after the checksums.
#ifdef PANTROVA_UTF8_SSSE3
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  // The processor is asked once, on the first call. Shorter strings would not fill a single block
  // and go to the scalar loop; both versions must accept the same input, or validity would depend
  // on length and machine.
  if (ssse3 && size >= 16)
    return isValidUtf8Ssse3(data, size);
#endif
  return isValidUtf8Scalar(data, size);
}

} // namespace pantrova::storage
