/*
 * Keeps key-value pairs in a list in insertion order and finds keys by linear search, with
 * conversions to and from QVariantMap.
 */
#include "storage/box_value.h"

namespace pantrova::storage {

void ValueMap::insert(const QVariant &key, const QVariant &value) {
  for (auto &entry : entries) {
    if (entry.first == key) {
      // Overwriting in place keeps the key's original position.
      entry.second = value;
      return;
    }
  }
  entries.append({key, value});
}

QVariant ValueMap::value(const QVariant &key) const {
  for (const auto &entry : entries)
    if (entry.first == key)
      return entry.second;
  // A stored invalid QVariant looks the same as a missing key; contains() tells them apart.
  return {};
}

bool ValueMap::contains(const QVariant &key) const {
  for (const auto &entry : entries)
    if (entry.first == key)
      return true;
  return false;
}

QVariantMap ValueMap::toVariantMap() const {
  QVariantMap map;
  for (const auto &entry : entries)
    if (entry.first.typeId() == QMetaType::QString)
      map.insert(entry.first.toString(), entry.second);
  return map;
}

ValueMap ValueMap::fromVariantMap(const QVariantMap &map) {
  ValueMap result;
  result.entries.reserve(map.size());
  // The source keys are unique, so appending needs no duplicate search.
  for (auto it = map.begin(); it != map.end(); ++it)
    result.entries.append({QVariant(it.key()), it.value()});
  return result;
}

} // namespace pantrova::storage
