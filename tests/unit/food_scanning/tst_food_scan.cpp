// The live scan's state holder on the real services: the fake Gemini answers, the
// favourites go to a real box and real picture copies in a scratch folder.

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/state/async_state.h"
#include "features/food_scanning/views/providers/food_scan.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "food_scanning_test_support.h"
#include "l10n/localization.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

using Json = nlohmann::ordered_json;

// Reads the text of one part of the first content entry in a recorded request. The part index must
// exist in that request: the body is const, so indexing neither adds a missing entry nor checks
// for one. A body that is not JSON makes the parse throw.
QString partText(const FakeHttpServer::Request &request, int part) {
  const Json body = Json::parse(request.body.begin(), request.body.end());
  return QString::fromStdString(body["contents"][0]["parts"][part]["text"].get<std::string>());
}

// The message an operation fails with, or "" when it succeeds.
template <class T> QString failureOf(QCoro::Task<T> task) {
  // Only ErrorMessage is turned into text; any other exception leaves this function and fails the
  // test that called it. The task's value is dropped, so the helper serves operations with and
  // without a result. The task is taken by value, so one held in a variable has to be moved in.
  try {
    await(std::move(task));
    return {};
  } catch (const ErrorMessage &error) {
    return error.message();
  }
}

} // namespace

// The slots share one server, one box and one scratch folder. Each test builds its own scan and
// relies on init() having put the shared parts back, so a new test that changes shared state needs
// a matching reset there.
class TestFoodScan : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  // Shared with the scans built from it, so flipping `online` also takes effect on a scan that
  // already exists.
  std::shared_ptr<SwitchedNetworkInfo> m_network = std::make_shared<SwitchedNetworkInfo>();
  // Declared after m_dir: members are destroyed in reverse order, so this hold on the box is
  // released before the temporary folder is deleted.
  std::shared_ptr<storage::Box> m_box;
  QString m_picture;

  // Matches where the copies are written only while PANTROVA_DATA_DIR points at m_dir, which
  // init() sets.
  QString imagesFolder() const { return m_dir.filePath(QStringLiteral("AI_Pantrova/favorite_food_scanning_images")); }
  // A folder that does not exist lists as empty, so this also works before the first save and
  // after init() has removed the folder.
  QStringList copies() const { return QDir(imagesFolder()).entryList(QDir::Files); }

