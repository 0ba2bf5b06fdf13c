/*
 * Reads numbered entries of a record and tests their stored type before converting them. The test
 * matters because QVariant's own conversions do not fail: they turn the text "5" into 5 and
 * unsuitable values into empty, 0 or false. Required readers go through present, while the
 * optional ones look the entry up themselves and allow it to be absent. Each failure ends in fail,
 * whose exception stops the reading of the whole record.
 */
#include "features/meals/data/models/record_fields.h"

#include <stdexcept>
#include <string>

namespace pantrova::record_fields {

namespace {

// fail(7, "an integer") throws "field 7 is not an integer". The noreturn mark lets stringList and
// list end with this call and no return statement.
[[noreturn]] void fail(int number, const char *expected) {
  throw std::runtime_error("field " + std::to_string(number) + " is not " + expected);
}

// Returns a reference into the caller's map, valid only while that map lives unchanged. An invalid
// QVariant counts as missing, and both get the same message as a wrong type.
const QVariant &present(const storage::FieldMap &fields, int number, const char *expected) {
  const auto found = fields.constFind(number);
  if (found == fields.constEnd() || !found->isValid())
    fail(number, expected);
  return *found;
}

// Accepts the listed integer widths, as the stored width may differ from qint64. Booleans and
// floating-point numbers are left out, so true or 30.0 is not an integer here.
bool isInteger(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::Long:
  case QMetaType::ULongLong:
  case QMetaType::UInt:
    return true;
  default:
    return false;
  }
}

} // namespace

QString string(const storage::FieldMap &fields, int number) {
  const QVariant &value = present(fields, number, "a string");
  if (value.typeId() != QMetaType::QString)
    fail(number, "a string");
  return value.toString();
}

QStringList stringList(const storage::FieldMap &fields, int number) {
  const QVariant &value = present(fields, number, "a list of strings");
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList();
  // A general list whose elements all are strings reads as the same list.
  if (value.typeId() == QMetaType::QVariantList) {
    QStringList strings;
    // The cast reads the list in place without copying it, and is valid only because the type was
    // tested just above. An empty general list gives an empty string list.
    for (const QVariant &element : *static_cast<const QVariantList *>(value.constData())) {
      if (element.typeId() != QMetaType::QString)
        fail(number, "a list of strings");
      strings.append(element.toString());
    }
    return strings;
  }
  fail(number, "a list of strings");
}

QVariantList list(const storage::FieldMap &fields, int number) {
  const QVariant &value = present(fields, number, "a list");
  if (value.typeId() == QMetaType::QVariantList)
    return value.toList();
  // Any other kind of list can only stand for the same elements when it is empty.
  if (value.typeId() == QMetaType::QStringList && value.toStringList().isEmpty())
    return {};
  fail(number, "a list");
}

qint64 integer(const storage::FieldMap &fields, int number) {
  const QVariant &value = present(fields, number, "an integer");
  if (!isInteger(value))
    fail(number, "an integer");
  return value.toLongLong();
}

bool boolean(const storage::FieldMap &fields, int number) {
  const QVariant &value = present(fields, number, "a boolean");
  if (value.typeId() != QMetaType::Bool)
    fail(number, "a boolean");
  return value.toBool();
}

std::optional<QDateTime> optionalDateTime(const storage::FieldMap &fields, int number) {
  const QVariant value = fields.value(number);
  // value() gives an invalid QVariant for a missing number, so a missing entry, an invalid one and
  // a null one all come out as absent. Any other type still fails.
  if (!value.isValid() || value.isNull())
    return std::nullopt;
  if (value.typeId() != QMetaType::QDateTime)
    fail(number, "a date-time");
  return value.toDateTime();
}

std::optional<qint64> optionalInteger(const storage::FieldMap &fields, int number) {
  const QVariant value = fields.value(number);
  // Only a missing or invalid entry counts as absent. Unlike optionalDateTime this does not ask
  // isNull, so a nullptr value fails the integer test.
  if (!value.isValid())
    return std::nullopt;
  if (!isInteger(value))
    fail(number, "an integer");
  return value.toLongLong();
}

} // namespace pantrova::record_fields
