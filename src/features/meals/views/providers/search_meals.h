#pragma once

#include "core/state/async_state.h"
#include "features/meals/data/models/meal.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

class MealsViewModel;

// The state holder the search result asks for a generated recipe. It keeps no search state
// of its own: the search result owns the outcome (an AsyncState it declares), so leaving the
// page takes the outcome with it and a search still running then ends unseen. It never
// notifies; `changed` is there for the screens' bindings like every state holder's.
class SearchMeals : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  // No default argument: QML would then build its own instance instead of calling create().
  SearchMeals(std::shared_ptr<MealsViewModel> mealsViewModel, QObject *parent);
  ~SearchMeals() override;

  // The recipe with its pictures. Every failure becomes an ErrorMessage with the standard
  // text, in the language current when the failure arrives: offline, server, filtered, or
  // "An unexpected error happened." for anything else (an ErrorMessage from below too).
  QCoro::Task<Meal> searchMeal(QString mealName);

  // The same search for a screen: `outcome` shows it (loading, then the Meal as its result
  // or the message as its error text). A search started earlier into the same outcome is
  // forgotten. The answer streams in; while it does, the outcome's progress is how many
  // bytes (UTF-8) of it have arrived, as an int: a recipe is JSON, not worth showing as it
  // grows.
  Q_INVOKABLE void searchMeal(const QString &mealName, pantrova::AsyncState *outcome);

  static SearchMeals *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();

private:
  std::shared_ptr<MealsViewModel> mealsViewModel;
};

} // namespace pantrova
