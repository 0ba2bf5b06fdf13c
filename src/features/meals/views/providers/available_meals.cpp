#include "features/meals/views/providers/available_meals.h"

#include "core/di/service_locator.h"
#include "features/meals/data/models/dummy_data.h"

namespace pantrova {

AvailableMeals::AvailableMeals(QObject *parent) : MealListModel(parent) { m_meals = dummyMeals(); }

bool AvailableMeals::passes(const Meal &meal, const DietFlags &flags) {
  return (!flags.glutenFree || meal.isGlutenFree()) && (!flags.lactoseFree || meal.isLactoseFree()) &&
         (!flags.vegetarian || meal.isVegetarian()) && (!flags.vegan || meal.isVegan());
}

QList<Meal> AvailableMeals::filterMeals(const QList<Meal> &meals, const DietFlags &flags) {
  QList<Meal> kept;
  for (const Meal &meal : meals)
    if (passes(meal, flags))
      kept << meal;
  return kept;
}

void AvailableMeals::setFilters(const DietFlags &flags) {
  m_flags = flags;
  // Both lists keep the built-in order, so one walk over it finds each meal that goes or
  // comes, at the row it has in the list as it is at that moment.
  int row = 0;
  for (const Meal &meal : dummyMeals()) {
    const bool shown = row < m_meals.size() && m_meals.at(row).id() == meal.id();
    const bool kept = passes(meal, flags);
    if (shown && !kept) {
      removeMeal(row);
    } else if (!shown && kept) {
      insertMeal(row, meal);
      ++row;
    } else if (shown) {
      ++row;
    }
  }
}

AvailableMeals *AvailableMeals::create(QQmlEngine *, QJSEngine *) {
  return sl.holder<AvailableMeals>();
}

} // namespace pantrova
