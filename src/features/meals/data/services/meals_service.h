#pragma once

#include "features/meals/data/models/meal.h"
#include "features/meals/data/services/model_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QNetworkRequest>
#include <QUrl>

#include <optional>

namespace pantrova {

// Turns the name of any dish, in any language, into a recipe.
class MealsSrevice {
public:
  virtual ~MealsSrevice() = default;

  // The recipe as a Meal whose imageUrl fields still hold English names (the view model
  // swaps in pictures). Fails with ServerException for a status other than 200,
  // FilterException when the answer has no candidates, TransportError when no answer
  // came, and JsonTypeError or nlohmann::json::exception or std::runtime_error for an
  // answer that is not a recipe. Does not check connectivity. With `stream`, the answer is
  // asked for as a stream and stream.onText sees it arrive; the recipe is the same, and a
  // stream that breaks off fails as ModelClient::askStreamed says.
  virtual QCoro::Task<Meal> getMealInfo(QString mealName, std::optional<AnswerStream> stream = std::nullopt) = 0;
};

// Asks the configured model (modelClient()) with a few-shot conversation and reads the first
// fenced block of its answer.
class MealsGeminiProVisionImpl : public MealsSrevice {
public:
  QCoro::Task<Meal> getMealInfo(QString mealName, std::optional<AnswerStream> stream = std::nullopt) override;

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
