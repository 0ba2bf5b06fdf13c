// The recipe service against a fake Gemini: the request bytes, and what every kind of
// reply becomes once the search state holder has turned it into a meal or a message.

#include "core/di/service_locator.h"
#include "features/meals/data/services/food_image_service.h"
#include "core/network/http_client.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "features/meals/views/providers/search_meals.h"
#include "core/error/error_exceptions_with_message.h"
#include "l10n/localization.h"
#include "meals_test_support.h"

#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

QCoro::Task<bool> online() { co_return false; }

QByteArray answerReply(const char *answer) { return FakeGemini::replyBodyWithAnswer(QString::fromUtf8(answer)); }

constexpr char recipeJson[] =
    "{\n  \"recipe\": {\n    \"name\": \"Soup\",\n    \"name_in_english\": \"Soup\",\n    \"language\": \"en\",\n"
    "    \"duration_in_minutes\": 20,\n    \"complexity\": \"simple\",\n    \"affordability\": \"affordable\",\n"
    "    \"ingredients\": [],\n    \"instructions\": [\"Boil.\"]\n  }\n}";

} // namespace

class TestMealsService : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;

  QString search(const QString &dish, Meal *meal = nullptr) {
    SearchMeals searchMeals(std::make_shared<MealsViewModelImpl>(std::make_shared<MealsGeminiProVisionImpl>(),
                                                                 std::make_shared<FoodImageWikipediaScrapingImpl>(),
                                                                 online),
                            nullptr);
    try {
      const Meal found = await(searchMeals.searchMeal(dish));
      if (meal)
        *meal = found;
      return {};
    } catch (const ErrorMessage &error) {
      return error.message();
    }
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start() && m_english.start() && m_arabic.start());
    pointAt(m_gemini);
    pointAt(m_english, m_arabic);
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
  }

  void init() {
    m_gemini.clear();
    qunsetenv("PANTROVA_TEXT_MODEL");
    qunsetenv("PANTROVA_TRANSFER_TIMEOUT");
  }

  void requestOnTheWire_data() {
    QTest::addColumn<QString>("dish");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("latin") << QStringLiteral("Chicken Curry") << QStringLiteral("gemini_request_chicken_curry.json")
                           << QByteArray() << QByteArray("/v1beta/models/gemini-flash-latest:generateContent");
    // Not trimmed, not changed: the spaces around the Arabic name go out as typed.
    QTest::newRow("arabic, spaces kept") << QStringLiteral(" كشري بالعدس  ")
                                         << QStringLiteral("gemini_request_koshari.json") << QByteArray()
                                         << QByteArray("/v1beta/models/gemini-flash-latest:generateContent");
    QTest::newRow("current model named in the settings")
        << QStringLiteral("Chicken Curry") << QStringLiteral("gemini_request_chicken_curry.json")
        << QByteArray("gemini-2.5-flash") << QByteArray("/v1beta/models/gemini-2.5-flash:generateContent");
    // The model the request was designed with can still be chosen; the body is the same.
    QTest::newRow("original model named in the settings")
        << QStringLiteral("Chicken Curry") << QStringLiteral("gemini_request_chicken_curry.json")
        << QByteArray("gemini-pro") << QByteArray("/v1beta/models/gemini-pro:generateContent");
  }

  void requestOnTheWire() {
    QFETCH(QString, dish);
    QFETCH(QString, golden);
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, target);
    if (!model.isEmpty())
      qputenv("PANTROVA_TEXT_MODEL", model);
    search(dish);
    QCOMPARE(m_gemini.requestCount(), 1);
    const FakeHttpServer::Request &request = m_gemini.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    // The key goes in its header; the address has no query that a proxy could log.
    QCOMPARE(request.target, target);
    QCOMPARE(request.header("x-goog-api-key"), QByteArray("test-key"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(request.body, FakeGemini::fixture(QStringLiteral("meals/") + golden));
  }

  void replies_data() {
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<QString>("message"); // empty: a meal named "Soup" comes back
    const QString unexpected = QStringLiteral("An unexpected error happened.");
    const QString server = QStringLiteral("Something went wrong, please try again later.");
    const QString filtered =
        QStringLiteral("Sorry, there is no result for your search, the result has been filtered.");
    auto answer = [](const QByteArray &text) { return FakeHttpServer::Response::json(answerReply(text)); };
    auto fixture = [](const char *name, int status = 200) {
      return FakeHttpServer::Response::json(FakeGemini::fixture(QStringLiteral("real/gemini-json/") + QLatin1String(name)),
                                            status);
    };
    const QByteArray json(recipeJson);

    QTest::newRow("fence with a json tag") << answer("```json\n" + json + "\n```") << QString();
    QTest::newRow("bare fence") << answer("```\n" + json + "\n```") << QString();
    QTest::newRow("text before and after, second block ignored")
        << answer("Here you go:\n```json\n" + json + "\n```\nEnjoy!\n```\nnot json\n```") << QString();
    QTest::newRow("no fence") << answer(json) << unexpected;
    QTest::newRow("closing fence at the end of a content line")
        << answer("```json\n" + json + "```") << unexpected;
    QTest::newRow("invalid JSON in the block") << answer("```json\n{\"recipe\": {\"name\": \"Soup\",}}\n```") << unexpected;
    QTest::newRow("no recipe object (real reply)") << fixture("cookbook-rest-success-json-inside-fence.json") << unexpected;
    QTest::newRow("recipe not an object") << answer("```\n{\"recipe\": [1]}\n```") << unexpected;
    QTest::newRow("duration with a fraction")
        << answer("```\n" + QByteArray(json).replace("20", "20.5") + "\n```") << unexpected;
    QTest::newRow("400 with candidates")
        << FakeHttpServer::Response::json(answerReply("```\n" + json + "\n```"), 400) << server;
    QTest::newRow("400 invalid key (real reply)") << fixture("fb-googleai-error-400-api-key-invalid.json", 400) << server;
    QTest::newRow("429 quota (real reply)") << fixture("fb-vertexai-error-429-quota-exceeded.json", 429) << server;
    QTest::newRow("prompt blocked, no candidates (real reply)") << fixture("cookbook-rest-prompt-blocked-safety.json")
                                                                << filtered;
    QTest::newRow("candidates null") << FakeHttpServer::Response::json(R"({"candidates": null})") << filtered;
    QTest::newRow("candidates empty (real reply)") << fixture("fb-googleai-only-prompt-feedback-empty-candidates.json")
                                                   << unexpected;
    QTest::newRow("no content (real reply)") << fixture("fb-vertexai-finish-safety-no-content.json") << unexpected;
    QTest::newRow("content without parts (real reply)") << fixture("js-empty-content-object.json") << unexpected;
    QTest::newRow("part without text")
        << FakeHttpServer::Response::json(R"({"candidates": [{"content": {"parts": [{}]}}]})") << unexpected;
    QTest::newRow("text not a string")
        << FakeHttpServer::Response::json(R"({"candidates": [{"content": {"parts": [{"text": 5}]}}]})") << unexpected;
    QTest::newRow("candidates not a list") << FakeHttpServer::Response::json(R"({"candidates": {"0": 1}})") << unexpected;
    QTest::newRow("reply is a list") << FakeHttpServer::Response::json("[]") << unexpected;
    QTest::newRow("reply is not JSON") << FakeHttpServer::Response::html("<html></html>") << unexpected;
    QTest::newRow("connection dropped") << FakeHttpServer::Response::drop() << unexpected;
  }

  void replies() {
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(QString, message);
    m_gemini.setReply(reply);
    Meal meal;
    QCOMPARE(search(QStringLiteral("Soup"), &meal), message);
    if (message.isEmpty()) {
      QCOMPARE(meal.name(), QStringLiteral("Soup"));
      QCOMPARE(meal.instructions(), QStringList{QStringLiteral("Boil.")});
    }
  }

  // A server that takes the request and never answers is given up after the transfer
  // timeout, as a failure without an answer.
  void stalledRequestTimesOut() {
    qputenv("PANTROVA_TRANSFER_TIMEOUT", "1");
    m_gemini.setReply(FakeHttpServer::Response::stall());
    QCOMPARE(search(QStringLiteral("Soup")), QStringLiteral("An unexpected error happened."));
    QCOMPARE(m_gemini.requestCount(), 1);
  }

  // A failure's text names neither the key nor the address.
  void transportErrorHidesTheKey() {
    qputenv("PANTROVA_GEMINI_API_KEY", "AIzaSecretSecretSecretSecretSecret12345");
    m_gemini.setReply(FakeHttpServer::Response::drop());
    MealsGeminiProVisionImpl service;
    try {
      await(service.getMealInfo(QStringLiteral("Soup")));
      QFAIL("a dropped connection gave a meal");
    } catch (const TransportError &error) {
      QVERIFY(!QByteArray(error.what()).contains("Secret"));
      QVERIFY(!QByteArray(error.what()).contains("127.0.0.1"));
    }
    qputenv("PANTROVA_GEMINI_API_KEY", "test-key");
  }
};

QTEST_GUILESS_MAIN(TestMealsService)
#include "tst_meals_service.moc"
