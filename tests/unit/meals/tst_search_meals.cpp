// The meals view model and the search state holder end to end on the fakes: connectivity
// first, the recipe, then every picture at once, and the messages in the current language.

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/state/async_state.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "features/meals/views/providers/search_meals.h"
#include "l10n/localization.h"
#include "fakes/fake_openai.h"
#include "meals_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pantrova_StatePlugin)
Q_IMPORT_QML_PLUGIN(Pantrova_MealsPlugin)

using namespace pantrova;
using namespace pantrova::testing;

class TestSearchMeals : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeOpenAi m_openAi;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;
  bool m_offline = false;
  int m_probes = 0;

  std::shared_ptr<MealsViewModel> makeViewModel() {
    auto isNotConnected = [this]() -> QCoro::Task<bool> {
      ++m_probes;
      co_return m_offline;
    };
    return std::make_shared<MealsViewModelImpl>(std::make_shared<MealsGeminiProVisionImpl>(),
                                                std::make_shared<FoodImageWikipediaScrapingImpl>(), isNotConnected);
  }

  std::unique_ptr<SearchMeals> makeSearchMeals() { return std::make_unique<SearchMeals>(makeViewModel(), nullptr); }

  static void setLanguage(const char *code) { sl.holder<Localization>()->setLanguage(QString::fromLatin1(code)); }

  // A search result as a screen has it: its own outcome, filled by the installed holder.
  std::unique_ptr<QObject> makeSearchResult(QQmlEngine &engine, const QString &mealName) {
    QQmlComponent component(&engine);
    component.setData(
        "import Pantrova.State\nimport Pantrova.Meals\nAsyncState {\n"
        "  id: outcome\n  property string mealName\n  property int updates: 0\n"
        "  property string shown: loading ? 'busy' : failed ? errorText : done ? result.name : ''\n"
        "  onChanged: updates++\n"
        // As the search result does, with each name it is given.
        "  readonly property var search: SearchMeals.searchMeal(mealName, outcome)\n}\n",
        QUrl(QStringLiteral("MealSearchResult.qml")));
    if (!component.isReady()) {
      qWarning().noquote() << component.errorString();
      return nullptr;
    }
    return std::unique_ptr<QObject>(
        component.createWithInitialProperties({{QStringLiteral("mealName"), mealName}}));
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start() && m_openAi.start() && m_english.start() && m_arabic.start());
    pointAt(m_gemini);
    qputenv("PANTROVA_OPENAI_BASE_URL", m_openAi.apiBaseUrl().toString().toUtf8());
    qputenv("PANTROVA_OPENAI_TEXT_MODEL", "llama3.2:3b");
    pointAt(m_english, m_arabic);
  }

  void cleanup() { sl.reset(); }

  void init() {
    sl.registerLazySingleton<SearchMeals>([this] { return std::shared_ptr<SearchMeals>(makeSearchMeals()); });
    setLanguage("en");
    m_offline = false;
    m_probes = 0;
    m_gemini.clear();
    m_english.clear();
    m_arabic.clear();
    m_english.resetPages();
    m_arabic.resetPages();
    m_gemini.setAnswer(QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_chicken_curry.md"))));
    m_gemini.setStream({});
    m_gemini.setStreamEventCount(4);
    m_openAi.clear();
    m_openAi.setStream({});
    m_openAi.setStreamEventCount(4);
    m_openAi.setAnswer(QString::fromUtf8(FakeOpenAi::fixture(QStringLiteral("recipe_koshari.json"))));
    for (FakeHttpServer *fake : {static_cast<FakeHttpServer *>(&m_gemini), static_cast<FakeHttpServer *>(&m_openAi)})
      fake->releaseStreams();
    qputenv("PANTROVA_AI_PROVIDER", "gemini");
  }

  void offline_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("en") << QByteArray("en") << QStringLiteral("You are currently offline");
    QTest::newRow("ar") << QByteArray("ar") << QStringLiteral("أنت غير متصل بالانترنت");
  }

  void offline() {
    QFETCH(QByteArray, language);
    QFETCH(QString, message);
    setLanguage(language.constData());
    m_offline = true;
    auto searchMeals = makeSearchMeals();
    try {
      await(searchMeals->searchMeal(QStringLiteral("Chicken Curry")));
      QFAIL("a recipe came while offline");
    } catch (const ErrorMessage &error) {
      QCOMPARE(error.message(), message);
    }
    QCOMPARE(m_probes, 1);
    QCOMPARE(m_gemini.requestCount(), 0);
    QCOMPARE(m_english.requestCount() + m_arabic.requestCount(), 0);
  }

  // The message is chosen when the failure arrives, not when the search started.
  void languageSwitchDuringRequest_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<QString>("message");
    auto filtered = FakeHttpServer::Response::json(R"({"promptFeedback": {"blockReason": "SAFETY"}})");
    filtered.delayMs = 300;
    auto broken = FakeHttpServer::Response::json("{\"candidates\": []}");
    broken.delayMs = 300;
    QTest::newRow("filtered, en → ar") << QByteArray("en") << QByteArray("ar") << filtered
                                       << QStringLiteral("عذرًا، لا توجد نتائج لبحثك، تم تصفية النتيجة.");
    QTest::newRow("filtered, ar → en")
        << QByteArray("ar") << QByteArray("en") << filtered
        << QStringLiteral("Sorry, there is no result for your search, the result has been filtered.");
    QTest::newRow("unparsable, en → ar") << QByteArray("en") << QByteArray("ar") << broken
                                         << QStringLiteral("حدث خطأ غير متوقع.");
  }

  void languageSwitchDuringRequest() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(QString, message);
    m_gemini.setReply(reply);
    setLanguage(from.constData());
    connect(&m_gemini, &FakeHttpServer::requestReceived, this, [to] { setLanguage(to.constData()); },
            Qt::SingleShotConnection);
    auto searchMeals = makeSearchMeals();
    try {
      await(searchMeals->searchMeal(QStringLiteral("Chicken Curry")));
      QFAIL("a recipe came from a failing reply");
    } catch (const ErrorMessage &error) {
      QCOMPARE(error.message(), message);
    }
  }

  // The screen's outcome shows the meal, or the message in the language of the moment the
  // failure arrived, kept when the language changes again before it is looked at.
  void searchIntoTheScreensOutcome() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto found = makeSearchResult(engine, QStringLiteral("Chicken Curry"));
    QVERIFY(found);
    QCOMPARE(found->property("shown").toString(), QStringLiteral("busy"));
    QTRY_COMPARE(found->property("shown").toString(), QStringLiteral("Chicken Curry"));
    QCOMPARE(qobject_cast<AsyncState *>(found.get())->resultAs<Meal>().ingredients().size(), 8);

    auto filtered = FakeHttpServer::Response::json(R"({"promptFeedback": {"blockReason": "SAFETY"}})");
    filtered.delayMs = 200;
    m_gemini.setReply(filtered);
    connect(
        &m_gemini, &FakeHttpServer::requestReceived, this, [] { setLanguage("ar"); },
        Qt::SingleShotConnection);
    auto failed = makeSearchResult(engine, QStringLiteral("Chicken Curry"));
    QTRY_VERIFY(qobject_cast<AsyncState *>(failed.get())->isFailed());
    setLanguage("en");
    QCOMPARE(failed->property("shown").toString(),
             QStringLiteral("عذرًا، لا توجد نتائج لبحثك، تم تصفية النتيجة."));
  }

  void streamedIntoTheScreensOutcome_data() {
    QTest::addColumn<QString>("provider");
    QTest::newRow("Gemini") << "gemini";
    QTest::newRow("OpenAI-compatible") << "openai";
  }

  // The recipe streams into the screen's outcome: before the last event the outcome tells
  // how many bytes have come, and the recipe is the very one the unstreamed answer gives.
  void streamedIntoTheScreensOutcome() {
    QFETCH(QString, provider);
    qputenv("PANTROVA_AI_PROVIDER", provider.toUtf8());
    const bool openAi = provider == QLatin1String("openai");
    FakeHttpServer &server = openAi ? static_cast<FakeHttpServer &>(m_openAi) : m_gemini;
    const QString answer = openAi ? QString::fromUtf8(FakeOpenAi::fixture(QStringLiteral("recipe_koshari.json")))
                                  : QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_chicken_curry.md")));
    const Meal unstreamed = await(makeViewModel()->mealInfo(QStringLiteral("Chicken Curry")));

    m_gemini.setStreamEventCount(12);
    m_openAi.setStreamEventCount(12);
    server.holdStreamsAfter(5);
    AsyncState outcome;
    QList<QVariant> seen;
    connect(&outcome, &AsyncState::progressChanged, this, [&] { seen << outcome.progress(); });
    auto searchMeals = makeSearchMeals();
    searchMeals->searchMeal(QStringLiteral("Chicken Curry"), &outcome);
    QTRY_VERIFY(!seen.isEmpty() && server.piecesSent() == 5);
    QTest::qWait(2 * AsyncState::progressInterval);
    QVERIFY(outcome.isLoading());
    const QVariant received = outcome.progress();
    QCOMPARE(received.typeId(), QMetaType::Int);
    QVERIFY2(received.toInt() > 0 && received.toInt() < answer.toUtf8().size(), qPrintable(received.toString()));

    server.releaseStreams();
    QTRY_VERIFY(!outcome.isLoading());
    QVERIFY2(outcome.isDone(), qPrintable(outcome.errorText()));
    // The id and the time come from the clock.
    MealFields streamed = outcome.resultAs<Meal>().fields();
    streamed.id = unstreamed.id();
    streamed.timeOfSavingToFavorites = unstreamed.timeOfSavingToFavorites();
    QCOMPARE(Meal(streamed), unstreamed);
    QCOMPARE(unstreamed.ingredients().size(), openAi ? 2 : 8);
    QVERIFY(outcome.progress().isNull());
    for (qsizetype k = 1; k < seen.size() - 1; ++k)
      QVERIFY(seen.at(k).toInt() > seen.at(k - 1).toInt());
    QVERIFY(server.requests().last().target.contains(openAi ? "/chat/completions" : ":streamGenerateContent?alt=sse"));
  }

  void streamCutOff_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("Gemini, en") << "gemini" << QByteArray("en") << QStringLiteral("Something went wrong, please try again later.");
    QTest::newRow("OpenAI-compatible, ar") << "openai" << QByteArray("ar") << QStringLiteral("حدث خطأ ما ، الرجاء المحاولة في قت لاحق");
  }

  // A stream that ends before the model finished gives the server's failure message: no
  // recipe, and no picture is looked up for what came.
  void streamCutOff() {
    QFETCH(QString, provider);
    QFETCH(QByteArray, language);
    QFETCH(QString, message);
    setLanguage(language.constData());
    qputenv("PANTROVA_AI_PROVIDER", provider.toUtf8());
    if (provider == QLatin1String("openai"))
      m_openAi.setStream(FakeHttpServer::Response::stream(
          FakeOpenAi::streamEvents(QString::fromUtf8(FakeOpenAi::fixture(QStringLiteral("recipe_koshari.json"))), 6)
              .mid(0, 4)));
    else
      m_gemini.setStream(FakeHttpServer::Response::stream(
          FakeGemini::streamEvents(QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_chicken_curry.md"))), 6)
              .mid(0, 4)));
    AsyncState outcome;
    auto searchMeals = makeSearchMeals();
    searchMeals->searchMeal(QStringLiteral("Chicken Curry"), &outcome);
    QTRY_VERIFY(!outcome.isLoading());
    QVERIFY(outcome.isFailed());
    QCOMPARE(outcome.errorText(), message);
    QVERIFY(outcome.result().isNull());
    QVERIFY(outcome.progress().isNull());
    QTest::qWait(50);
    QCOMPARE(m_english.requestCount() + m_arabic.requestCount(), 0);
  }

  // The page is closed (and, in the second row, the holder gone too) before the model
  // answers: the search runs to its end, every picture is still looked up, and nothing is
  // printed, updated or crashed on.
  void closedBeforeTheAnswer_data() {
    QTest::addColumn<bool>("holderGoneToo");
    QTest::newRow("page closed") << false;
    QTest::newRow("page and holder gone") << true;
  }

  void closedBeforeTheAnswer() {
    QFETCH(bool, holderGoneToo);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    auto slow = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(
        QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_chicken_curry.md")))));
    slow.delayMs = 300;
    m_gemini.setReply(slow);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto page = makeSearchResult(engine, QStringLiteral("Chicken Curry"));
    QVERIFY(page);
    QTRY_COMPARE(m_gemini.requestCount(), 1);
    const int updatesBeforeClosing = page->property("updates").toInt();
    QPointer<QObject> watched(page.get());
    page.reset();
    QVERIFY(!watched);
    QCOMPARE(updatesBeforeClosing, 1);
    if (holderGoneToo)
      sl.reset();
    QTRY_COMPARE(m_english.requestCount(), 9);
    QTRY_COMPARE(m_english.inFlight(), 0);
    QTest::qWait(50);
  }

  // Eight ingredients: nine lookups, started together, so as many are on the wire as the
  // shared client sends to one host at once (six); each answer lands on the picture it was
  // asked for, the meal's at 1024 pixels, the ingredients' at 120.
  void picturesAllAtOnce() {
    const QStringList names{QStringLiteral("Chicken Curry"), QStringLiteral("Chicken thighs"), QStringLiteral("Onion"),
                            QStringLiteral("Garlic"), QStringLiteral("Ginger"), QStringLiteral("Tomato"),
                            QStringLiteral("Curry powder"), QStringLiteral("Coconut milk"), QStringLiteral("Coriander")};
    for (qsizetype k = 0; k < names.size(); ++k)
      m_english.setPage(QString(names.at(k)).replace(QLatin1Char(' '), QLatin1Char('+')).toUtf8(),
                        FakeHttpServer::Response::html(
                            FakeWikipedia::pageWithThumbnail("//pics/" + QByteArray::number(k) + "/120px-p.jpg")));
    m_english.holdUntilInFlight(6);

    auto searchMeals = makeSearchMeals();
    const Meal meal = await(searchMeals->searchMeal(QStringLiteral("Chicken Curry")));
    QCOMPARE(m_english.requestCount(), 9);
    QCOMPARE(m_english.maxInFlight(), 6);
    QCOMPARE(meal.imageUrl(), QStringLiteral("https://pics/0/1024px-p.jpg"));
    QCOMPARE(meal.ingredients().size(), 8);
    for (qsizetype k = 0; k < 8; ++k) {
      QCOMPARE(meal.ingredients().at(k).imageUrl(), QStringLiteral("https://pics/%1/120px-p.jpg").arg(k + 1));
      QVERIFY(!meal.ingredients().at(k).name().isEmpty());
    }
    QCOMPARE(meal.name(), QStringLiteral("Chicken Curry"));
    QVERIFY(meal.categories().isEmpty());
  }

  void noIngredientsOneLookup() {
    m_gemini.setAnswer(QStringLiteral("```\n{\"recipe\": {\"name\": \"Water\", \"name_in_english\": \"Water\", "
                                      "\"language\": \"en\", \"duration_in_minutes\": 1, \"complexity\": \"simple\", "
                                      "\"affordability\": \"affordable\", \"ingredients\": [], "
                                      "\"instructions\": []}}\n```"));
    m_english.setPage("Water", FakeHttpServer::Response::html(FakeWikipedia::pageWithThumbnail("//w/120px-w.jpg")));
    auto searchMeals = makeSearchMeals();
    const Meal meal = await(searchMeals->searchMeal(QStringLiteral("Water")));
    QCOMPARE(m_english.requestCount(), 1);
    QCOMPARE(meal.imageUrl(), QStringLiteral("https://w/1024px-w.jpg"));
  }

  // Picture failures do not fail the recipe: each picture holds a text that does not load.
  void pictureFailuresAreAbsorbed() {
    m_english.setDefaultPage(FakeHttpServer::Response::drop());
    auto searchMeals = makeSearchMeals();
    const Meal meal = await(searchMeals->searchMeal(QStringLiteral("Chicken Curry")));
    QCOMPARE(meal.ingredients().size(), 8);
    QVERIFY(!meal.imageUrl().startsWith(QLatin1String("https:")));
    for (const Ingredient &ingredient : meal.ingredients())
      QVERIFY(!ingredient.imageUrl().startsWith(QLatin1String("https:")));
  }

  // An Arabic dish comes back as an Arabic recipe; its pictures are looked up by the
  // English names the model gave, so on the English edition.
  void arabicDish() {
    m_gemini.setAnswer(QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_koshari.md"))));
    auto searchMeals = makeSearchMeals();
    const Meal meal = await(searchMeals->searchMeal(QStringLiteral("كشري")));
    QCOMPARE(meal.language(), QStringLiteral("ar"));
    QCOMPARE(meal.name(), QStringLiteral("كشري مصري"));
    QCOMPARE(m_english.requestCount(), 4);
    QCOMPARE(m_arabic.requestCount(), 0);
  }
};

QTEST_GUILESS_MAIN(TestSearchMeals)
#include "tst_search_meals.moc"
