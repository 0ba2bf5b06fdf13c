#pragma once

#include "features/meals/data/models/meal.h"
#include "features/meals/data/services/model_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QNetworkRequest>
#include <QUrl>

namespace pantrova {

// Turns the name of any dish, in any language, into a recipe.
class MealsSrevice {
public:
  virtual ~MealsSrevice() = default;

  // The recipe as a Meal whose imageUrl fields still hold English names (the view model
  // swaps in pictures). Fails with ServerException for a status other than 200,
  // FilterException when the answer has no candidates, TransportError when no answer
  // came, and JsonTypeError or nlohmann::json::exception or std::runtime_error for an
  // answer that is not a recipe. Does not check connectivity.
  virtual QCoro::Task<Meal> getMealInfo(QString mealName) = 0;
};

// Asks the configured model (modelClient()) with a few-shot conversation and reads the first
// fenced block of its answer.
class MealsGeminiProVisionImpl : public MealsSrevice {
public:
  QCoro::Task<Meal> getMealInfo(QString mealName) override;

  // The conversation, the same for every provider.
  static Prompt prompt(const QString &mealName);
  // Gemini's request as it goes on the wire: compact JSON in a fixed key order, to the
  // address from the base-address and text-model settings with the key in its header.
  static QByteArray requestBody(const QString &mealName);
  static QNetworkRequest newRequest();
  // The meal in an answer text (the model's words). `mayBeBare`: the answer may be the JSON
  // object itself, without a fence around it.
  static Meal mealFromAnswer(const QString &answer, bool mayBeBare = false);
  // The meal in a whole Gemini reply body of status 200.
  static Meal mealFromReplyBody(const QString &body);
};

} // namespace pantrova
