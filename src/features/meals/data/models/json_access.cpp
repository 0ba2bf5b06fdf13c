/*
 * Reads typed values out of parsed JSON and turns each mismatch into a JsonTypeError that says
 * what was expected. The required readers go through member(), which checks the object and the
 * key, and then test the type; the optional ones look the key up themselves, because a missing key
 * is no error for them.
 */
#include "features/meals/data/models/json_access.h"

#include <limits>
#include <string>

namespace pantrova::json_access {

namespace {
// Marked as never returning, so readers may end in a call to it without a return value.
[[noreturn]] void fail(std::string_view key, const char *expected) {
  throw JsonTypeError("type error: \"" + std::string(key) + "\" is not " + expected);
}
} // namespace

// The result refers into `object`, so it is valid only as long as that document lives unchanged.
const Json &member(const Json &object, std::string_view key) {
  if (!object.is_object())
    throw JsonTypeError("type error: a map was expected around \"" + std::string(key) + "\"");
  const auto found = object.find(key);
  if (found == object.end())
    fail(key, "present");
  return *found;
}

const Json &element(const Json &list, std::size_t index) {
  if (!list.is_array())
    throw JsonTypeError("type error: a list was expected");
  if (index >= list.size())
    throw JsonTypeError("range error: index " + std::to_string(index) + " of a list of " +
                        std::to_string(list.size()));
  return list[index];
}

QString toQString(const Json &string) {
  // Borrows the stored text without copying it. A value that is not a string makes the library
  // throw its own error type, not JsonTypeError, so callers test the type first.
  const auto &utf8 = string.get_ref<const std::string &>();
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString requiredString(const Json &object, std::string_view key) {
  const Json &value = member(object, key);
  if (!value.is_string())
    fail(key, "a string");
  return toQString(value);
}

QString optionalString(const Json &object, std::string_view key) {
  if (!object.is_object())
    fail(key, "in a map");
  const auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return QStringLiteral("");
  if (!found->is_string())
    fail(key, "a string");
  return toQString(*found);
}

qint64 requiredInteger(const Json &object, std::string_view key) {
  const Json &value = member(object, key);
  // Tested first because the library counts unsigned numbers as integers too, and a value above
  // the signed range would turn negative when read as signed: 9223372036854775807 passes,
  // 9223372036854775808 is refused.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
      fail(key, "an integer in range");
    return qint64(number);
  }
  if (value.is_number_integer())
    return value.get<std::int64_t>();
  fail(key, "an integer");
}

bool optionalBool(const Json &object, std::string_view key) {
  if (!object.is_object())
    fail(key, "in a map");
  const auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return false;
  if (!found->is_boolean())
    fail(key, "a boolean");
  return found->get<bool>();
}

const Json &requiredList(const Json &object, std::string_view key) {
  const Json &value = member(object, key);
  if (!value.is_array())
    fail(key, "a list");
  return value;
}

const Json &requiredObject(const Json &object, std::string_view key) {
  const Json &value = member(object, key);
  if (!value.is_object())
    fail(key, "a map");
  return value;
}

} // namespace pantrova::json_access
