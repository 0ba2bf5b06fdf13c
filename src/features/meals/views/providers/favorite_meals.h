#pragma once

#include "features/meals/data/models/meal.h"
#include "features/meals/views/providers/meal_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

namespace storage {
class Box;
}

// The favourite meals, kept in the box "favorite_meals" under each meal's id: a meal is a
// favourite while the box holds its key.
//
// The holder is the list of favourites, newest first, as a model: a view of it makes the
// card of a saved meal and drops the card of a removed one, and keeps every other card.
// For one meal, screens bind to `revision, FavoriteMeals.isMealFavorite(id)`: `revision`
// changes after every toggle, so such a binding is evaluated again exactly when the answer
// may have changed.
class FavoriteMeals : public MealListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
  // No default argument: QML would then build its own instance instead of calling create().
  explicit FavoriteMeals(QObject *parent);
  ~FavoriteMeals() override;

  // Every stored meal, newest saving time first. A meal saved without a time counts as
  // saved on 1 January 2024 at midnight, local time; meals with the same time are in
  // the order of their ids, so the list never reorders by itself.
  QList<Meal> favoriteMeals() const;
  int count() const;
  int revision() const { return m_revision; }

  Q_INVOKABLE bool isMealFavorite(const QString &id) const;
  // The stored copy of the favourite `id`.
  std::optional<Meal> favoriteMeal(const QString &id) const;

  // Removes the meal if it is a favourite, stores a copy saved now otherwise, then
  // notifies. A failed write ends it before the notification and is rethrown.
  QCoro::Task<void> toggleFavorite(Meal meal);
  // The same for a screen, which does not wait: a failed write shows nothing, and the
  // screens keep what they showed.
  Q_INVOKABLE void toggleFavorite(const QVariant &meal);

  // The order of `favoriteMeals`, for any list of meals.
  static void sortNewestFirst(QList<Meal> &meals);

  static FavoriteMeals *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();

protected:
  // Reads the box once, at the first look at the list, and sorts it. Only this holder
  // writes the box, so the rows cannot go stale behind its back.
  void fetchRows() const override;

private:
  std::shared_ptr<storage::Box> mealsBox() const;

  mutable std::shared_ptr<storage::Box> m_mealsBox;
  mutable bool m_fetched = false;
  int m_revision = 0;
};

} // namespace pantrova
