/*
 * Builds the few-shot recipe conversation, has the configured model answer it, and turns the
 * answer text into a Meal. prompt() lays out the turns, the model client renders them as its
 * provider's request body, and getMealInfo() awaits the answer, whole or streamed.
 * mealFromAnswer() then cuts the JSON out of its fence, parses it and hands the "recipe" object to
 * Meal::fromJson. Nothing is kept between calls, and failures reach the caller as exceptions.
 * requestBody(), newRequest() and mealFromReplyBody() run the same steps for Gemini, whatever
 * provider is configured.
 */
#include "features/meals/data/services/meals_service.h"

#include "core/config/config.h"
#include "core/error/exceptions_without_message.h"
#include "core/util/functions/string_manipulations_and_search.h"
#include "features/meals/data/models/json_access.h"
#include "features/meals/data/services/model_client.h"

#include <algorithm>
#include <string>

namespace pantrova {

namespace {

using Json = nlohmann::ordered_json;

// The few-shot conversation that makes the model answer in our JSON shape. The texts go out
// exactly as they are, flaws included: the example answer is not valid JSON (a missing
// quote after "Short grain rice") and one step has a double space. Changing a character
// changes what the model was tuned against.
constexpr char instructionText[] =
    "Act as a Chef with 30 years of experience in the field. Please give me The ingredients and steps to make a meal.\n"
    "I will ask you to make a meal in any language, answer me in that language.\n"
    "give the result in \"Json format\" only with no extra text.\n"
    "\n"
    "the result Json should be in the following format\n"
    "\n"
    "```\n"
    "{\n"
    "  \"recipe\": {\n"
    "    \"name\": \"full recipe name\",\n"
    "    \"name_in_english\": \"name of the meal in English\",\n"
    "    \"language\": \"language code '2 letters code' of the result\",\n"
    "    \"cuisine\": \"country of this cuisine\",\n"
    "    \"duration_in_minutes\": the time to make this meal in minutes,\n"
    "    \"complexity\": \"the complexity of this meal [simple, challenging, or hard]\",\n"
    "    \"affordability\": \"the affordability of this meal [affordable, pricey, luxurious]\",\n"
    "    \"ingredients\": [      {\n"
    "        \"name\": \"ingredient 1\",\n"
    "        \"quantity\": \"ingredient 1 quantity\",\n"
    "        \"name_in_english\": \"name of the ingredient 1 in English\"\n"
    "      },\n"
    "        {\n"
    "        \"name\": \"ingredient 2\",\n"
    "        \"quantity\": \"ingredient 2 quantity\",\n"
    "\t\"name_in_english\": \"name of the ingredient 2 in English\"\n"
    "      },\n"
    "       {\n"
    "        \"name\": \"ingredient 3\",\n"
    "        \"quantity\": \"ingredient 3 quantity\",\n"
    "\t\"name_in_english\": \"name of the ingredient 3 in English\"\n"
    "      },\n"
    "        {\n"
    "        \"name\": \"ingredient 4\",\n"
    "        \"quantity\": \"ingredient 4 quantity\",\n"
    "\t\"name_in_english\": \"name of the ingredient 4 in English\"\n"
    "      },\n"
    "      etc...\n"
    "    ],\n"
    "    \"instructions\": [\n"
    "     \"step 1\",         \"step 2\",         \"step 3\",     \"step 4\",     etc...\n"
    "    ]\n"
    "  }\n"
    "}\n"
    "```";

// The model's side of the first exchange. It keeps user and model turns alternating, so the
// example dish that follows reads as the reply to this question.
constexpr char acceptanceText[] =
    "Sure, I'd be happy to help you with a recipe! Please specify the type of meal you'd like me to provide a recipe for, and I will answer in your given language.";

// Sent bare, with no wording around it, just as prompt() sends the real dish name in its last
// turn.
constexpr char exampleRequest[] = "كشري";

// The fence matters as much as the fields: mealFromAnswer() expects an opening line of backticks,
// the JSON, and a closing line of backticks, which is the layout shown here.
constexpr char exampleAnswer[] =
    "```\n"
    "{\n"
    "  \"recipe\": {\n"
    "    \"name\": \"كشري\",\n"
    "    \"name_in_english\": \"Koushari\",\n"
    "    \"language\": \"ar\",\n"
    "    \"cuisine\": \"مصري\",\n"
    "    \"duration_in_minutes\": 30,\n"
    "    \"complexity\": \"سهل\",\n"
    "    \"affordability\": \"بسعر معقول\",\n"
    "    \"ingredients\": [\n"
    "      {\n"
    "        \"name\": \"عدس بني\",\n"
    "        \"quantity\": \"1 كوب\",\n"
    "\t\"name_in_english\": \"Brown lentils\"\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"أرز قصير الحبة\",\n"
    "        \"quantity\": \"1 كوب\",\n"
    "\t\"name_in_english\": \"Short grain rice\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"مكرونة شعيرية\",\n"
    "        \"quantity\": \"1 كوب\",\n"
    "\t\"name_in_english\": \"Vermicelli pasta\"\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"حمص منقوع ومنظف\",\n"
    "        \"quantity\": \"نصف كوب\",\n"
    "\t\"name_in_english\": \"chickpeas\"\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"شعيرية محمصة\",\n"
    "        \"quantity\": \"نصف كوب\",\n"
    "\t\"name_in_english\": \"Roasted vermicelli\"\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"صلصة طماطم\",\n"
    "        \"quantity\": \"ملعقة كبيرة\",\n"
    "\t\"name_in_english\": \"tomato sauce\"\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"معجون طماطم\",\n"
    "        \"quantity\": \"ملعقة كبيرة\",\n"
    "\t\"name_in_english\": \"Tomato paste\"\n"
    "      },\n"
    "      {\n"
    "        \"name\": \"كمون\",\n"
    "        \"quantity\": \"ملعقة صغيرة\",\n"
    "\t\"name_in_english\": \"cumin\"\n"
    "      }\n"
    "    ],\n"
    "    \"instructions\": [\n"
    "      \"اغسل العدس والأرز والمكرونة والشعيرية بشكل منفصل.\",\n"
    "       \"في قدر كبير، ضع العدس والماء واتركه يغلي على نار متوسطة لمدة 20 دقيقة.\",\n"
    "       \"أضف الأرز وقلّب واتركه يغلي لمدة 10 دقائق.\",\n"
    "       \"أضف المكرونة والشعيرية وقلّب واتركه يغلي لمدة 10 دقائق إضافية.\",\n"
    "       \"في قدر منفصل، ضع الحمص والماء واتركه يغلي على نار متوسطة لمدة 30  دقيقة.\",\n"
    "       \"أضف الصلصة ومعجون الطماطم والكمون والكزبرة والفلفل والملح إلى قدر العدس والأرز والمكرونة والشعيرية.\",\n"
    "       \"قلّب المزيج واتركه يغلي على نار خفيفة لمدة 10 دقائق.\",\n"
    "       \"صفي الحمص من الماء وأضفه إلى قدر العدس والأرز والمكرونة والشعيرية.\",\n"
    "       \"قلّب المزيج واتركه يغلي على نار خفيفة لمدة 5 دقائق إضافية.\",\n"
    "       \"اسكب الكشري في أطباق التقديم وزينه بالبصل المحمر والثومية والليمون.\"\n"
    "      ]\n"
    "  }\n"
    "}\n"
    "```";

// The empty MIME type marks the part as text. A turn with one text part is also what lets
// OpenAiModelClient::bodyFrame write its content as a plain string instead of a list.
Prompt::Turn turn(Prompt::Turn::Speaker speaker, const QString &text) {
  return {speaker, {Prompt::Part{text, {}}}};
}

} // namespace

// The order of the turns carries the meaning: rules, acceptance, example dish, example answer,
// then the real dish. The user's turn must come last, since that is the one left for the model to
// answer. The name goes in unchanged, and an empty one is not refused here.
Prompt MealsGeminiProVisionImpl::prompt(const QString &mealName) {
  using Speaker = Prompt::Turn::Speaker;
  Prompt prompt;
  prompt.model = Prompt::Model::Text;
  prompt.turns = {
      turn(Speaker::User, QString::fromUtf8(instructionText)),
      turn(Speaker::Model, QString::fromUtf8(acceptanceText)),
      turn(Speaker::User, QString::fromUtf8(exampleRequest)),
      turn(Speaker::Model, QString::fromUtf8(exampleAnswer)),
      turn(Speaker::User, mealName),
  };
  // Both providers' bodies take the temperature and the token limit from here; topK goes to Gemini
  // alone, as the OpenAI-compatible body has no field for it.
  prompt.temperature = 0.9;
  prompt.topK = 1;
  prompt.maxOutputTokens = 2048;
  // Makes the OpenAI-compatible body ask for a JSON object; Gemini's body does not read this flag.
  // It goes together with getMealInfo() accepting an unfenced answer from that provider.
  prompt.jsonAnswer = true;
  return prompt;
}

// The conversation holds no picture, so the frame has no gap and its head is the whole body.
QByteArray MealsGeminiProVisionImpl::requestBody(const QString &mealName) {
  return GeminiModelClient().bodyFrame(prompt(mealName)).head;
}

QNetworkRequest MealsGeminiProVisionImpl::newRequest() { return GeminiModelClient().request(Prompt::Model::Text); }

// A fenced block wins even when a bare answer is allowed, so a server that adds a fence anyway is
// still understood. Text before or after the block is ignored.
Meal MealsGeminiProVisionImpl::mealFromAnswer(const QString &answer, bool mayBeBare) {
  const auto runs = patternMatcher(answer, PatternSets::recipe(), PatternSets::recipeTypes());
  const auto code = std::find_if(runs.begin(), runs.end(),
                                 [](const auto &run) { return run.type == QLatin1String("code"); });
  QByteArray inner;
  if (code != runs.end()) {
    // The first line is the opening fence (with any language tag), the last one ends with the
    // closing fence; what lies between is the JSON.
    QStringList lines = code->text.split(QLatin1Char('\n'));
    // An answer of "```json", "{...}" and "```" on three lines loses the first and last and leaves
    // "{...}". With fewer than two lines there would be no separate fences to remove. Exactly two
    // lines pass this check but leave nothing between them, and the parser then throws on the
    // empty text.
    if (lines.size() < 2)
      throw std::runtime_error("the fenced block has no lines between its fences");
    lines.removeFirst();
    lines.removeLast();
    inner = lines.join(QLatin1Char('\n')).toUtf8();
  } else if (mayBeBare) {
    // Here the whole answer has to be JSON: any words around the object make the parse below fail.
    inner = answer.toUtf8();
  } else {
    throw std::runtime_error("the answer has no fenced block");
  }
  const Json parsed = Json::parse(inner.begin(), inner.end());
  // Valid JSON can still be a list, a number or a string, in which no "recipe" key can be looked
  // up.
  if (!parsed.is_object())
    throw JsonTypeError("type error: the fenced block is not a map");
  return Meal::fromJson(json_access::requiredObject(parsed, "recipe"));
}

// Leaves mayBeBare at false, so a Gemini answer without a fence throws.
Meal MealsGeminiProVisionImpl::mealFromReplyBody(const QString &body) {
  return mealFromAnswer(GeminiModelClient().answerFromReplyBody(body));
}

// The parameters are taken by value because the coroutine can outlive the caller's own variables
// while it is suspended.
QCoro::Task<Meal> MealsGeminiProVisionImpl::getMealInfo(QString mealName, std::optional<AnswerStream> stream) {
  // One client serves the whole call. If the provider setting changes during the wait, the answer
  // is still read by the rules of the provider that was asked.
  const ModelClient &client = modelClient();
  Prompt asked = prompt(mealName);
  // Has to be set before the body is made and has to agree with the branch below: an
  // OpenAI-compatible server learns from the body whether to stream.
  asked.stream = stream.has_value();
  const QByteArray body = client.bodyFrame(asked).head;
  QString answer;
  if (stream)
    answer = co_await client.askStreamed(Prompt::Model::Text, body, std::move(*stream));
  else
    answer = co_await client.ask(Prompt::Model::Text, body);
  // Servers asked for a JSON object write it bare; Gemini's answers are fenced, as its
  // example shows.
  co_return mealFromAnswer(answer, client.provider() == Config::Provider::OpenAi);
}

} // namespace pantrova
