/*
 * Translates a meal into the numbered fields of a box record and back, and registers both
 * directions with the store. The numbers are the only link between write and read, so the two must
 * change together, and a number found in stored records has to keep its meaning. Ingredients pass
 * through as whole Ingredient values, which is why their own adapter is registered as well.
 */
#include "features/meals/data/models/meal_adapter.h"

#include "features/meals/data/models/ingredient_adapter.h"
#include "features/meals/data/models/record_fields.h"
#include "storage/box_store.h"

#include <stdexcept>

namespace pantrova {

storage::FieldMap MealAdapter::write(const Meal &meal) {
  QVariantList ingredients;
  ingredients.reserve(meal.ingredients().size());
  for (const Ingredient &ingredient : meal.ingredients())
    ingredients.append(QVariant::fromValue(ingredient));

  // Field 14 starts as an invalid QVariant, so its key is present even for a meal without a saving
  // time; read takes such an entry as absent.
  storage::FieldMap fields{
      {0, meal.id()},
      {1, meal.categories()},
      {2, meal.language()},
      {3, meal.name()},
      {4, meal.imageUrl()},
      {5, ingredients},
      {6, meal.instructions()},
      {7, meal.durationInMinutes()},
      {8, meal.complexity()},
      {9, meal.affordability()},
      {10, meal.isGlutenFree()},
      {11, meal.isLactoseFree()},
      {12, meal.isVegan()},
      {13, meal.isVegetarian()},
      {14, QVariant()},
  };
  // A time whose seconds end in .123456 puts .123 into field 14 and 456 into field 15. With
  // .123000 the remainder is 0 and field 15 is left out.
  if (const auto &saved = meal.timeOfSavingToFavorites()) {
    fields[14] = saved->toDateTime();
    if (const int micros = saved->subMillisecondMicroseconds())
      fields[subMillisecondField] = qint64(micros);
  }
  return fields;
}

Meal MealAdapter::read(const storage::FieldMap &fields) {
  using namespace record_fields;
  MealFields meal;
  meal.id = string(fields, 0);
  meal.categories = stringList(fields, 1);
  meal.language = string(fields, 2);
  meal.name = string(fields, 3);
  meal.imageUrl = string(fields, 4);
  const QVariantList ingredients = list(fields, 5);
  meal.ingredients.reserve(ingredients.size());
  for (const QVariant &element : ingredients) {
    // The exact type is tested first because value<Ingredient>() does not fail on a mismatch: it
    // would return a default Ingredient, and a damaged record would load with blank entries.
    if (element.metaType() != QMetaType::fromType<Ingredient>())
      throw std::runtime_error("field 5 is not a list of ingredients");
    meal.ingredients.append(element.value<Ingredient>());
  }
  meal.instructions = stringList(fields, 6);
  meal.durationInMinutes = integer(fields, 7);
  meal.complexity = string(fields, 8);
  meal.affordability = string(fields, 9);
  meal.isGlutenFree = boolean(fields, 10);
  meal.isLactoseFree = boolean(fields, 11);
  meal.isVegan = boolean(fields, 12);
  meal.isVegetarian = boolean(fields, 13);
  if (const auto saved = optionalDateTime(fields, 14)) {
    // Field 15 is looked at only when field 14 holds a time, and counts as 0 when missing. The
    // range is tested before the cast to int, and a value of 1000 or more would spill into the
    // milliseconds that field 14 already carries.
    const qint64 micros = optionalInteger(fields, subMillisecondField).value_or(0);
    if (micros < 0 || micros > 999)
      throw std::runtime_error("field 15 is not a count of microseconds below a millisecond");
    meal.timeOfSavingToFavorites = DateTimeMicros::fromDateTime(*saved, int(micros));
  }
  return Meal(std::move(meal));
}

storage::RecordAdapter MealAdapter::adapter() {
  return storage::RecordAdapter::of<Meal>(typeId, &MealAdapter::write, &MealAdapter::read);
}

void registerMealAdapters(storage::BoxStore &store) {
  store.registerAdapter(IngredientAdapter::adapter());
  store.registerAdapter(MealAdapter::adapter());
}

} // namespace pantrova
