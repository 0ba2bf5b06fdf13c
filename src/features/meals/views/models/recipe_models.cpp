/*
 * Turns one meal into lists for views. setMeal() is the way in: it converts the given value, and
 * both list models read their rows from the result through current(). A value that is no meal
 * becomes a default Meal. Rows therefore change only inside a model reset.
 */
#include "features/meals/views/models/recipe_models.h"

#include "features/meals/data/models/meal_variant.h"

namespace pantrova {

void RecipePartModel::setMeal(const QVariant &meal) {
  const Meal next = mealFromVariant(meal).value_or(Meal());
  m_meal = meal;
  // An equal meal skips the reset, so views keep their items and scroll position. mealChanged
  // still goes out below, as the value in m_meal may have another form, such as a map instead of a
  // Meal.
  if (!(next == m_current)) {
    beginResetModel();
    m_current = next;
    endResetModel();
  }
  Q_EMIT mealChanged();
}

int IngredientListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(current().ingredients().size());
}

QVariant IngredientListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Ingredient &ingredient = current().ingredients().at(index.row());
  switch (role) {
  case IngredientRole:
    return QVariant::fromValue(ingredient);
  case Qt::DisplayRole:
  case NameRole:
    return ingredient.name();
  case ImageUrlRole:
    return ingredient.imageUrl();
  case QuantityRole:
    return ingredient.quantity();
  default:
    return {};
  }
}

QHash<int, QByteArray> IngredientListModel::roleNames() const {
  return {{IngredientRole, "ingredient"}, {NameRole, "name"}, {ImageUrlRole, "imageUrl"}, {QuantityRole, "quantity"}};
}

int RecipeStepListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(current().instructions().size());
}

QVariant RecipeStepListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  switch (role) {
  case Qt::DisplayRole:
  case StepRole:
    return current().instructions().at(index.row());
  case NumberRole:
    // Rows count from 0, so row 0 is step 1.
    return index.row() + 1;
  default:
    return {};
  }
}

QHash<int, QByteArray> RecipeStepListModel::roleNames() const { return {{StepRole, "step"}, {NumberRole, "number"}}; }

} // namespace pantrova
