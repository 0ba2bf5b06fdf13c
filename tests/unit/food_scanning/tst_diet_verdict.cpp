// The diet verdict of a scan: how a model's answer is read, the lines it shows in both
// languages, the request beside the overview on both providers' fakes, what a failure of
// it leaves alone, and a favourite keeping it.

#include "core/di/service_locator.h"
#include "core/state/async_state.h"
#include "features/food_scanning/views/providers/food_scan.h"
#include "features/meals/data/models/diet_verdict.h"
#include "features/meals/data/models/json_access.h"
#include "fakes/fake_openai.h"
#include "food_scanning_test_support.h"
#include "l10n/localization.h"

#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

// What only the verdict's instruction holds.
const QByteArray verdictMarker = "does_not_fit";

// One certain and one uncertain reason, so that both kinds of line appear. readsAnswers expects
// toJsonText() to give back exactly this string, so its key order and lack of spaces must match
// what DietVerdict writes.
const char *const notFit =
    R"({"verdict":"does_not_fit","reasons":[{"item":"Bacon","because":"pork","certain":true},{"item":"Sauce","because":"may hold wine","certain":false}]})";

} // namespace

// Runs real scans against two local fakes, one for each provider, that live as long as the
// fixture. The overview and the verdict go to the same server as separate requests, told apart by
// verdictMarker in the body, so their replies do not depend on which arrives first. Diet choices
// are put straight into the settings box and favourites are read straight from theirs; init
// empties both, so a test starts with nothing to judge until it calls storeChoices.
class TestDietVerdict : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeOpenAi m_openAi;
  // Shared with each scan made here, so a change of its online flag reaches them all; init sets it
  // back to true.
  std::shared_ptr<SwitchedNetworkInfo> m_network = std::make_shared<SwitchedNetworkInfo>();
  std::shared_ptr<storage::Box> m_favorites;
  std::shared_ptr<storage::Box> m_settings;
  QString m_picture;

  // Any name other than "openai" gets the Gemini fake, so a misspelt provider in a data row would
  // not be noticed here.
  FakeHttpServer &fakeOf(const QString &provider) {
    if (provider == QLatin1String("openai"))
      return m_openAi;
    return m_gemini;
  }
  // The provider's fake, chosen for the requests from now on.
  FakeHttpServer &use(const QString &provider) {
    // The variable outlives the test that sets it, which is why init chooses gemini again. Tests
    // call this before newScan builds its services.
    qputenv("PANTROVA_AI_PROVIDER", provider.toUtf8());
    return fakeOf(provider);
  }

  // The verdict request's reply on `provider`'s fake: the model answering `answer`.
  void answerVerdict(const QString &provider, const QString &answer, int delayMs = 0) {
    // The same model answer travels in a different reply body for each provider, so the wrapping
    // is chosen together with the server.
    const bool openAi = provider == QLatin1String("openai");
    auto reply = FakeHttpServer::Response::json(openAi ? FakeOpenAi::replyBodyWithAnswer(answer)
                                                       : FakeGemini::replyBodyWithAnswer(answer));
    reply.delayMs = delayMs;
    // Only a request whose body holds the marker gets this reply; the overview and the questions
    // still get the text given to setAnswer.
    fakeOf(provider).setReplyForBodyWith(verdictMarker, reply);
  }
  // Takes the whole HTTP reply rather than a model's answer, so a test can send an error status, a
  // dropped connection or a body of the wrong shape.
  void failVerdict(const QString &provider, FakeHttpServer::Response reply) {
    fakeOf(provider).setReplyForBodyWith(verdictMarker, std::move(reply));
  }

  // Each put is awaited, so the choices are in the box before the scan that reads them starts.
  void storeChoices(bool vegan, bool glutenFree, const QStringList &avoided) {
    await(m_settings->put(QStringLiteral("isVegan"), vegan));
    await(m_settings->put(QStringLiteral("isGlutenFree"), glutenFree));
    await(m_settings->put(QString::fromLatin1(avoidedFoodsKey), avoided));
  }

  // Also used to subtract the verdict's requests from the total, where a repeated one must not
  // count against the scan's own.
  static QList<FakeHttpServer::Request> verdictRequests(const FakeHttpServer &server) {
    QList<FakeHttpServer::Request> found;
    for (const auto &request : server.requests())
      if (request.body.contains(verdictMarker))
        found << request;
    return found;
  }

