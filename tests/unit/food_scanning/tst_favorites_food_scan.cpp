// The favourite scans' state holder on the real services: records in a real box, picture
// copies in a scratch folder, questions answered by the fake Gemini.

#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "core/state/async_state.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "features/food_scanning/views/providers/favorites_food_scan.h"
#include "features/food_scanning/views/providers/food_scan.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "food_scanning_test_support.h"
#include "l10n/localization.h"

#include <nlohmann/json.hpp>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

using Json = nlohmann::ordered_json;

Json bodyOf(const FakeHttpServer::Request &request) { return Json::parse(request.body.begin(), request.body.end()); }

QString partText(const FakeHttpServer::Request &request, int part) {
  return QString::fromStdString(bodyOf(request)["contents"][0]["parts"][part]["text"].get<std::string>());
}

QByteArray sentPicture(const FakeHttpServer::Request &request) {
  return QByteArray::fromBase64(QByteArray::fromStdString(
      bodyOf(request)["contents"][0]["parts"][1]["inlineData"]["data"].get<std::string>()));
}

template <class T> QString failureOf(QCoro::Task<T> task) {
  try {
    await(std::move(task));
    return {};
  } catch (const ErrorMessage &error) {
    return error.message();
  }
}

// The real view model, whose record updates can be made to fail.
class FailingUpdates : public FavoriteFoodScanningViewmodel {
public:
  explicit FailingUpdates(std::shared_ptr<FavoriteFoodScanningViewmodel> real) : m_real(std::move(real)) {}
  bool failUpdates = false;
  QCoro::Task<QList<FoodScanningResultModel>> getAllFavorite() override { return m_real->getAllFavorite(); }
  QCoro::Task<FoodScanningResultModel> saveToFavoirte(FoodScanningResultModel record) override {
    return m_real->saveToFavoirte(std::move(record));
  }
  QCoro::Task<void> updateFavoirte(FoodScanningResultModel record) override {
    if (failUpdates)
      return failed();
    return m_real->updateFavoirte(std::move(record));
  }
  QCoro::Task<void> deleteFavorite(QString id) override { return m_real->deleteFavorite(std::move(id)); }

private:
  static QCoro::Task<void> failed() {
    throw LocalDataException();
    co_return;
  }
  std::shared_ptr<FavoriteFoodScanningViewmodel> m_real;
};

DateTimeMicros day(int dayOfMonth) {
  return DateTimeMicros::fromDateTime(QDateTime(QDate(2024, 3, dayOfMonth), QTime(12, 0), Qt::LocalTime));
}

} // namespace

