#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The chips of "Things I avoid": the presets first, in their fixed order, then the entries
// typed, in the order they were added. Roles: `entry` (a preset's key or the typed text),
// `isPreset` and `avoided`. It follows the stored list: an entry added or removed inserts or
// removes its row only, a preset turned on or off changes its row.
class AvoidedFoodsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by MealsSettings")
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
  enum Role { EntryRole = Qt::UserRole + 1, IsPresetRole, AvoidedRole };

  explicit AvoidedFoodsModel(QObject *parent);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // One row's roles as a map, for tests.
  Q_INVOKABLE QVariantMap get(int row) const;

  // Brings the rows in line with `stored`, the list as the box holds it.
  void follow(const QStringList &stored);

Q_SIGNALS:
  void countChanged();

private:
  QStringList m_stored;
  QStringList m_typed;
};

} // namespace pantrova
