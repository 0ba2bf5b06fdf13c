#pragma once

#include "features/meals/data/models/meal.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace pantrova {

class MealsViewModel;

// The state holder the search result asks for a generated recipe. It keeps no search state
// of its own (the component that starts a search owns its pending result), so it never
// notifies; `changed` is there for the screens' bindings like every state holder's.
class SearchMeals : public QObject {
  Q_OBJECT

public:
  explicit SearchMeals(std::shared_ptr<MealsViewModel> mealsViewModel, QObject *parent = nullptr);
  ~SearchMeals() override;

  // The recipe with its pictures. Every failure becomes an ErrorMessage with the standard
  // text, in the language current when the failure arrives: offline, server, filtered, or
  // "An unexpected error happened." for anything else (an ErrorMessage from below too).
  QCoro::Task<Meal> searchMeal(QString mealName);

Q_SIGNALS:
  void changed();

private:
  std::shared_ptr<MealsViewModel> mealsViewModel;
};

} // namespace pantrova