class TestFavoritesFoodScan : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  std::shared_ptr<SwitchedNetworkInfo> m_network = std::make_shared<SwitchedNetworkInfo>();
  std::shared_ptr<storage::Box> m_box;
  std::shared_ptr<FailingUpdates> m_favoriteViewModel;

  // A holder as the app makes it after a start: fresh services over the box as it is.
  std::unique_ptr<FavoritesFoodScan> newHolder() {
    m_favoriteViewModel = std::make_shared<FailingUpdates>(newFavoritesViewModel());
    return std::make_unique<FavoritesFoodScan>(m_favoriteViewModel, newScanningViewModel(m_network), nullptr);
  }

  QString imagesFolder() const { return m_dir.filePath(QStringLiteral("AI_Pantrova/favorite_food_scanning_images")); }

  // Saves a favourite as a live scan does: the picked picture is copied, the record stored.
  FoodScanningResultModel save(const QString &id, DateTimeMicros when, QuestionsResults answers = {}) {
    const QString picked = m_dir.filePath(QStringLiteral("picked-") + id + QStringLiteral(".png"));
    writeAll(picked, readAll(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png")));
    auto list = emptyQuestionsResults();
    for (qsizetype i = 0; i < answers.size(); ++i)
      (*list)[i] = answers.at(i);
    FoodScanningResultModel record(id, when, picked, QStringLiteral("Overview of ") + id, list);
    await(newFavoritesViewModel()->saveToFavoirte(record));
    QFile::remove(picked);
    return FoodScanningResultModel::fromJson(m_box->get(id).value<storage::ValueMap>());
  }

  FoodScanningResultModel stored(const QString &id) {
    return FoodScanningResultModel::fromJson(m_box->get(id).value<storage::ValueMap>());
  }

  static QStringList idsOf(const QList<FoodScanningResultModel> &records) {
    QStringList ids;
    for (const auto &record : records)
      ids << record.id();
    return ids;
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    QVERIFY(m_gemini.start());
    pointAt(m_gemini);
    m_box = openFavoritesBox(m_dir.path());
  }

  void init() {
    m_gemini.clear();
    m_gemini.setAnswer(QStringLiteral("No pork, no alcohol."));
    m_network->online = true;
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    await(m_box->deleteAll(m_box->keys()));
    QDir(imagesFolder()).removeRecursively();
  }

  // Listed newest first whatever the ids and the box's order; looked up by id.
  void newestFirstAndById() {
    save(QStringLiteral("1"), day(5));
    save(QStringLiteral("30"), day(3));
    save(QStringLiteral("200"), day(4));
    auto holder = newHolder();
    QSignalSpy changed(holder.get(), &FavoritesFoodScan::changed);
    QCOMPARE(holder->count(), 0);
    await(holder->fetchAllFavorites());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(idsOf(holder->allFavorites()), (QStringList{"1", "200", "30"}));
    QCOMPARE(holder->getFavoriteById(QStringLiteral("200")).resultOverview(), QStringLiteral("Overview of 200"));
    QCOMPARE(holder->favoriteRecord(QStringLiteral("200")).toMap().value(QStringLiteral("dateTime")),
             QVariant(dateTimeToIsoText(day(4))));
    QVERIFY_THROWS_EXCEPTION(ErrorMessage, holder->getFavoriteById(QStringLiteral("4")));
    QVERIFY(holder->favoriteRecord(QStringLiteral("4")).isNull());
  }

  // A choice asked after saving: the stored copy, the stored overview and the prompt go out;
  // the answer is written into the stored record and a new run has it without asking.
  void questionAnsweredIsWrittenBack_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Arabic") << QStringLiteral("ar");
  }
  void questionAnsweredIsWrittenBack() {
    QFETCH(QString, language);
    sl.holder<Localization>()->setLanguage(language);
    const auto saved = save(QStringLiteral("42"), day(5), {QStringLiteral("Healthy."), std::nullopt});
    auto holder = newHolder();
    await(holder->fetchAllFavorites());
    // The holder keeps its prompts when the language changes later.
    sl.holder<Localization>()->setLanguage(language == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar"));

    QCOMPARE(await(holder->getfoodMoreDetails(QStringLiteral("42"), 2)), QStringLiteral("No pork, no alcohol."));
    QCOMPARE(m_gemini.requestCount(), 1);
    const auto request = m_gemini.requests().at(0);
    QCOMPARE(sentPicture(request), readAll(saved.imagePath()));
    QCOMPARE(partText(request, 2), QStringLiteral("Overview of 42"));
    QCOMPARE(partText(request, 3), foodScanPrompts(language).at(2));
    QCOMPARE(holder->getFavoriteById(QStringLiteral("42")).questionsResults()->at(2),
             std::optional<QString>(QStringLiteral("No pork, no alcohol.")));
    QCOMPARE(stored(QStringLiteral("42")).questionsResults()->at(2),
             std::optional<QString>(QStringLiteral("No pork, no alcohol.")));
    // The copy is left as it was: an update writes the record alone.
    QCOMPARE(stored(QStringLiteral("42")).imagePath(), saved.imagePath());
    // Answered: no second request, for this holder or one made after a restart.
    QCOMPARE(await(holder->getfoodMoreDetails(QStringLiteral("42"), 0)), QStringLiteral("Healthy."));
    QCOMPARE(await(holder->getfoodMoreDetails(QStringLiteral("42"), 2)), QStringLiteral("No pork, no alcohol."));
    // A new run: the box read again from its file (which holds the earlier tests' records,
    // their deletions and the replaced record), a new holder and new services over it.
    holder.reset();
    storage::blockingWait(sl.holder<storage::BoxStore>()->closeAll());
    m_box = openFavoritesBox(m_dir.path());
    auto restarted = newHolder();
    await(restarted->fetchAllFavorites());
    QCOMPARE(await(restarted->getfoodMoreDetails(QStringLiteral("42"), 2)), QStringLiteral("No pork, no alcohol."));
    QCOMPARE(m_gemini.requestCount(), 1);
  }

  void failures_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("offline") << "en" << false << 200 << "You are currently offline";
    QTest::newRow("server") << "en" << true << 500 << "Something went wrong, please try again later.";
    QTest::newRow("offline, Arabic") << "ar" << false << 200 << "أنت غير متصل بالانترنت";
  }
  void failures() {
    QFETCH(QString, language);
    QFETCH(bool, online);
    QFETCH(int, status);
    QFETCH(QString, message);
    save(QStringLiteral("7"), day(5));
    auto holder = newHolder();
    await(holder->fetchAllFavorites());
    sl.holder<Localization>()->setLanguage(language);
    m_network->online = online;
    if (status != 200)
      m_gemini.setReply(FakeHttpServer::Response::json("{}", status));
    QCOMPARE(failureOf(holder->getfoodMoreDetails(QStringLiteral("7"), 1)), message);
    QCOMPARE(holder->getFavoriteById(QStringLiteral("7")).questionsResults()->at(1), std::nullopt);
    QCOMPARE(stored(QStringLiteral("7")).questionsResults()->at(1), std::nullopt);
  }

  // A copy deleted by hand: the question fails as unexpected, nothing is sent, and the
  // favourite can still be removed.
  void copyDeletedByHand() {
    const auto saved = save(QStringLiteral("9"), day(5));
    save(QStringLiteral("10"), day(6));
    auto holder = newHolder();
    await(holder->fetchAllFavorites());
    QVERIFY(QFile::remove(saved.imagePath()));
    QCOMPARE(failureOf(holder->getfoodMoreDetails(QStringLiteral("9"), 3)), QStringLiteral("An unexpected error happened."));
    QCOMPARE(m_gemini.requestCount(), 0);
    QCOMPARE(stored(QStringLiteral("9")).questionsResults()->at(3), std::nullopt);
    QCOMPARE(await(holder->deleteFavorite(QStringLiteral("9"))), 1);
    QCOMPARE(idsOf(holder->allFavorites()), QStringList{QStringLiteral("10")});
    QVERIFY(!m_box->containsKey(QStringLiteral("9")));
  }

  void deleteReturnsThePosition() {
    const auto older = save(QStringLiteral("1"), day(3));
    save(QStringLiteral("2"), day(4));
    auto holder = newHolder();
    await(holder->fetchAllFavorites());
    QSignalSpy changed(holder.get(), &FavoritesFoodScan::changed);
    QCOMPARE(await(holder->deleteFavorite(QStringLiteral("1"))), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!QFile::exists(older.imagePath()));
    QVERIFY(!m_box->containsKey(QStringLiteral("1")));
    QCOMPARE(await(holder->deleteFavorite(QStringLiteral("2"))), 0);
    QCOMPARE(holder->count(), 0);
    // Not stored: both failures read the same to the user.
    QCOMPARE(failureOf(holder->deleteFavorite(QStringLiteral("2"))),
             QStringLiteral("Not able to delete files from local device storage."));
  }

  void unreadableBoxFailsTheLoad() {
    save(QStringLiteral("1"), day(3));
    storage::ValueMap bad = m_box->get(QStringLiteral("1")).value<storage::ValueMap>();
    bad.entries.removeLast();
    await(m_box->put(QStringLiteral("2"), QVariant::fromValue(bad)));
    auto holder = newHolder();
    QCOMPARE(failureOf(holder->fetchAllFavorites()), QStringLiteral("Not Able To read data from Local Device"));
    QCOMPARE(holder->count(), 0);
  }

  // The answer shows although it could not be stored; the screen hears why.
  void failedUpdateKeepsTheAnswerOnScreen() {
    save(QStringLiteral("5"), day(5));
    auto holder = newHolder();
    await(holder->fetchAllFavorites());
    m_favoriteViewModel->failUpdates = true;
    QCOMPARE(failureOf(holder->getfoodMoreDetails(QStringLiteral("5"), 0)),
             QStringLiteral("Not Able To Save data To Local Device"));
    QCOMPARE(holder->getFavoriteById(QStringLiteral("5")).questionsResults()->at(0),
             std::optional<QString>(QStringLiteral("No pork, no alcohol.")));
    QCOMPARE(stored(QStringLiteral("5")).questionsResults()->at(0), std::nullopt);

    AsyncState outcome;
    QSignalSpy updateFailed(holder.get(), &FavoritesFoodScan::updateFailed);
    holder->getfoodMoreDetails(QStringLiteral("5"), 1, &outcome);
    QTRY_VERIFY(outcome.isDone());
    QCOMPARE(outcome.result().toString(), QStringLiteral("No pork, no alcohol."));
    QCOMPARE(updateFailed.count(), 1);
    QCOMPARE(updateFailed.at(0).at(0).toString(), QStringLiteral("Not Able To Save data To Local Device"));
  }

  // A favourite removed while its question was out stays removed when the answer arrives.
  void removedWhileAsking() {
    save(QStringLiteral("3"), day(5));
    auto holder = newHolder();
    await(holder->fetchAllFavorites());
    auto reply = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(QStringLiteral("Late.")));
    reply.delayMs = 300;
    m_gemini.setReply(reply);
    AsyncState outcome;
    holder->getfoodMoreDetails(QStringLiteral("3"), 2, &outcome);
    // Removed once the picture is on its way.
    QTRY_COMPARE(m_gemini.requestCount(), 1);
    QCOMPARE(await(holder->deleteFavorite(QStringLiteral("3"))), 0);
    QTRY_VERIFY(outcome.isDone());
    QCOMPARE(outcome.result().toString(), QStringLiteral("Late."));
    QVERIFY(!m_box->containsKey(QStringLiteral("3")));
    QCOMPARE(holder->count(), 0);
  }

  // The loaded list as rows: a live scan saved, answered or unsaved, and a card's removal,
  // each move one row in, change one or take one out; the other rows are never rebuilt.
  void rowsFollowOneChangeAtATime() {
    save(QStringLiteral("1"), day(3));
    save(QStringLiteral("2"), day(5));
    save(QStringLiteral("3"), day(4));
    std::shared_ptr<FavoritesFoodScan> holder = newHolder();
    // What FoodScan tells is the holder the run made, as the composition root registers it.
    sl.registerLazySingleton<FavoritesFoodScan>([holder] { return holder; });
    QVERIFY(sl.holder<FavoritesFoodScan>() == holder.get());
    await(holder->fetchAllFavorites());
    FavoriteScansModel *rows = holder->favoritesModel();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changedRows(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    const auto idAt = [rows](int row) { return rows->data(rows->index(row), FavoriteScansModel::ScanIdRole).toString(); };
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(idAt(0), QStringLiteral("2"));

    // Saved now: the newest, at the top, with the copy's path the box has.
    const QString picked = m_dir.filePath(QStringLiteral("live.png"));
    writeAll(picked, readAll(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png")));
    FoodScan scan(m_favoriteViewModel, newScanningViewModel(m_network));
    await(scan.getFoodOverview(picked));
    await(scan.toggleFavorite());
    const QString liveId = *scan.favoriteId();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 0);
    QCOMPARE(idAt(0), liveId);
    QCOMPARE(rows->data(rows->index(0), FavoriteScansModel::ImagePathRole).toString(), stored(liveId).imagePath());

    // Its answer changes its row alone.
    QCOMPARE(await(scan.getfoodMoreDetails(1)), QStringLiteral("No pork, no alcohol."));
    QCOMPARE(changedRows.count(), 1);
    QCOMPARE(changedRows.at(0).at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changedRows.at(0).at(1).value<QModelIndex>().row(), 0);
    QCOMPARE(rows->data(rows->index(0), FavoriteScansModel::QuestionsResultsRole).toList().at(1).toString(),
             QStringLiteral("No pork, no alcohol."));

    // A card's removal, then the live scan's: one row out each.
    QCOMPARE(await(holder->deleteFavorite(QStringLiteral("3"))), 2);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 2);
    await(scan.toggleFavorite());
    QCOMPARE(removed.count(), 2);
    QCOMPARE(removed.at(1).at(1).toInt(), 0);
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(idAt(0), QStringLiteral("2"));
    QCOMPARE(idAt(1), QStringLiteral("1"));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
    // Forgetting the registration disposes of the box store as well, which closes the box;
    // the tests after this one work on it again.
    sl.reset();
    m_box = openFavoritesBox(m_dir.path());
  }

  void dateText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en" << "5 March, 2024";
    QTest::newRow("Arabic") << "ar" << "5 مارس, 2024";
  }
  void dateText() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QCOMPARE(FavoritesFoodScan::scanDateText(day(5), language), text);
    sl.holder<Localization>()->setLanguage(language);
    auto holder = newHolder();
    QCOMPARE(holder->scanDateText(dateTimeToIsoText(day(5))), text);
  }
};

QTEST_GUILESS_MAIN(TestFavoritesFoodScan)
#include "tst_favorites_food_scan.moc"
