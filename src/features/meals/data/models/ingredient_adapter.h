#pragma once

#include "features/meals/data/models/ingredient.h"
#include "storage/record_adapter.h"

namespace pantrova {

// Stores an Ingredient in a box as record type 1: fields 0 name, 1 imageUrl, 2 quantity,
// all strings and all required when reading.
struct IngredientAdapter {
  static constexpr int typeId = 1;

  static storage::FieldMap write(const Ingredient &ingredient);
  // Throws std::runtime_error for a body without one of the three strings.
  static Ingredient read(const storage::FieldMap &fields);
  static storage::RecordAdapter adapter();
};

} // namespace pantrova
