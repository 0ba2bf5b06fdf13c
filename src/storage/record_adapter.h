#pragma once

#include "storage/box_value.h"

#include <QMetaType>
#include <QVariant>

#include <functional>
#include <vector>

namespace pantrova::storage {

// Turns one C++ type into a record body (field number → value) and back. A record is
// written with the tag 32 + typeId; the writer puts its fields in ascending field number,
// a reader gets every field it finds and takes those it knows (absent ones read as null).
struct RecordAdapter {
  int typeId = -1;                                   // 0 to 223
  QMetaType type;                                    // the C++ type it writes
  std::function<QVariant(const FieldMap &)> read;    // may throw for an unusable body
  std::function<FieldMap(const QVariant &)> write;
  // Values of other types that belong to this one (a derived type, say); the writer
  // falls back to the first adapter, in registration order, that accepts a value.
  std::function<bool(const QVariant &)> accepts;

  // An adapter for a type T with `toFields(const T &)` and `fromFields(const FieldMap &)`.
  template <class T>
  static RecordAdapter of(int typeId, std::function<FieldMap(const T &)> toFields,
                          std::function<T(const FieldMap &)> fromFields) {
    RecordAdapter adapter;
    adapter.typeId = typeId;
    adapter.type = QMetaType::fromType<T>();
    adapter.read = [fromFields](const FieldMap &fields) { return QVariant::fromValue(fromFields(fields)); };
    adapter.write = [toFields](const QVariant &value) { return toFields(value.value<T>()); };
    return adapter;
  }
};

// The user adapters of a store. The three built-in ones (tags 16, 17, 18) are part of the
// codec and are always there.
class AdapterRegistry {
public:
  static constexpr int maxTypeId = 223;

  // Fails with "TypeId N not allowed." outside 0 to 223, and on a second registration.
  void add(RecordAdapter adapter);
  bool contains(int typeId) const { return byTypeId(typeId) != nullptr; }
  const RecordAdapter *byTypeId(int typeId) const;
  // The adapter registered for the value's exact type, else the first that accepts it.
  const RecordAdapter *forValue(const QVariant &value) const;

private:
  std::vector<RecordAdapter> m_adapters; // registration order
  const RecordAdapter *m_byId[maxTypeId + 1] = {};
};

} // namespace pantrova::storage
