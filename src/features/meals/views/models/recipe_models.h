#pragma once

#include "features/meals/data/models/meal.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The parts of one recipe as lists for its detail screen. Each takes the meal as a
// property (a Meal, or nothing) and shows no row without one; a new meal replaces the
// whole list.
class RecipePartModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QVariant meal READ meal WRITE setMeal NOTIFY mealChanged)

public:
  explicit RecipePartModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

  QVariant meal() const { return m_meal; }
  void setMeal(const QVariant &meal);

Q_SIGNALS:
  void mealChanged();

protected:
  const Meal &current() const { return m_current; }

private:
  QVariant m_meal;
  Meal m_current;
};

// The ingredients: roles ingredient (the Ingredient), name, imageUrl, quantity.
class IngredientListModel : public RecipePartModel {
  Q_OBJECT
  QML_ELEMENT

public:
  enum Role { IngredientRole = Qt::UserRole + 1, NameRole, ImageUrlRole, QuantityRole };
  using RecipePartModel::RecipePartModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
};

// The steps, in order: roles step (its text) and number (from 1).
class RecipeStepListModel : public RecipePartModel {
  Q_OBJECT
  QML_ELEMENT

public:
  enum Role { StepRole = Qt::UserRole + 1, NumberRole };
  using RecipePartModel::RecipePartModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
};

} // namespace pantrova
