#pragma once

#include "features/meals/data/models/category.h"
#include "features/meals/data/models/meal.h"

#include <QList>

namespace pantrova {

// The ten built-in categories, in the order of the categories page. Built once, shared.
const QList<Category> &availableCategories();

// The ten built-in sample meals ("m1".."m10"), in list order: English, no saving time.
// Built once, shared.
const QList<Meal> &dummyMeals();

} // namespace pantrova
