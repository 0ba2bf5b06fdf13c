/*
 * Translates an Ingredient to numbered fields and back; write() and read() have to agree on the
 * numbers, as the fields carry no names.
 */
#include "features/meals/data/models/ingredient_adapter.h"

#include "features/meals/data/models/record_fields.h"

namespace pantrova {

storage::FieldMap IngredientAdapter::write(const Ingredient &ingredient) {
  return {{0, ingredient.name()}, {1, ingredient.imageUrl()}, {2, ingredient.quantity()}};
}

Ingredient IngredientAdapter::read(const storage::FieldMap &fields) {
  using namespace record_fields;
  // All three are strings, so swapped numbers would raise no error and only put texts in the wrong
  // place.
  return Ingredient(string(fields, 0), string(fields, 1), string(fields, 2));
}

storage::RecordAdapter IngredientAdapter::adapter() {
  return storage::RecordAdapter::of<Ingredient>(typeId, &IngredientAdapter::write, &IngredientAdapter::read);
}

} // namespace pantrova
