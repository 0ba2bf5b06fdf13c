/*
 * Reads one ingredient of a model's answer through the strict readers, so a bad field ends in an
 * exception and never in a half-filled Ingredient.
 */
#include "features/meals/data/models/ingredient.h"

#include "features/meals/data/models/json_access.h"

namespace pantrova {

Ingredient Ingredient::fromJson(const nlohmann::ordered_json &json) {
  // Checked up front so that the message speaks of the ingredient, not of one of its keys.
  if (!json.is_object())
    throw JsonTypeError("type error: an ingredient is not a map");
  return Ingredient(json_access::requiredString(json, "name"), json_access::optionalString(json, "name_in_english"),
                    json_access::requiredString(json, "quantity"));
}

} // namespace pantrova
