/*
 * Keeps adapters in registration order for matching by value, plus a table of pointers into that
 * list for lookup by id. A pointer handed out holds only until the next add, which may move the
 * list.
 */
#include "storage/record_adapter.h"

#include "storage/box_error.h"

namespace pantrova::storage {

void AdapterRegistry::add(RecordAdapter adapter) {
  // Comes first because the id indexes the table below; all checks precede the insertion, so a
  // refused adapter changes nothing.
  if (adapter.typeId < 0 || adapter.typeId > maxTypeId)
    throw BoxError(BoxError::Kind::Usage, QStringLiteral("TypeId %1 not allowed.").arg(adapter.typeId));
  if (m_byId[adapter.typeId])
    throw BoxError(BoxError::Kind::Usage,
                   QStringLiteral("There is already a TypeAdapter for typeId %1.").arg(adapter.typeId));
  if (!adapter.read || !adapter.write)
    throw BoxError(BoxError::Kind::Usage, QStringLiteral("A record adapter needs both read and write."));
  m_adapters.push_back(std::move(adapter));
  // The vector may have moved its elements; rebuild the lookup table.
  for (const RecordAdapter &a : m_adapters)
    m_byId[a.typeId] = &a;
}

const RecordAdapter *AdapterRegistry::byTypeId(int typeId) const {
  return typeId >= 0 && typeId <= maxTypeId ? m_byId[typeId] : nullptr;
}

const RecordAdapter *AdapterRegistry::forValue(const QVariant &value) const {
  const QMetaType type = value.metaType();
  // Exact types go first, so an earlier adapter with a broad accepts cannot claim them; if two
  // adapters share a type, the earlier wins.
  for (const RecordAdapter &a : m_adapters)
    if (a.type == type)
      return &a;
  for (const RecordAdapter &a : m_adapters)
    if (a.accepts && a.accepts(value))
      return &a;
  return nullptr;
}

} // namespace pantrova::storage
