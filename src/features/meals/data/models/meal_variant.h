#pragma once

#include "features/meals/data/models/meal.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace pantrova {

// A meal as screens and the command line hand it around:
// - a Meal itself (what the meal card passes to the detail route);
// - the id of a built-in meal ("m9");
// - a map with Meal's field names, as `pantrova-cli recipe` prints it (ingredients as
//   {name, imageUrl, quantity}, timeOfSavingToFavorites in ISO 8601 or null).
// Nothing for anything else: an unknown id, a map without a name, any other value.
std::optional<Meal> mealFromVariant(const QVariant &value);

// The map form above, the inverse of the map case of mealFromVariant.
QVariantMap mealToVariantMap(const Meal &meal);

} // namespace pantrova