private Q_SLOTS:
  void initTestCase() {
    // Comes first because it sets the data folder, settings file and key that the services made
    // later read from the environment.
    isolateSettings(m_dir);
    qputenv("PANTROVA_KEYRING", "off");
    // Both servers are started before their addresses are read and put into the environment below.
    QVERIFY(m_gemini.start());
    QVERIFY(m_openAi.start());
    pointAt(m_gemini);
    qputenv("PANTROVA_OPENAI_BASE_URL", m_openAi.apiBaseUrl().toString().toUtf8());
    qputenv("PANTROVA_OPENAI_VISION_MODEL", "llava:7b");
    qputenv("PANTROVA_OPENAI_TEXT_MODEL", "llama3.2:3b");
    // Opens before the settings box because openFavoritesBox also sets the store's home directory;
    // in the other order the settings box would be opened before the store was pointed at the
    // scratch folder.
    m_favorites = openFavoritesBox(m_dir.path());
    m_settings = await(sl.holder<storage::BoxStore>()->openBox(QStringLiteral("meals_settings")));
    m_picture = m_dir.filePath(QStringLiteral("picked.png"));
    QVERIFY(writeAll(m_picture, readAll(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png"))));
  }

  void init() {
    // The casts give the list one element type; from two different pointer types the loop could
    // not deduce it.
    for (FakeHttpServer *server : {static_cast<FakeHttpServer *>(&m_gemini), static_cast<FakeHttpServer *>(&m_openAi)})
      server->clear();
    // Replies tied to a body are cleared by a call of their own; one left behind would answer the
    // next test's verdict request.
    m_gemini.clearRepliesForBodies();
    m_openAi.clearRepliesForBodies();
    m_gemini.setAnswer(QStringLiteral("Koshari, about 700 kcal."));
    m_openAi.setAnswer(QStringLiteral("Koshari, about 700 kcal."));
    m_network->online = true;
    use(QStringLiteral("gemini"));
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    // With no stored choices a scan sends no verdict request, which nothingToJudgeAsksNothing
    // relies on.
    await(m_settings->deleteAll(m_settings->keys()));
    await(m_favorites->deleteAll(m_favorites->keys()));
  }

  void readsAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("read");
    // The common fallback: an answer that cannot be read becomes "unsure" without reasons, not an
    // error or a missing verdict.
    const QString unsure = QStringLiteral(R"({"verdict":"unsure","reasons":[]})");
    QTest::newRow("bare") << QString::fromLatin1(notFit) << QString::fromLatin1(notFit);
    QTest::newRow("fenced, with words around")
        << QStringLiteral("Here it is:\n```json\n{\"verdict\": \"fits\", \"reasons\": []}\n```\nEnjoy!")
        << QStringLiteral(R"({"verdict":"fits","reasons":[]})");
    // Also covers a closing fence on the same line as the JSON, and the defaults of a reason: no
    // "because" reads as empty text, and no "certain" as false.
    QTest::newRow("fence without a language")
        << QStringLiteral("```\n{\"verdict\":\"unsure\",\"reasons\":[{\"item\":\"Gelatin\"}]}```")
        << QStringLiteral(R"({"verdict":"unsure","reasons":[{"item":"Gelatin","because":"","certain":false}]})");
    // Of three entries one survives: the first has no item, the second is a number, and " Ham " is
    // kept with its spaces trimmed.
    QTest::newRow("reasons without items are left out")
        << QStringLiteral(R"({"verdict":"does_not_fit","reasons":[{"because":"x"},7,{"item":" Ham ","certain":true}]})")
        << QStringLiteral(R"({"verdict":"does_not_fit","reasons":[{"item":"Ham","because":"","certain":true}]})");
    QTest::newRow("prose") << QStringLiteral("It looks vegan to me.") << unsure;
    QTest::newRow("broken JSON") << QStringLiteral(R"({"verdict": "fits", "reasons": [)") << unsure;
    // The reason is well formed but goes with the unknown verdict, whereas a genuine "unsure"
    // keeps its reasons, as the Gelatin row shows.
    QTest::newRow("unknown verdict, its reasons dropped")
        << QStringLiteral(R"({"verdict":"maybe","reasons":[{"item":"Ham"}]})") << unsure;
    // The object inside the list is valid by itself, but it is not searched for.
    QTest::newRow("a list, not an object") << QStringLiteral(R"([{"verdict":"fits"}])") << unsure;
    QTest::newRow("empty") << QString() << unsure;
  }

  void readsAnswers() {
    QFETCH(QString, answer);
    QFETCH(QString, read);
    QCOMPARE(QString::fromUtf8(DietVerdict::fromAnswer(answer).toJsonText()), read);
  }

  void linesInBothLanguages_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");
    const QString fits = QStringLiteral(R"({"verdict":"fits","reasons":[]})");
    const QString unsure = QStringLiteral(
        R"({"verdict":"unsure","reasons":[{"item":"Gelatin","because":"in the glaze","certain":false}]})");
    QTest::newRow("fits") << fits << "en" << QStringList{QStringLiteral("Fits your diet")};
    QTest::newRow("fits, Arabic") << fits << "ar" << QStringList{QStringLiteral("يناسب نظامك الغذائي")};
    // The certain reason gives the "Not for you" line with its cause in brackets. The uncertain
    // one gets a line of its own without the cause, so "may hold wine" does not appear.
    QTest::newRow("does not fit") << QString::fromLatin1(notFit) << "en"
                                  << QStringList{QStringLiteral("Not for you: Bacon (pork)"),
                                                 QStringLiteral("Not sure: may contain Sauce")};
    QTest::newRow("does not fit, Arabic")
        << QStringLiteral(R"({"verdict":"does_not_fit","reasons":[{"item":"لحم مقدد","because":"لحم خنزير","certain":true}]})")
        << "ar" << QStringList{QStringLiteral("ليس لك: لحم مقدد (لحم خنزير)")};
    QTest::newRow("unsure") << unsure << "en" << QStringList{QStringLiteral("Not sure: may contain Gelatin")};
    // Only the sentence is translated; the item stays as the model wrote it, here in Latin
    // letters.
    QTest::newRow("unsure, Arabic") << unsure << "ar" << QStringList{QStringLiteral("غير متأكد: قد يحتوي على Gelatin")};
    // With no reasons to name, the line is cut to the bare "Not sure".
    QTest::newRow("unreadable") << QStringLiteral("no idea") << "en" << QStringList{QStringLiteral("Not sure")};
    QTest::newRow("unreadable, Arabic") << QStringLiteral("no idea") << "ar" << QStringList{QStringLiteral("غير متأكد")};
  }

  void linesInBothLanguages() {
    QFETCH(QString, answer);
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    sl.holder<Localization>()->setLanguage(language);
    QCOMPARE(DietVerdict::fromAnswer(answer).lines(), lines);
  }

  // The verdict goes as one more request with the picture, the switches and the things
  // avoided, in the interface's language; the overview is the scan's own, untouched.
  void requestCarriesTheChoices_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("answer");
    // Gemini answers inside a fence and OpenAI without one; the test expects both to read as the
    // same verdict.
    QTest::newRow("gemini") << "gemini" << "en" << QStringLiteral("```json\n%1\n```").arg(QLatin1String(notFit));
    QTest::newRow("openai, Arabic") << "openai" << "ar" << QString::fromLatin1(notFit);
  }

  void requestCarriesTheChoices() {
    QFETCH(QString, provider);
    QFETCH(QString, language);
    QFETCH(QString, answer);
    FakeHttpServer &server = use(provider);
    sl.holder<Localization>()->setLanguage(language);
    // "pork" is stored in lower case but expected as "Pork" in the request, while "Sesame seeds"
    // is expected just as stored.
    storeChoices(true, true, {QStringLiteral("pork"), QStringLiteral("Sesame seeds")});
    answerVerdict(provider, answer);

    auto scan = newScan(m_network);
    scan->startFoodOverview(m_picture);
    // Waits for both, since the two requests finish independently and the checks below need both
    // results.
    QTRY_VERIFY(scan->overview()->isDone() && scan->verdict()->isDone());
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(scan->resultOverview(), QStringLiteral("Koshari, about 700 kcal."));
    QCOMPARE(scan->verdict()->result().toMap(), DietVerdict::fromAnswer(QString::fromLatin1(notFit)).toMap());
    QCOMPARE(scan->dietVerdict(), DietVerdict::fromAnswer(QString::fromLatin1(notFit)));

    const auto asked = verdictRequests(server);
    QCOMPARE(asked.size(), 1);
    const QByteArray body = asked.first().body;
    // The body holds the whole picture in base64, so the failure message is cut to its first 2000
    // bytes.
    QVERIFY2(body.contains("Diet: gluten-free, vegan"), body.left(2000).constData());
    QVERIFY(body.contains("Avoids: Pork, Sesame seeds"));
    // Checks both directions: the Arabic row must ask for Arabic, and the English row must not
    // mention it.
    QCOMPARE(body.contains("in Arabic"), language == QLatin1String("ar"));
    // The picture's bytes must arrive exactly as they are in the file, neither scaled nor encoded
    // anew.
    QVERIFY(body.contains(readAll(m_picture).toBase64()));
  }

  void nothingToJudgeAsksNothing() {
    auto scan = newScan(m_network);
    scan->startFoodOverview(m_picture);
    QTRY_VERIFY(scan->overview()->isDone());
    // Gives a late verdict request time to reach the server; without the pause the count could be
    // taken before it arrived.
    QTest::qWait(50);
    QCOMPARE(m_gemini.requestCount(), 1);
    // Idle, not done or failed: the verdict's state was never started.
    QVERIFY(scan->verdict()->isIdle());
  }

  // A verdict that fails shows nothing and takes nothing from the scan: its overview, its
  // questions and its favourite go on as without it.
  void failedVerdictLeavesTheRest_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::newRow("gemini, server error") << "gemini" << FakeHttpServer::Response::json("{}", 500);
    QTest::newRow("gemini, no answer") << "gemini" << FakeHttpServer::Response::drop();
    QTest::newRow("openai, server error") << "openai" << FakeHttpServer::Response::json("{}", 503);
    // Valid JSON without the provider's reply around it. This fails the verdict, unlike a proper
    // reply whose text cannot be read, which gives "unsure".
    QTest::newRow("openai, not a reply") << "openai" << FakeHttpServer::Response::json("[]");
  }

  void failedVerdictLeavesTheRest() {
    QFETCH(QString, provider);
    QFETCH(FakeHttpServer::Response, reply);
    FakeHttpServer &server = use(provider);
    // Both switches are off, so a single avoided food is enough to cause a verdict request.
    storeChoices(false, false, {QStringLiteral("alcohol")});
    failVerdict(provider, reply);

    auto scan = newScan(m_network);
    scan->startFoodOverview(m_picture);
    QTRY_VERIFY(scan->verdict()->isFailed());
    QTRY_VERIFY(scan->overview()->isDone());
    QCOMPARE(scan->overview()->result().toString(), QStringLiteral("Koshari, about 700 kcal."));
    QCOMPARE(scan->dietVerdict(), std::nullopt);
    // Asked after the verdict has failed, to show that later questions still get through; the text
    // is the fake's general answer.
    QCOMPARE(await(scan->getfoodMoreDetails(2)), QStringLiteral("Koshari, about 700 kcal."));
    await(scan->toggleFavorite());
    const auto stored = FoodScanningResultModel::fromJson(
        m_favorites->get(*scan->favoriteId()).value<storage::ValueMap>());
    QCOMPARE(stored.dietVerdict(), std::nullopt);
    // The key is left out altogether, not stored as null.
    QVERIFY(!stored.toJson().contains(QStringLiteral("dietVerdict")));
    // The overview and the question; a dropped verdict may have been sent twice, as Qt
    // sends a request again once when its connection closes without an answer.
    QCOMPARE(server.requestCount() - verdictRequests(server).size(), 2);
  }

  // Saved before or after the verdict came, the favourite keeps it.
  void favouriteKeepsTheVerdict_data() {
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("verdict, then saved") << false;
    QTest::newRow("saved, then the verdict") << true;
  }

  void favouriteKeepsTheVerdict() {
    QFETCH(bool, savedFirst);
    use(QStringLiteral("gemini"));
    storeChoices(true, false, {});
    // When the favourite is to be saved first, the verdict's reply is held back for 400 ms, so the
    // overview can finish and be saved before it comes.
    answerVerdict(QStringLiteral("gemini"), QString::fromLatin1(notFit), savedFirst ? 400 : 0);
    auto scan = newScan(m_network);
    scan->startFoodOverview(m_picture);
    QTRY_VERIFY(scan->overview()->isDone());
    if (!savedFirst)
      QTRY_VERIFY(scan->verdict()->isDone());
    await(scan->toggleFavorite());
    QTRY_VERIFY(scan->verdict()->isDone());
    // Retried because a verdict that is done on the scan may not yet have reached a favourite
    // saved earlier; each try reads the record from the box again.
    QTRY_COMPARE(FoodScanningResultModel::fromJson(m_favorites->get(*scan->favoriteId()).value<storage::ValueMap>())
                     .dietVerdict(),
                 DietVerdict::fromAnswer(QString::fromLatin1(notFit)));
  }

  // Records saved before verdicts existed read as before; a verdict stored reads back.
  void storedRecords_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("without the key") << QVariant() << true << QString();
    // A variant holding nullptr, which is not the same as the invalid QVariant of the row above.
    QTest::newRow("null") << QVariant::fromValue(nullptr) << true << QString();
    QTest::newRow("text") << QVariant(QString::fromLatin1(notFit)) << true << QString::fromLatin1(notFit);
    // The map form is accepted on reading, but toJson() is expected to write the verdict as text.
    QTest::newRow("map, as the command line writes it")
        << QVariant::fromValue(storage::ValueMap::fromVariantMap(DietVerdict::fromAnswer(QString::fromLatin1(notFit)).toMap()))
        << true << QString::fromLatin1(notFit);
    // Neither null, text nor a map, so the whole record is refused with JsonTypeError rather than
    // read without its verdict.
    QTest::newRow("a number") << QVariant(qint64(3)) << false << QString();
  }

  void storedRecords() {
    QFETCH(QVariant, stored);
    QFETCH(bool, readable);
    QFETCH(QString, verdict);
    storage::ValueMap map;
    map.insert(QStringLiteral("id"), QStringLiteral("12"));
    map.insert(QStringLiteral("dateTime"), QStringLiteral("2024-05-01T13:45:12.123"));
    map.insert(QStringLiteral("imagePath"), m_picture);
    map.insert(QStringLiteral("resultOverview"), QStringLiteral("Koshari"));
    map.insert(QStringLiteral("questionsResults"), QVariantList{QVariant(), QVariant(), QVariant(), QVariant()});
    // The row is known by its tag, so a missing key and a stored null are tested separately. Using
    // QByteArray makes this a comparison of text, not of two pointers.
    if (QTest::currentDataTag() != QByteArray("without the key"))
      map.insert(QStringLiteral("dietVerdict"), stored);
    if (!readable) {
      QVERIFY_THROWS_EXCEPTION(JsonTypeError, FoodScanningResultModel::fromJson(map));
      return;
    }
    const FoodScanningResultModel record = FoodScanningResultModel::fromJson(map);
    QCOMPARE(record.dietVerdict().has_value(), !verdict.isEmpty());
    if (verdict.isEmpty()) {
      // The five keys inserted above and no more: a stored null is not written back.
      QCOMPARE(record.toJson().size(), 5);
      return;
    }
    QCOMPARE(record.toJson().value(QStringLiteral("dietVerdict")).toString(), verdict);
    // Writes the record out and reads it again, so the map form too must survive the change to
    // text.
    QCOMPARE(FoodScanningResultModel::fromJson(record.toJson()).dietVerdict(), record.dietVerdict());
  }
};

// A core application is enough: the fakes and the scan need an event loop, but nothing here needs
// a display.
QTEST_GUILESS_MAIN(TestDietVerdict)
#include "tst_diet_verdict.moc"
