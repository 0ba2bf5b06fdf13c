#pragma once

#include "features/meals/data/models/meal.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// A list of meals for a view: one row per meal, with the meal itself under the role
// "meal" and its card's fields under roles of their own. Subclasses change the rows one at
// a time through insertMeal and removeMeal, so a view makes or drops only that delegate.
class MealListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

public:
  enum Role {
    MealRole = Qt::UserRole + 1,
    MealIdRole,
    NameRole,
    ImageUrlRole,
    DurationInMinutesRole,
    ComplexityRole,
    AffordabilityRole,
    LanguageRole,
  };

  explicit MealListModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The meal of `row`, or an invalid value past the end.
  Q_INVOKABLE QVariant get(int row) const;
  // The row of the meal `id`, or -1.
  int rowOf(const QString &id) const;

protected:
  // Called before any read: a subclass that reads its rows lazily fills m_meals here.
  virtual void fetchRows() const {}

  void insertMeal(int row, const Meal &meal);
  void removeMeal(int row);

  mutable QList<Meal> m_meals;
};

} // namespace pantrova
