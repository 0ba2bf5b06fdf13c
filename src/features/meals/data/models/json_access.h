#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <stdexcept>
#include <string_view>

namespace pantrova {

// A JSON value that is missing or has another type than the reader needs. Model answers
// are read strictly: a recipe with "30" for a number is not a recipe.
class JsonTypeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace json_access {

using Json = nlohmann::ordered_json;

// The member `key` of an object; throws JsonTypeError when `object` is not an object or
// has no such member.
const Json &member(const Json &object, std::string_view key);
// Element `index` of a list; throws when `list` is not a list or is too short.
const Json &element(const Json &list, std::size_t index);

QString requiredString(const Json &object, std::string_view key);
// The string under `key`, or "" when the key is missing or null; another type throws.
QString optionalString(const Json &object, std::string_view key);
// A whole number; 30.0 and "30" are not.
qint64 requiredInteger(const Json &object, std::string_view key);
// false when the key is missing or null; a non-boolean throws.
bool optionalBool(const Json &object, std::string_view key);
const Json &requiredList(const Json &object, std::string_view key);
const Json &requiredObject(const Json &object, std::string_view key);

QString toQString(const Json &string);

} // namespace json_access
} // namespace pantrova
