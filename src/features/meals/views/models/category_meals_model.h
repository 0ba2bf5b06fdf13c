#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The available meals of one category, in their order: a screen declares one
// (`CategoryMealsModel { categoryId: "c2" }`) and it follows the diet filters row by row.
class CategoryMealsModel : public QSortFilterProxyModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY categoryIdChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  // Filters the registry's AvailableMeals; setSourceModel gives it another list.
  explicit CategoryMealsModel(QObject *parent = nullptr);

  QString categoryId() const { return m_categoryId; }
  void setCategoryId(const QString &id);
  int count() const { return rowCount(); }

  // The meal of `row`, or an invalid value past the end.
  Q_INVOKABLE QVariant get(int row) const;

Q_SIGNALS:
  void categoryIdChanged();
  void countChanged();

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
  QString m_categoryId;
};

} // namespace pantrova
