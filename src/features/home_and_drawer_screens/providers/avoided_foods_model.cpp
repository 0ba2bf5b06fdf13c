/*
 * Shows the presets and the typed entries as one flat list: a row below the number of presets is a
 * preset, and the rest index m_typed after subtracting that number. Its contents change only in
 * follow(), which compares the new stored list with the rows and signals just the differences.
 */
#include "features/home_and_drawer_screens/providers/avoided_foods_model.h"

#include "features/meals/data/models/diet_choices.h"

namespace pantrova {

AvoidedFoodsModel::AvoidedFoodsModel(QObject *parent) : QAbstractListModel(parent) {}

int AvoidedFoodsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(avoidPresets().size() + m_typed.size());
}

QVariant AvoidedFoodsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const int presets = int(avoidPresets().size());
  const bool preset = index.row() < presets;
  const QString entry = preset ? QString::fromLatin1(avoidPresets().at(index.row()).key) : m_typed.at(index.row() - presets);
  switch (role) {
  case EntryRole:
    return entry;
  case IsPresetRole:
    return preset;
  case AvoidedRole:
    // A typed entry has a row only while it is stored, so it is always avoided.
    return preset ? m_stored.contains(entry) : true;
  default:
    return {};
  }
}

QHash<int, QByteArray> AvoidedFoodsModel::roleNames() const {
  return {{EntryRole, "entry"}, {IsPresetRole, "isPreset"}, {AvoidedRole, "avoided"}};
}

QVariantMap AvoidedFoodsModel::get(int row) const {
  const QModelIndex at = index(row);
  return {{QStringLiteral("entry"), data(at, EntryRole)},
          {QStringLiteral("isPreset"), data(at, IsPresetRole)},
          {QStringLiteral("avoided"), data(at, AvoidedRole)}};
}

void AvoidedFoodsModel::follow(const QStringList &stored) {
  const int presets = int(avoidPresets().size());
  QStringList typed;
  for (const QString &entry : stored)
    if (!isAvoidPreset(entry) && !typed.contains(entry))
      typed << entry;
  const int countBefore = rowCount();
  // Runs backwards so a removal does not shift rows still to be visited. Going from typed a, b, c
  // to b, d removes c, then a, and appends d below.
  for (int i = int(m_typed.size()) - 1; i >= 0; --i)
    if (!typed.contains(m_typed.at(i))) {
      beginRemoveRows({}, presets + i, presets + i);
      m_typed.removeAt(i);
      endRemoveRows();
    }
  for (const QString &entry : typed)
    if (!m_typed.contains(entry)) {
      const int row = presets + int(m_typed.size());
      beginInsertRows({}, row, row);
      m_typed << entry;
      endInsertRows();
    }
  // The old list is kept for comparison because m_stored must be new before dataChanged: views
  // read data() in response.
  const QStringList before = m_stored;
  m_stored = stored;
  for (int row = 0; row < presets; ++row) {
    const QString key = QString::fromLatin1(avoidPresets().at(row).key);
    if (before.contains(key) != stored.contains(key))
      Q_EMIT dataChanged(index(row), index(row), {AvoidedRole});
  }
  // One entry removed and one added leave the count equal, so nothing is signalled.
  if (rowCount() != countBefore)
    Q_EMIT countChanged();
}

} // namespace pantrova
