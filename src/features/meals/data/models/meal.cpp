/*
 * Turns the model's JSON answer into an immutable recipe and makes changed copies of one. Both
 * routes fill a separate MealFields first and move it into a Meal as the last step, so an
 * exception part-way leaves no half-filled meal behind. The id is worked out from the clock alone
 * and takes nothing from the recipe's content.
 */
#include "features/meals/data/models/meal.h"

#include "features/meals/data/models/json_access.h"

namespace pantrova {

QString mealIdAt(DateTimeMicros moment) {
  // With t = 1073741829 (2^30 + 5), t >> 30 is 1, the XOR gives 1073741828, and the mask keeps 4,
  // so the id is "4".
  const qint64 t = moment.microsecondsSinceEpoch();
  // >> on a negative qint64 is an arithmetic shift in C++20.
  return QString::number((t ^ (t >> 30)) & 0x3FFFFFFF);
}

Meal Meal::fromJson(const nlohmann::ordered_json &json) {
  using namespace json_access;
  if (!json.is_object())
    throw JsonTypeError("type error: a recipe is not a map");
  MealFields fields;
  fields.id = mealIdAt(DateTimeMicros::currentDateTime());
  fields.language = requiredString(json, "language");
  fields.name = requiredString(json, "name");
  fields.imageUrl = optionalString(json, "name_in_english");
  for (const Json &ingredient : requiredList(json, "ingredients"))
    fields.ingredients.append(Ingredient::fromJson(ingredient));
  for (const Json &step : requiredList(json, "instructions")) {
    // A JSON list may mix types, so each step is checked on its own; a single number among them
    // rejects the whole recipe.
    if (!step.is_string())
      throw JsonTypeError("type error: an instruction is not a string");
    fields.instructions.append(toQString(step));
  }
  fields.durationInMinutes = requiredInteger(json, "duration_in_minutes");
  fields.complexity = requiredString(json, "complexity");
  fields.affordability = requiredString(json, "affordability");
  fields.isGlutenFree = optionalBool(json, "isGlutenFree");
  fields.isLactoseFree = optionalBool(json, "isLactoseFree");
  fields.isVegan = optionalBool(json, "isVegan");
  fields.isVegetarian = optionalBool(json, "isVegetarian");
  // Read a moment after the id, as its own clock reading.
  fields.timeOfSavingToFavorites = DateTimeMicros::currentDateTime();
  return Meal(std::move(fields));
}

Meal Meal::copyWith(std::optional<QString> imageUrl, std::optional<QList<Ingredient>> ingredients,
                    std::optional<DateTimeMicros> timeOfSavingToFavorites) const {
  MealFields copy = f;
  // Only nullopt keeps the old value: an optional holding an empty string or an empty list still
  // replaces it.
  if (imageUrl)
    copy.imageUrl = std::move(*imageUrl);
  if (ingredients)
    copy.ingredients = std::move(*ingredients);
  if (timeOfSavingToFavorites)
    copy.timeOfSavingToFavorites = timeOfSavingToFavorites;
  return Meal(std::move(copy));
}

// Runs on each read of the QML property "ingredients" and builds a new list each time, so callers
// that loop should keep the result.
QVariantList Meal::ingredientList() const {
  QVariantList list;
  list.reserve(f.ingredients.size());
  for (const Ingredient &ingredient : f.ingredients)
    list.append(QVariant::fromValue(ingredient));
  return list;
}

} // namespace pantrova
