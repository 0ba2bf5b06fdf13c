#pragma once

#include "core/state/async_state.h"
#include "features/meals/data/models/diet_verdict.h"
#include "features/meals/data/models/meal.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The diet verdict on one recipe, for its page (`MealDietVerdict { meal: screen.meal }`).
// The switches that are on are compared with the recipe's own flags here; the things
// avoided are asked of the text model with the recipe's ingredient list, when there are
// any. Idle while there is nothing to judge against; its result the verdict's map
// (DietVerdict::toMap). A failed request shows nothing: the state fails and the page
// shows no banner.
class MealDietVerdict : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant meal READ meal WRITE setMeal NOTIFY mealChanged)
  Q_PROPERTY(pantrova::AsyncState *state READ state CONSTANT)

public:
  explicit MealDietVerdict(QObject *parent = nullptr);

  QVariant meal() const { return m_meal; }
  // A Meal starts the judging with the choices stored now; anything else ends it.
  void setMeal(const QVariant &meal);
  AsyncState *state() { return &m_state; }

  // The verdict on `meal` against `choices`, its words in `languageCode`. Without anything
  // avoided no request is sent.
  static QCoro::Task<DietVerdict> judge(Meal meal, DietChoices choices, QString languageCode);

Q_SIGNALS:
  void mealChanged();

private:
  QVariant m_meal;
  AsyncState m_state{this};
};

} // namespace pantrova
