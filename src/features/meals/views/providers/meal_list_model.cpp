/*
 * Serves a flat list of meals to views by row and role. Every read first calls fetchRows, so a
 * subclass can fill m_meals on demand, and then checks its bounds. Changes go through insertMeal
 * and removeMeal, which wrap the edit in the notifications Qt requires.
 */
#include "features/meals/views/providers/meal_list_model.h"

namespace pantrova {

MealListModel::MealListModel(QObject *parent) : QAbstractListModel(parent) {}

// A valid parent means a view asks for the children of a row, and rows of a flat list have none.
int MealListModel::rowCount(const QModelIndex &parent) const {
  if (parent.isValid())
    return 0;
  fetchRows();
  return int(m_meals.size());
}

QVariant MealListModel::data(const QModelIndex &index, int role) const {
  fetchRows();
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Meal &meal = m_meals.at(index.row());
  switch (role) {
  case MealRole:
    return QVariant::fromValue(meal);
  case MealIdRole:
    return meal.id();
  case Qt::DisplayRole:
  case NameRole:
    return meal.name();
  case ImageUrlRole:
    return meal.imageUrl();
  case DurationInMinutesRole:
    return meal.durationInMinutes();
  case ComplexityRole:
    return meal.complexity();
  case AffordabilityRole:
    return meal.affordability();
  case LanguageRole:
    return meal.language();
  default:
    return {};
  }
}

QHash<int, QByteArray> MealListModel::roleNames() const {
  return {{MealRole, "meal"},
          {MealIdRole, "mealId"},
          {NameRole, "name"},
          {ImageUrlRole, "imageUrl"},
          {DurationInMinutesRole, "durationInMinutes"},
          {ComplexityRole, "complexity"},
          {AffordabilityRole, "affordability"},
          {LanguageRole, "language"}};
}

QVariant MealListModel::get(int row) const {
  fetchRows();
  if (row < 0 || row >= m_meals.size())
    return {};
  return QVariant::fromValue(m_meals.at(row));
}

// A linear scan; if an id occurs twice, the first row wins.
int MealListModel::rowOf(const QString &id) const {
  fetchRows();
  for (qsizetype row = 0; row < m_meals.size(); ++row)
    if (m_meals.at(row).id() == id)
      return int(row);
  return -1;
}

// `row` must lie between 0 and the current size, where the size appends. Nothing is fetched here,
// so a lazy subclass has to load its rows before it calls this.
void MealListModel::insertMeal(int row, const Meal &meal) {
  beginInsertRows(QModelIndex(), row, row);
  m_meals.insert(row, meal);
  endInsertRows();
}

void MealListModel::removeMeal(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  m_meals.removeAt(row);
  endRemoveRows();
}

} // namespace pantrova
