#pragma once

#include "features/meals/data/models/meal.h"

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

// Asks Gemini's generateContent with a few-shot conversation and reads the first fenced
// block of its answer.
class MealsGeminiProVisionImpl : public MealsSrevice {
public:
  QCoro::Task<Meal> getMealInfo(QString mealName) override;

  // The request as it goes on the wire: compact JSON in a fixed key order, to the address
  // from the base-address and text-model settings with the key in its header.
  static QByteArray requestBody(const QString &mealName);
  static QNetworkRequest newRequest();
  // The meal in an answer text (the model's words, candidates[0].content.parts[0].text).
  static Meal mealFromAnswer(const QString &answer);
  // The meal in a whole reply body of status 200.
  static Meal mealFromReplyBody(const QString &body);
};

} // namespace pantrova