private Q_SLOTS:
  // Runs once. If a check here fails, Qt Test runs none of the test functions. The picture only
  // gets its path here; init() writes its bytes.
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start());
    pointAt(m_gemini);
    m_box = openFavoritesBox(m_dir.path());
    m_picture = m_dir.filePath(QStringLiteral("picked.png"));
  }

  // Runs before each test function and before each data row, so request counts start from zero and
  // the tests can compare them with absolute numbers.
  void init() {
    m_gemini.clear();
    m_gemini.setAnswer(QStringLiteral("Koshari, about 700 kcal."));
    m_network->online = true;
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    // Some tests point this variable at a plain file. Setting it here keeps a test that stops
    // halfway from spoiling the next one.
    qputenv("PANTROVA_DATA_DIR", m_dir.path().toUtf8());
    // Written afresh each time because saveThenAnswerRewritesTheFavourite() overwrites the
    // picture.
    QVERIFY(writeAll(m_picture, readAll(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png"))));
    await(m_box->deleteAll(m_box->keys()));
    QDir(imagesFolder()).removeRecursively();
  }

  void overviewThenAChoiceAskedTwice() {
    auto scan = newScan(m_network);
    QSignalSpy changed(scan.get(), &FoodScan::changed);
    QCOMPARE(await(scan->getFoodOverview(m_picture)), QStringLiteral("Koshari, about 700 kcal."));
    QCOMPARE(scan->resultOverview(), QStringLiteral("Koshari, about 700 kcal."));
    QCOMPARE(changed.count(), 1);

    m_gemini.setAnswer(QStringLiteral("| Calories | 700 |"));
    QCOMPARE(await(scan->getfoodMoreDetails(1)), QStringLiteral("| Calories | 700 |"));
    // The second call has to be served from the stored answer: the overview and the first choice
    // make two requests, and the count must still be 2 after this one.
    QCOMPARE(await(scan->getfoodMoreDetails(1)), QStringLiteral("| Calories | 700 |"));
    QCOMPARE(m_gemini.requestCount(), 2);
    // One signal for the overview and one for the new answer; repeating the choice emits none.
    QCOMPARE(changed.count(), 2);
    // The model sees its own overview, then the question.
    QCOMPARE(partText(m_gemini.requests().at(1), 2), QStringLiteral("Koshari, about 700 kcal."));
    // Request 1 is the second one sent, after the overview. The choice index selects the prompt at
    // the same index, here 1.
    QCOMPARE(partText(m_gemini.requests().at(1), 3), foodScanPrompts(QStringLiteral("en")).at(1));
    // Just the slot that was asked is filled. The outer parentheses keep the commas of the braced
    // list from splitting the macro's arguments.
    QCOMPARE(scan->questionsResults(),
             (QuestionsResults{std::nullopt, QStringLiteral("| Calories | 700 |"), std::nullopt, std::nullopt}));
  }

  void offlineChoiceIsAskedAgainOnline() {
    auto scan = newScan(m_network);
    await(scan->getFoodOverview(m_picture));
    m_network->online = false;
    QCOMPARE(failureOf(scan->getfoodMoreDetails(2)), QStringLiteral("You are currently offline"));
    // The failure must leave the slot empty. Anything stored here would be taken for an answer,
    // and the later call would not ask again.
    QCOMPARE(scan->questionsResults().at(2), std::nullopt);
    // Still just the overview's request: the offline check stops the choice before anything is
    // sent.
    QCOMPARE(m_gemini.requestCount(), 1);
    m_network->online = true;
    m_gemini.setAnswer(QStringLiteral("No pork, no alcohol."));
    QCOMPARE(await(scan->getfoodMoreDetails(2)), QStringLiteral("No pork, no alcohol."));
    QCOMPARE(m_gemini.requestCount(), 2);
  }

  void failureMessages_data() {
    // String literals streamed into a row are stored as QString, decoded from UTF-8, so the text
    // columns are declared with that type.
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("online");
    QTest::addColumn<FakeHttpServer::Response>("reply");
    QTest::addColumn<QString>("message");
    const auto blocked = FakeHttpServer::Response::json(R"({"promptFeedback": {"blockReason": "SAFETY"}})");
    const auto noContent = FakeHttpServer::Response::json(
        FakeGemini::fixture(QStringLiteral("real/gemini-json/fb-vertexai-finish-safety-no-content.json")));
    // The offline rows carry the blocked reply on purpose: getting the offline message instead of
    // the filtered one shows that the reply plays no part.
    QTest::newRow("offline") << "en" << false << blocked << "You are currently offline";
    QTest::newRow("offline, Arabic") << "ar" << false << blocked << "أنت غير متصل بالانترنت";
    // A 503 here and a 400 in the Arabic row lead to the same general message, so client and
    // server error codes are not told apart for the user.
    QTest::newRow("server") << "en" << true << FakeHttpServer::Response::json("{}", 503)
                            << "Something went wrong, please try again later.";
    QTest::newRow("server, Arabic") << "ar" << true << FakeHttpServer::Response::json("{}", 400)
                                    << "حدث خطأ ما ، الرجاء المحاولة في قت لاحق";
    QTest::newRow("filtered") << "en" << true << blocked
                              << "Sorry, there is no result for your search, the result has been filtered.";
    QTest::newRow("filtered, Arabic") << "ar" << true << blocked << "عذرًا، لا توجد نتائج لبحثك، تم تصفية النتيجة.";
    // A reply without content ends in the unexpected-error message, unlike a blocked prompt, which
    // has a message of its own.
    QTest::newRow("no content") << "en" << true << noContent << "An unexpected error happened.";
    QTest::newRow("no content, Arabic") << "ar" << true << noContent << "حدث خطأ غير متوقع.";
  }

  // Also fixes the order of checks for a choice: in the offline rows, asking without an overview
  // gives the unexpected-error message and not the offline one, so the missing overview is noticed
  // before the network state matters.
  void failureMessages() {
    QFETCH(QString, language);
    QFETCH(bool, online);
    QFETCH(FakeHttpServer::Response, reply);
    QFETCH(QString, message);
    sl.holder<Localization>()->setLanguage(language);
    m_network->online = online;
    m_gemini.setReply(reply);
    auto scan = newScan(m_network);
    QSignalSpy changed(scan.get(), &FoodScan::changed);
    QCOMPARE(failureOf(scan->getFoodOverview(m_picture)), message);
    QVERIFY(!scan->hasResultOverview());
    // The picture path is kept after a failure although no overview was stored, and no change is
    // signalled.
    QCOMPARE(scan->imagePath(), m_picture);
    QCOMPARE(changed.count(), 0);
    // Without an overview there is nothing to ask about.
    QCOMPARE(failureOf(scan->getfoodMoreDetails(0)), language == QLatin1String("ar")
                                                         ? QStringLiteral("حدث خطأ غير متوقع.")
                                                         : QStringLiteral("An unexpected error happened."));
  }

  // The message speaks the language current when the failure arrives.
  void messageInTheLanguageAtTheFailure() {
    auto scan = newScan(m_network);
    FakeHttpServer::Response slow = FakeHttpServer::Response::json("{}", 500);
    // The delay leaves a window between the request's arrival and its reply, in which the language
    // can be switched.
    slow.delayMs = 300;
    m_gemini.setReply(slow);
    auto overview = scan->getFoodOverview(m_picture);
    // Runs the event loop until the server has the request. Without this wait the language could
    // change before the request was out, and the test would no longer cover a change in
    // mid-flight.
    QTRY_COMPARE(m_gemini.requestCount(), 1);
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    QCOMPARE(failureOf(std::move(overview)), QStringLiteral("حدث خطأ ما ، الرجاء المحاولة في قت لاحق"));
  }

  void saveThenAnswerRewritesTheFavourite() {
    auto scan = newScan(m_network);
    await(scan->getFoodOverview(m_picture));
    // Created after the overview, so it counts the toggle's signal alone.
    QSignalSpy changed(scan.get(), &FoodScan::changed);
    await(scan->toggleFavorite());
    QVERIFY(scan->isFavorite());
    QCOMPARE(changed.count(), 1);
    // The id is optional and may be dereferenced only once the scan is a favourite. It serves both
    // as the box key and as the file name of the picture copy.
    const QString id = *scan->favoriteId();
    const QString copy = imagesFolder() + QLatin1Char('/') + id + QStringLiteral(".png");
    QCOMPARE(copies(), QStringList{id + QStringLiteral(".png")});
    QCOMPARE(readAll(copy), readAll(m_picture));
    auto stored = FoodScanningResultModel::fromJson(m_box->get(id).value<storage::ValueMap>());
    QCOMPARE(stored.imagePath(), copy);
    QCOMPARE(stored.dateTime(), *scan->favoriteDateTime());
    QCOMPARE(stored.questionsResults()->at(3), std::nullopt);

    // The picked picture changes on disk; the new answer's save copies it again.
    QVERIFY(writeAll(m_picture, "changed picture"));
    m_gemini.setAnswer(QStringLiteral("Boil the lentils."));
    QCOMPARE(await(scan->getfoodMoreDetails(3)), QStringLiteral("Boil the lentils."));
    // Polled, because the answer may be returned before the rewritten record has reached the box.
    // The same holds for the picture copy below.
    QTRY_COMPARE(FoodScanningResultModel::fromJson(m_box->get(id).value<storage::ValueMap>()).questionsResults()->at(3),
                 std::optional<QString>(QStringLiteral("Boil the lentils.")));
    QTRY_COMPARE(readAll(copy), QByteArray("changed picture"));
    // The second save reuses the id, so it replaces the file and the record instead of adding a
    // second pair.
    QCOMPARE(copies().size(), 1);
    QCOMPARE(m_box->length(), 1);
  }

  void toggleTwiceLeavesNothing() {
    auto scan = newScan(m_network);
    await(scan->getFoodOverview(m_picture));
    await(scan->toggleFavorite());
    QCOMPARE(m_box->length(), 1);
    // On a favourite the same call removes: the record, the picture copy and the scan's own
    // date-time all have to go.
    await(scan->toggleFavorite());
    QVERIFY(!scan->isFavorite());
    QVERIFY(!scan->favoriteDateTime());
    QCOMPARE(m_box->length(), 0);
    QVERIFY(copies().isEmpty());
  }

  // A save that fails leaves the scan no favourite, so the heart does not claim a record
  // that was never stored, and the next toggle saves again.
  void failedSaveIsNoFavourite() {
    auto scan = newScan(m_network);
    await(scan->getFoodOverview(m_picture));
    // The documents folder lies under a file, so no folder can be made there.
    const QString blocker = m_dir.filePath(QStringLiteral("a-file"));
    QVERIFY(writeAll(blocker, "x"));
    // Set after the scan was built, which works because the folder is looked up when saving and
    // not when the scan is constructed.
    qputenv("PANTROVA_DATA_DIR", blocker.toUtf8());
    QCOMPARE(failureOf(scan->toggleFavorite()), QStringLiteral("Not able to save files to local device storage."));
    QVERIFY(!scan->isFavorite());
    QVERIFY(!scan->favoriteDateTime());
    QCOMPARE(m_box->length(), 0);

    qputenv("PANTROVA_DATA_DIR", m_dir.path().toUtf8());
    // The same scan is used again, which shows that the failed attempt left nothing behind that
    // blocks a later save.
    await(scan->toggleFavorite());
    QVERIFY(scan->isFavorite());
    QCOMPARE(m_box->length(), 1);
  }

  // A removal that fails (here the record was already taken out of the box behind the
  // scan's back) leaves the scan a favourite as far as it knows, and its copy in place. A
  // copy removed by hand is no failure: the removal goes through.
  void failedRemovalKeepsTheFavourite() {
    auto scan = newScan(m_network);
    await(scan->getFoodOverview(m_picture));
    await(scan->toggleFavorite());
    // Deleting through the box directly leaves the scan's own state untouched, so its next toggle
    // still tries to remove and finds no record.
    await(m_box->deleteKey(*scan->favoriteId()));
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    QCOMPARE(failureOf(scan->toggleFavorite()), QStringLiteral("غير قادر على حفظ البيانات داخل الجهاز المحلي"));
    QVERIFY(scan->isFavorite());
    QCOMPARE(copies().size(), 1);

    // A second scan starts with an empty box, since the first one's record is gone. The first
    // one's copy is still in the folder, so the end of this test checks the box and not the number
    // of copies.
    auto other = newScan(m_network);
    await(other->getFoodOverview(m_picture));
    await(other->toggleFavorite());
    // QFile::remove returns true only when it removed something, so this also proves that the copy
    // had been written.
    QVERIFY(QFile::remove(imagesFolder() + QLatin1Char('/') + *other->favoriteId() + QStringLiteral(".png")));
    QCOMPARE(failureOf(other->toggleFavorite()), QString());
    QVERIFY(!other->isFavorite());
    QCOMPARE(m_box->length(), 0);
  }

  void promptsKeepTheLanguageOfConstruction() {
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    auto scan = newScan(m_network);
    QCOMPARE(scan->questions(), foodScanPrompts(QStringLiteral("ar")));
    await(scan->getFoodOverview(m_picture));
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    await(scan->getfoodMoreDetails(0));
    const FakeHttpServer::Request &request = m_gemini.requests().at(1);
    // The leading instruction is in English even for a scan built in Arabic; the question in part
    // 3 follows the language of construction.
    QVERIFY(partText(request, 0).startsWith(QStringLiteral("Act as a nutritionist")));
    QCOMPARE(partText(request, 3), foodScanPrompts(QStringLiteral("ar")).at(0));
    QVERIFY(partText(request, 3).startsWith(QStringLiteral("هل يعتبر هذا الطعام صحي؟")));
  }

  // The screen that owned the scan is gone before the answer arrives: the caller still
  // gets it, and nothing touches the destroyed object.
  void destroyedWhileWaiting() {
    auto scan = newScan(m_network);
    FakeHttpServer::Response slow = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer("late"));
    slow.delayMs = 200;
    m_gemini.setReply(slow);
    auto overview = scan->getFoodOverview(m_picture);
    QTRY_COMPARE(m_gemini.requestCount(), 1);
    // Destroys the scan while its operation is suspended. The task lives on in `overview`, so it
    // can still be awaited.
    scan.reset();
    QCOMPARE(await(std::move(overview)), QStringLiteral("late"));
  }

  // What the tabs show, in both languages, as C++ reads it and as the screens read it
  // (`ScanChoices`, tab index + 1), which follow a change of language.
  void questionTexts_data() {
    QTest::addColumn<int>("index"); // -1: the overview
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("arabicLabel");
    QTest::addColumn<QString>("arabicTitle");
    QTest::newRow("overview") << -1 << "description" << "نظرة عامة" << "كشف المحتويات وتفكيك السعرات الحرارية";
    QTest::newRow("0") << 0 << "health_and_safety" << "تقييم تغذوي" << "الصحة والفوائد من الأطعمة المميزة";
    QTest::newRow("1") << 1 << "dining" << "تحليل التغذية الشامل" << "الحقائق والملخصات";
    QTest::newRow("2") << 2 << "fact_check" << "استفسار عن المكونات" << "كشف تفضيلاتك الغذائية والحالة الصحية";
    QTest::newRow("3") << 3 << "restaurant_menu" << "كيفية إعداده" << "كيفية إعداده في المنزل";
  }

  void questionTexts() {
    QFETCH(int, index);
    QFETCH(QString, icon);
    QFETCH(QString, arabicLabel);
    QFETCH(QString, arabicTitle);
    // Index -1 selects the overview, which is not in the question list; 0 to 3 select the
    // questions, and at() throws beyond the list.
    const FoodScanQuestion &question = index < 0 ? foodScanOverview() : foodScanQuestions().at(std::size_t(index));
    ScanChoices tabs;
    QSignalSpy relabelled(&tabs, &ScanChoices::languageChanged);
    // The overview takes the first tab, so -1 becomes tab 0 and question 3 becomes tab 4, which
    // makes the five tabs checked below.
    const int tab = index + 1;
    QCOMPARE(ScanChoices::count(), 5);
    QCOMPARE(QString::fromLatin1(question.icon), icon);
    QCOMPARE(ScanChoices::icons().at(tab), icon);
    QCOMPARE(foodScanLabel(question), QString::fromUtf8(question.label));
    QCOMPARE(ScanChoices::tabLabels().at(tab), QString::fromUtf8(question.label));
    sl.holder<Localization>()->setLanguage(QStringLiteral("ar"));
    // init() put the language back to English before this row, so the switch is a real change and
    // must be signalled exactly once.
    QCOMPARE(relabelled.count(), 1);
    QCOMPARE(foodScanLabel(question), arabicLabel);
    QCOMPARE(foodScanTitle(question), arabicTitle);
    QCOMPARE(ScanChoices::tabLabels().at(tab), arabicLabel);
    QCOMPARE(ScanChoices::titles().at(tab), arabicTitle);
  }

  // What a screen binds to: one state per operation.
  void screenStates() {
    auto scan = newScan(m_network);
    AsyncState *overview = scan->overview();
    scan->startFoodOverview(m_picture);
    // The start call returns without waiting, and the state must already say loading before the
    // event loop runs again.
    QVERIFY(overview->isLoading());
    QTRY_VERIFY(overview->isDone());
    QCOMPARE(overview->result().toString(), QStringLiteral("Koshari, about 700 kcal."));
    QCOMPARE(scan->resultOverview(), QStringLiteral("Koshari, about 700 kcal."));

    AsyncState *choice = scan->questionState(1);
    m_gemini.setAnswer(QStringLiteral("700 kcal"));
    scan->startFoodMoreDetails(1);
    QVERIFY(choice->isLoading());
    QTRY_VERIFY(choice->isDone());
    // Unanswered slots reach QML as a null value, not as an invalid QVariant, which QML would see
    // as undefined.
    QCOMPARE(scan->questionsResultsForQml(),
             (QVariantList{QVariant::fromValue(nullptr), QStringLiteral("700 kcal"), QVariant::fromValue(nullptr),
                           QVariant::fromValue(nullptr)}));
    // Asked again: the answer at hand, at once.
    scan->startFoodMoreDetails(1);
    // Checked without running the event loop: a repeated choice must be done on return, with no
    // loading phase and no third request.
    QVERIFY(choice->isDone());
    QCOMPARE(m_gemini.requestCount(), 2);
    // The choices are 0 to 3, so index 4 has no state and yields a null pointer.
    QVERIFY(!scan->questionState(4));

    m_network->online = false;
    scan->startFoodMoreDetails(0);
    QTRY_VERIFY(scan->questionState(0)->isFailed());
    QCOMPARE(scan->questionState(0)->errorText(), QStringLiteral("You are currently offline"));

    const QString blocker = m_dir.filePath(QStringLiteral("a-file"));
    QVERIFY(writeAll(blocker, "x"));
    qputenv("PANTROVA_DATA_DIR", blocker.toUtf8());
    scan->startToggleFavorite();
    QTRY_VERIFY(scan->favorite()->isFailed());
    QCOMPARE(scan->favorite()->errorText(), QStringLiteral("Not able to save files to local device storage."));
    QVERIFY(!scan->isFavorite());
    qputenv("PANTROVA_DATA_DIR", m_dir.path().toUtf8());
    scan->startToggleFavorite();
    // The state was failed just before, so reaching done can only come from this second attempt.
    QTRY_VERIFY(scan->favorite()->isDone());
    QVERIFY(scan->isFavorite());
  }

  // A screen closed while its scan waits, and the next scan's screen opened at once: the
  // late answer reaches neither the closed holder nor the new one (which the allocator
  // usually places where the old one was, so an answer written through a stale pointer
  // lands in it), and nothing warns.
  void closedScreenGetsNoLateResult() {
    // Has to be in place before the work starts: from here on, a warning from Qt or the code fails
    // this test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    auto scan = newScan(m_network);
    FakeHttpServer::Response slow = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer("late"));
    slow.delayMs = 100;
    m_gemini.setReply(slow);
    scan->startFoodOverview(m_picture);
    QTRY_COMPARE(m_gemini.requestCount(), 1);
    scan.reset();

    // Built straight after the reset, with no event loop run in between, to make it likely that
    // the freed memory is reused.
    auto next = newScan(m_network);
    QSignalSpy holderChanges(next.get(), &FoodScan::changed);
    QSignalSpy overviewChanges(next->overview(), &AsyncState::changed);
    // The reply goes out, and has time to be read and handed on.
    QTRY_COMPARE(m_gemini.inFlight(), 0);
    // That nothing happens cannot be polled for, so the test waits a fixed time after the reply
    // went out and then checks that the new scan is untouched.
    QTest::qWait(200);
    QCOMPARE(holderChanges.count(), 0);
    QCOMPARE(overviewChanges.count(), 0);
    QVERIFY(next->overview()->isIdle());
    QCOMPARE(next->resultOverview(), QString());
  }

  void choiceOutOfRange() {
    auto scan = newScan(m_network);
    await(scan->getFoodOverview(m_picture));
    // 4 is the first index past the end and -1 lies just below the start. An overview exists here,
    // so the failure comes from the index, and no second request is sent.
    QCOMPARE(failureOf(scan->getfoodMoreDetails(4)), QStringLiteral("An unexpected error happened."));
    QCOMPARE(failureOf(scan->getfoodMoreDetails(-1)), QStringLiteral("An unexpected error happened."));
    QCOMPARE(m_gemini.requestCount(), 1);
  }
};

// Gives the tests a QCoreApplication, and so an event loop for the network and timers, without
// needing a display.
QTEST_GUILESS_MAIN(TestFoodScan)
#include "tst_food_scan.moc"
