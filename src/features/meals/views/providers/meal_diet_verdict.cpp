/*
 * Turns a meal and the stored diet choices into one verdict. Setting a meal reads the choices,
 * then either resets the state or starts it on the task from judge. That task settles the flags
 * locally and waits for an answer only when something is avoided.
 */
#include "features/meals/views/providers/meal_diet_verdict.h"

#include "core/di/service_locator.h"
#include "features/meals/data/services/diet_verdict_service.h"
#include "l10n/localization.h"

namespace pantrova {

MealDietVerdict::MealDietVerdict(QObject *parent) : QObject(parent) {}

void MealDietVerdict::setMeal(const QVariant &meal) {
  if (meal == m_meal)
    return;
  m_meal = meal;
  Q_EMIT mealChanged();
  const DietChoices choices = DietChoices::stored();
  if (meal.typeId() != qMetaTypeId<Meal>() || !choices.any()) {
    m_state.reset();
    return;
  }
  m_state.start(
      judge(meal.value<Meal>(), choices, sl.holder<Localization>()->language()),
      [](const DietVerdict &verdict) { return QVariant(verdict.toMap()); });
}

// The parameters are taken by value so that they live in the coroutine's frame across the
// co_await, whatever the caller does meanwhile.
QCoro::Task<DietVerdict> MealDietVerdict::judge(Meal meal, DietChoices choices, QString languageCode) {
  const DietVerdict byFlags = dietVerdictFromFlags(choices, meal.isGlutenFree(), meal.isLactoseFree(),
                                                   meal.isVegetarian(), meal.isVegan(), languageCode);
  if (choices.avoided.isEmpty())
    co_return byFlags;
  QStringList ingredients;
  for (const Ingredient &ingredient : meal.ingredients())
    ingredients << ingredient.name();
  // Only the avoided things are passed on, since byFlags already covers the switches.
  DietChoices avoidedOnly;
  avoidedOnly.avoided = choices.avoided;
  const DietVerdict byModel =
      co_await askIngredientsDietVerdict(std::move(ingredients), std::move(avoidedOnly), std::move(languageCode));
  co_return combinedDietVerdict(byFlags, byModel);
}

} // namespace pantrova
