#pragma once

#include "features/meals/views/providers/meal_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// The built-in meals that pass the diet flags, in the order of the built-in list: the one
// list every category's meals are taken from. A change of the flags removes and inserts
// only the meals it concerns, so a category on screen keeps the cards that stay.
class AvailableMeals : public MealListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  struct DietFlags {
    bool glutenFree = false;
    bool lactoseFree = false;
    bool vegetarian = false;
    bool vegan = false;
    friend bool operator==(const DietFlags &, const DietFlags &) = default;
  };

  // All built-in meals, as with no flag set. No default argument: QML would then build an
  // instance of its own instead of calling create().
  explicit AvailableMeals(QObject *parent);

  // Whether `meal` has every property a set flag asks for. The flags are independent:
  // vegan does not imply vegetarian, nor the other way round.
  static bool passes(const Meal &meal, const DietFlags &flags);
  // The meals of `meals`, in order, that pass.
  static QList<Meal> filterMeals(const QList<Meal> &meals, const DietFlags &flags);

  const QList<Meal> &meals() const { return m_meals; }
  const DietFlags &flags() const { return m_flags; }
  // Filters the whole built-in list by `flags`, never the previous result.
  void setFilters(const DietFlags &flags);

  static AvailableMeals *create(QQmlEngine *, QJSEngine *);

private:
  DietFlags m_flags;
};

} // namespace pantrova
