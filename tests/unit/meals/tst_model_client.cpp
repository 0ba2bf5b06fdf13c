// The recipe and scan services on an OpenAI-compatible server (a fake one): what goes on the
// wire, what each kind of reply becomes, the key that is only sent when there is one, the
// missing model that stops a request before it is made, and the model list.

#include "core/config/api_key_store.h"
#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "core/network/network_info.h"
#include "features/food_scanning/data/services/food_scanning_service.h"
#include "features/food_scanning/viewmodels/food_scanning_viewmodel.h"
#include "features/meals/data/models/json_access.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/data/services/model_client.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "fakes/fake_openai.h"
#include "l10n/localization.h"
#include "meals_test_support.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

using Json = nlohmann::ordered_json;

QCoro::Task<bool> online() { co_return false; }

class AlwaysOnline : public NetworkInfo {
public:
  QCoro::Task<bool> isConnected() override { co_return true; }
};

const QString picture = QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png");

Json parsed(const QByteArray &body) { return Json::parse(body.begin(), body.end()); }

// The text the person is shown for a failure, in English.
QString shown(const std::exception_ptr &error) { return remoteErrorMessageFor(error).message(); }

} // namespace

class TestModelClient : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeOpenAi m_server;

  QCoro::Task<QString> scan(std::optional<QString> first = std::nullopt, std::optional<QString> second = std::nullopt) {
    FoodScanningViewModelImpl viewModel(std::make_shared<FoodScanningGeminiProVisionImpl>(),
                                        std::make_shared<AlwaysOnline>());
    if (!first)
      co_return co_await viewModel.foodOverview(picture);
    co_return co_await viewModel.foodMoreDetails(picture, *first, *second);
  }

  QCoro::Task<Meal> recipe(QString dish) {
    // The service alone: the encyclopaedia's pictures are not what this test is about.
    co_return co_await MealsGeminiProVisionImpl().getMealInfo(std::move(dish));
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    qunsetenv("PANTROVA_GEMINI_API_KEY");
    qputenv("PANTROVA_KEYRING", "off");
    QVERIFY(m_server.start());
    qputenv("PANTROVA_AI_PROVIDER", "openai");
    qputenv("PANTROVA_OPENAI_BASE_URL", m_server.apiBaseUrl().toString().toUtf8());
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
  }

  void init() {
    m_server.clear();
    m_server.setAnswer(QStringLiteral("A plate of koshari, about 700 kcal."));
    m_server.setRequiredKey({});
    qputenv("PANTROVA_OPENAI_TEXT_MODEL", "llama3.2:3b");
    qputenv("PANTROVA_OPENAI_VISION_MODEL", "llava:7b");
    qunsetenv("PANTROVA_OPENAI_API_KEY");
  }

  // Every Gemini turn becomes one message in the same order, with Gemini's numbers; a recipe
  // asks for a JSON object, a scan sends its picture as a data URL with Gemini's Base64.
  void requestOnTheWire() {
    m_server.setAnswer(QString::fromUtf8(FakeOpenAi::fixture(QStringLiteral("recipe_koshari.json"))));
    const Meal meal = await(recipe(QStringLiteral("كشري")));
    QCOMPARE(meal.name(), QStringLiteral("كشري"));

    m_server.setAnswer(QStringLiteral("About 700 kcal."));
    QCOMPARE(await(scan(QStringLiteral("Koshari."), QStringLiteral("How much protein?"))),
             QStringLiteral("About 700 kcal."));
    QCOMPARE(m_server.requestCount(), 2);

    const Json gemini = parsed(MealsGeminiProVisionImpl::requestBody(QStringLiteral("كشري")));
    const Json sentRecipe = parsed(m_server.requests().at(0).body);
    QCOMPARE(m_server.requests().at(0).path(), QByteArray("/v1/chat/completions"));
    std::vector<std::string> keys;
    for (const auto &item : sentRecipe.items())
      keys.push_back(item.key());
    QVERIFY(keys == (std::vector<std::string>{"model", "messages", "temperature", "top_p", "max_tokens", "stream",
                                             "response_format"}));
    QVERIFY(sentRecipe["model"] == "llama3.2:3b");
    QVERIFY(sentRecipe["temperature"] == gemini["generationConfig"]["temperature"]);
    QVERIFY(sentRecipe["top_p"] == gemini["generationConfig"]["topP"]);
    QVERIFY(sentRecipe["max_tokens"] == gemini["generationConfig"]["maxOutputTokens"]);
    QVERIFY(sentRecipe["stream"] == false);
    QVERIFY(sentRecipe["response_format"] == Json::parse(R"({"type":"json_object"})"));
    QCOMPARE(sentRecipe["messages"].size(), gemini["contents"].size());
    for (std::size_t k = 0; k < gemini["contents"].size(); ++k) {
      const Json &turn = gemini["contents"][k];
      const Json &message = sentRecipe["messages"][k];
      QVERIFY(message["role"] == (turn["role"] == "model" ? "assistant" : "user"));
      QVERIFY(message["content"] == turn["parts"][0]["text"]);
    }

    const Json geminiScan = parsed(FoodScanningGeminiProVisionImpl::buildRequestBody(
        FoodScanningGeminiProVisionImpl::instruction(), picture, QStringLiteral("Koshari."),
        QStringLiteral("How much protein?")));
    const Json sentScan = parsed(m_server.requests().at(1).body);
    QVERIFY(sentScan["model"] == "llava:7b");
    QVERIFY(!sentScan.contains("response_format"));
    QVERIFY(sentScan["max_tokens"] == geminiScan["generationConfig"]["maxOutputTokens"]);
    QCOMPARE(sentScan["messages"].size(), std::size_t(1));
    QVERIFY(sentScan["messages"][0]["role"] == "user");
    const Json &content = sentScan["messages"][0]["content"];
    const Json &parts = geminiScan["contents"][0]["parts"];
    QCOMPARE(content.size(), parts.size());
    QVERIFY(content[0] == Json::object({{"type", "text"}, {"text", parts[0]["text"]}}));
    const std::string dataUrl = "data:" + parts[1]["inlineData"]["mimeType"].get<std::string>() + ";base64," +
                                parts[1]["inlineData"]["data"].get<std::string>();
    QVERIFY(content[1] == Json::object({{"type", "image_url"}, {"image_url", {{"url", dataUrl}}}}));
    QVERIFY(content[2]["text"] == parts[2]["text"]);
    QVERIFY(content[3]["text"] == parts[3]["text"]);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QByteArray::fromStdString(parts[1]["inlineData"]["data"].get<std::string>()), file.readAll().toBase64());
  }

  // What each reply becomes for the person: the answer, or the message they are shown.
  void replies_data() {
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<QString>("expected");
    using Response = FakeHttpServer::Response;
    const auto fixture = [](const char *name) { return FakeOpenAi::fixture(QString::fromLatin1(name)); };
    QTest::newRow("answer") << Response::json(FakeOpenAi::replyBodyWithAnswer(QStringLiteral("سلطة")))
                            << QStringLiteral("answer: سلطة");
    QTest::newRow("empty choices") << Response::json(fixture("empty_choices.json")) << ErrorTexts::filtered();
    QTest::newRow("content null (a refusal)") << Response::json(fixture("null_content.json"))
                                              << ErrorTexts::unexpected();
    QTest::newRow("not JSON") << Response::html(fixture("not_json.html")) << ErrorTexts::unexpected();
    QTest::newRow("400 with an error body") << Response::json(fixture("error_400_model_not_found.json"), 400)
                                            << ErrorTexts::server();
    QTest::newRow("500 with an error body") << Response::json(fixture("error_404_not_found.json"), 500)
                                            << ErrorTexts::server();
    QTest::newRow("closed before answering") << Response::drop() << ErrorTexts::unexpected();
  }

  void replies() {
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(QString, expected);
    m_server.setReply(reply);
    QString got;
    try {
      got = QStringLiteral("answer: ") + await(scan());
    } catch (...) {
      got = shown(std::current_exception());
    }
    QCOMPARE(got, expected);
  }

  // A local server wants no key: none is sent, not even an empty one. A key set for the
  // server goes as a bearer token, and Gemini's is never sent there.
  void keyOnlyWhenSet() {
    qputenv("PANTROVA_GEMINI_API_KEY", "gemini-secret");
    await(scan());
    QVERIFY(m_server.requests().last().header("Authorization").isEmpty());

    qputenv("PANTROVA_OPENAI_API_KEY", "sk-local-123");
    m_server.setRequiredKey("sk-local-123");
    await(scan());
    QCOMPARE(m_server.requests().last().header("Authorization"), QByteArray("Bearer sk-local-123"));
    QVERIFY(!m_server.requests().last().body.contains("gemini-secret"));
    qunsetenv("PANTROVA_GEMINI_API_KEY");
  }

  // Without the model it asks for, nothing is sent: the person is told to add it in General
  // Settings instead.
  void missingModelSendsNothing_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("vision");
    QTest::newRow("recipe without a text model") << QByteArray("PANTROVA_OPENAI_TEXT_MODEL") << false;
    QTest::newRow("scan without a vision model") << QByteArray("PANTROVA_OPENAI_VISION_MODEL") << true;
  }

  void missingModelSendsNothing() {
    QFETCH(QByteArray, variable);
    QFETCH(bool, vision);
    qputenv(variable.constData(), " ");
    QString message;
    try {
      if (vision) {
        await(scan());
      } else {
        MealsViewModelImpl viewModel(std::make_shared<MealsGeminiProVisionImpl>(), nullptr, online);
        await(viewModel.mealInfo(QStringLiteral("Soup")));
      }
    } catch (...) {
      message = shown(std::current_exception());
    }
    QCOMPARE(message, ErrorTexts::missingModel());
    QVERIFY(message.contains(QLatin1String("General Settings")));
    QVERIFY(!message.contains(QLatin1String("Gemini")));
    QCOMPARE(m_server.requestCount(), 0);
  }

  void modelNames() {
    QCOMPARE(await(modelClient().modelNames({})),
             (QStringList{QStringLiteral("llama3.2:3b"), QStringLiteral("llava:7b"), QStringLiteral("qwen2.5vl:7b")}));
    QCOMPARE(m_server.requests().last().path(), QByteArray("/v1/models"));
    m_server.setRequiredKey("sk-right");
    QVERIFY_THROWS_EXCEPTION(ServerException, await(modelClient().modelNames(QStringLiteral("sk-wrong"))));
  }
};

QTEST_GUILESS_MAIN(TestModelClient)
#include "tst_model_client.moc"
