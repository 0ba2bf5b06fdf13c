/*
 * Keeps the rows of the shared meal list whose categories contain the chosen id, filtering again
 * when the id or the list changes.
 */
#include "features/meals/views/models/category_meals_model.h"

#include "core/di/service_locator.h"
#include "features/meals/data/models/meal.h"
#include "features/meals/views/providers/meal_list_model.h"
#include "features/meals/views/providers/available_meals.h"

namespace pantrova {

CategoryMealsModel::CategoryMealsModel(QObject *parent) : QSortFilterProxyModel(parent) {
  // Qt's models have no signal for the row count itself, so the signals that can come with a new
  // count are passed on as countChanged.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(this, signal, this, &CategoryMealsModel::countChanged);
  connect(this, &QAbstractItemModel::modelReset, this, &CategoryMealsModel::countChanged);
  connect(this, &QAbstractItemModel::layoutChanged, this, &CategoryMealsModel::countChanged);
  setSourceModel(sl.holder<AvailableMeals>());
}

void CategoryMealsModel::setCategoryId(const QString &id) {
  if (id == m_categoryId)
    return;
  m_categoryId = id;
  // Done before the signal, so that its handlers already see the rows of the new category.
  invalidateFilter();
  Q_EMIT categoryIdChanged();
}

QVariant CategoryMealsModel::get(int row) const { return data(index(row, 0), MealListModel::MealRole); }

bool CategoryMealsModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
  const QVariant meal = sourceModel()->data(sourceModel()->index(sourceRow, 0, sourceParent), MealListModel::MealRole);
  return meal.value<Meal>().categories().contains(m_categoryId);
}

} // namespace pantrova
