#pragma once

#include "features/meals/data/models/meal.h"
#include "storage/record_adapter.h"

namespace pantrova {

namespace storage {
class BoxStore;
}

// Stores a Meal in a box as record type 2. Fields 0 to 14 are the meal's fields in their
// order (MealFields): the two string lists as string lists, the ingredients as a list of
// Ingredient records, the duration as an integer, timeOfSavingToFavorites as a date-time
// or null.
//
// A box date-time holds whole milliseconds, so the microseconds beyond them travel in
// field 15 (an integer, 0 to 999), written only when they are not 0. Readers that do not
// know field 15 skip it and lose only those microseconds; every other record is byte for
// byte the 15-field layout.
//
// Reading: every field but 14 (and 15) is required and must have its type; unknown field
// numbers are skipped.
struct MealAdapter {
  static constexpr int typeId = 2;
  static constexpr int subMillisecondField = 15;

  static storage::FieldMap write(const Meal &meal);
  // Throws std::runtime_error for a body that is not a meal.
  static Meal read(const storage::FieldMap &fields);
  static storage::RecordAdapter adapter();
};

// Registers IngredientAdapter, then MealAdapter: the order start-up uses.
void registerMealAdapters(storage::BoxStore &store);

} // namespace pantrova
