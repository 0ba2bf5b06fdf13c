// Favourite scans: the record in the box "favorite_food_scanning_results" and the picture
// copy in the scan image folder, through the view model the state holders use.

#include "core/di/service_locator.h"
#include "core/error/exceptions_without_message.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_data_service.h"
#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"
#include "features/food_scanning/viewmodels/favorite_food_scanning_viewmodel.h"
#include "food_scanning_test_support.h"
#include "unit/storage/box_test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

// Runs favourites through the view model and checks both halves of each one: the record, read
// straight from the box, and the picture copy, read from the images folder. One scratch folder and
// one box serve the whole run, and init() empties the box and the images folder before each slot
// or data row. picked() makes a record with a real source file, and stored() reads back what the
// box holds. Slots that close the box put the reopened one in m_box, which later slots and init()
// then use. Qt Test runs slots in declaration order, which the last slot relies on.
class TestFavoriteFoodScanningStorage : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::shared_ptr<storage::Box> m_box;
  // Built together with the test object, so before initTestCase() has opened the box.
  FavoriteFoodScanningViewmodelImpl m_viewModel{std::make_shared<FavoriteFoodScanningHiveImpl>(),
                                                std::make_shared<FavoriteFoodScanningLocalStorageImpl>()};

  QString imagesFolder() const { return m_dir.filePath(QStringLiteral("AI_Pantrova/favorite_food_scanning_images")); }
  // A missing folder gives an empty list, so an emptiness check also holds right after init() has
  // removed the folder.
  QStringList copies() const { return QDir(imagesFolder()).entryList(QDir::Files); }

  // A record whose picture is a file of `bytes` named `fileName` in a "picked" folder.
  FoodScanningResultModel picked(const QString &id, const QString &fileName, const QByteArray &bytes = "picture") {
    QDir(m_dir.path()).mkpath(QStringLiteral("picked"));
    const QString path = m_dir.filePath(QStringLiteral("picked/") + fileName);
    writeAll(path, bytes);
    // The time ends in 456 microseconds, so a store that kept only milliseconds would fail the
    // comparison in recordSurvivesReopening().
    return FoodScanningResultModel(id, DateTimeMicros::fromMicrosecondsSinceEpoch(1714571112123456), path,
                                   QStringLiteral("overview"), emptyQuestionsResults());
  }

  // Goes past the view model, so the checks see the fields as stored, including the image path
  // that a save has changed to the copy's.
  FoodScanningResultModel stored(const QString &id) {
    return FoodScanningResultModel::fromJson(m_box->get(id).value<storage::ValueMap>());
  }

private Q_SLOTS:
  void initTestCase() {
    isolateSettings(m_dir);
    m_box = openFavoritesBox(m_dir.path());
  }

  void init() {
    await(m_box->deleteAll(m_box->keys()));
    // The "picked" folder is left alone; a slot writes the source files it needs again.
    QDir(imagesFolder()).removeRecursively();
  }

  void saveCopiesThePictureUnderTheId() {
    await(m_viewModel.saveToFavoirte(picked(QStringLiteral("12345"), QStringLiteral("meal.webp"))));
    QCOMPARE(copies(), QStringList{QStringLiteral("12345.webp")});
    // The documents folder and the relative path, joined with "/".
    QCOMPARE(stored(QStringLiteral("12345")).imagePath(),
             m_dir.path() + QStringLiteral("/AI_Pantrova/favorite_food_scanning_images/12345.webp"));
    QCOMPARE(readAll(imagesFolder() + QStringLiteral("/12345.webp")), QByteArray("picture"));
    // Only the last suffix counts and its case is kept: "a.b.HEIC" with id 9 gives "9.HEIC". The
    // result is relative to the documents folder.
    QCOMPARE(FavoriteFoodScanningViewmodelImpl::_getFileNewPath(picked(QStringLiteral("9"), QStringLiteral("a.b.HEIC"))),
             QStringLiteral("AI_Pantrova/favorite_food_scanning_images/9.HEIC"));
  }

  void savingTwiceLeavesOneOfEach() {
    const auto record = picked(QStringLiteral("77"), QStringLiteral("meal.png"), "first");
    await(m_viewModel.saveToFavoirte(record));
    // The record still names the picked file, so changing that file between the saves shows
    // whether the second save replaces the existing copy or keeps it.
    writeAll(record.imagePath(), "second");
    await(m_viewModel.saveToFavoirte(record));
    QCOMPARE(copies(), QStringList{QStringLiteral("77.png")});
    QCOMPARE(readAll(imagesFolder() + QStringLiteral("/77.png")), QByteArray("second"));
    QCOMPARE(m_box->length(), 1);
  }

  void unreadablePictureStoresNothing() {
    auto record = picked(QStringLiteral("5"), QStringLiteral("meal.png"));
    QFile::remove(record.imagePath());
    // The exception type tells the halves apart: a picture that can't be copied gives
    // LocalStorageException, a record problem LocalDataException. The empty box shows that a
    // failed copy leaves no record behind.
    QVERIFY_THROWS_EXCEPTION(LocalStorageException, await(m_viewModel.saveToFavoirte(record)));
    QCOMPARE(m_box->length(), 0);
    QVERIFY(copies().isEmpty());
  }

  void deletingAnUnknownIdTouchesNoFile() {
    await(m_viewModel.saveToFavoirte(picked(QStringLiteral("1"), QStringLiteral("meal.png"))));
    QVERIFY_THROWS_EXCEPTION(LocalDataException, await(m_viewModel.deleteFavorite(QStringLiteral("2"))));
    QCOMPARE(copies(), QStringList{QStringLiteral("1.png")});
    QCOMPARE(m_box->length(), 1);
  }

  // The stored path decides nothing on its own: the record always goes, but only a file
  // that really lies among the copies is deleted with it.
  void deleteRemovesOnlyOurOwnCopy_data() {
    QTest::addColumn<QString>("named");  // the record's picture, relative to the scratch folder
    QTest::addColumn<QString>("target"); // the file written there, if any
    QTest::addColumn<bool>("link");      // whether `named` is a symbolic link to it
    QTest::addColumn<bool>("removed");
    const QString copies = QStringLiteral("AI_Pantrova/favorite_food_scanning_images/");
    const QString secret = QStringLiteral("picked/secret.png");
    QTest::newRow("our own copy") << copies + "41.png" << copies + "41.png" << false << true;
    QTest::newRow("a file outside the folder") << secret << secret << false << false;
    QTest::newRow("a link among the copies to a file outside") << copies + "42.png" << secret << true << false;
    // From the images folder, "../../" leads back to the scratch folder, so this names
    // picked/secret.png although its text begins with the folder of copies.
    QTest::newRow("a path that climbs out with ..") << copies + "../../" + secret << secret << false << false;
    // Comparing path text without a separator after the folder name would take this sibling for
    // the images folder.
    const QString sibling = QStringLiteral("AI_Pantrova/favorite_food_scanning_images-evil/x.png");
    QTest::newRow("a sibling folder with the same start") << sibling << sibling << false << false;
    // With no target nothing is written: the delete must still succeed and take the record, and
    // "removed" is not looked at.
    QTest::newRow("a copy already gone") << copies + "43.png" << QString() << false << false;
  }

  void deleteRemovesOnlyOurOwnCopy() {
    QFETCH(QString, named);
    QFETCH(QString, target);
    QFETCH(bool, link);
    QFETCH(bool, removed);
    // Nothing is saved through the view model here, so the folder init() removed has to be made by
    // hand; the link and the ".." path both need it.
    QVERIFY(QDir().mkpath(imagesFolder()));
    const QString path = m_dir.filePath(named);
    if (!target.isEmpty()) {
      const QString targetPath = m_dir.filePath(target);
      QVERIFY(QDir().mkpath(QFileInfo(targetPath).absolutePath()));
      QVERIFY(writeAll(targetPath, "keep me"));
      if (link)
        QVERIFY(QFile::link(targetPath, path));
    }
    // Put into the box directly, since a save would replace the path under test with that of a
    // fresh copy. The id 40 matches none of the file names, so the file can only be found by its
    // stored path.
    const FoodScanningResultModel record(QStringLiteral("40"), DateTimeMicros::fromMicrosecondsSinceEpoch(1714571112123456),
                                         path, QStringLiteral("overview"), emptyQuestionsResults());
    await(m_box->put(record.id(), QVariant::fromValue(record.toJson())));

    await(m_viewModel.deleteFavorite(QStringLiteral("40")));

    QVERIFY(!m_box->containsKey(QStringLiteral("40")));
    if (!target.isEmpty())
      QCOMPARE(QFileInfo::exists(m_dir.filePath(target)), !removed);
  }

  void deleteRemovesRecordAndCopy() {
    await(m_viewModel.saveToFavoirte(picked(QStringLiteral("4"), QStringLiteral("meal.png"))));
    await(m_viewModel.deleteFavorite(QStringLiteral("4")));
    QCOMPARE(m_box->length(), 0);
    QVERIFY(copies().isEmpty());
    // The picked picture is never the one deleted.
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("picked/meal.png"))));
  }

  void updateTouchesNoFile() {
    await(m_viewModel.saveToFavoirte(picked(QStringLiteral("8"), QStringLiteral("meal.png"))));
    // Loaded from the box, so its image path is the copy's, and the removal below takes away the
    // copy, not the picked picture.
    const FoodScanningResultModel loaded = stored(QStringLiteral("8"));
    (*loaded.questionsResults())[0] = QStringLiteral("Healthy.");
    QFile::remove(loaded.imagePath());
    await(m_viewModel.updateFavoirte(loaded));
    QVERIFY(copies().isEmpty());
    QCOMPARE(stored(QStringLiteral("8")).questionsResults()->at(0), std::optional<QString>(QStringLiteral("Healthy.")));
    QCOMPARE(stored(QStringLiteral("8")).imagePath(), loaded.imagePath());
  }

  void allFavouritesInKeyOrder() {
    QCOMPARE(await(m_viewModel.getAllFavorite()).size(), 0);
    // Neither the order of insertion nor numeric order (20, 300, 1000) matches the expected
    // result, so the check can't pass by chance.
    for (const char *id : {"300", "1000", "20"})
      await(m_viewModel.saveToFavoirte(picked(QString::fromLatin1(id), QStringLiteral("meal.png"))));
    QStringList ids;
    for (const FoodScanningResultModel &record : await(m_viewModel.getAllFavorite()))
      ids << record.id();
    // Text keys in code-unit order.
    QCOMPARE(ids, (QStringList{"1000", "20", "300"}));
  }

  void oneBadValueFailsTheWholeList() {
    await(m_viewModel.saveToFavoirte(picked(QStringLiteral("1"), QStringLiteral("meal.png"))));
    storage::ValueMap bad = m_box->get(QStringLiteral("1")).value<storage::ValueMap>();
    // Drops the record's last field. The damaged map goes under a second key, so a sound record
    // lies beside it; the list still fails as a whole, and the failed read removes neither.
    bad.entries.removeLast();
    await(m_box->put(QStringLiteral("2"), QVariant::fromValue(bad)));
    QVERIFY_THROWS_EXCEPTION(LocalDataException, await(m_viewModel.getAllFavorite()));
    QCOMPARE(m_box->length(), 2);
  }

  // What is written reads back the same from the file, microseconds included.
  void recordSurvivesReopening() {
    auto record = picked(QStringLiteral("6"), QStringLiteral("meal.png"));
    (*record.questionsResults())[2] = QStringLiteral("No gluten.");
    await(m_viewModel.saveToFavoirte(record));
    // Closing first makes the values below come from the file and not from the open box's memory.
    await(m_box->close());
    m_box = openFavoritesBox(m_dir.path());
    const FoodScanningResultModel back = stored(QStringLiteral("6"));
    QCOMPARE(back.dateTime(), record.dateTime());
    QCOMPARE(*back.questionsResults(), *record.questionsResults());
    QCOMPARE(back.resultOverview(), QStringLiteral("overview"));
  }

  // The box is due a compaction that keeps failing (a disk that refuses the rename). Saves
  // still succeed, each trying the compaction again after its record is stored: the scan
  // is saved with its picture copy, and saving it again leaves one of each. (Runs last: it
  // reopens the box on another file system, so it uses a view model of its own.)
  void saveStandsWhenTheCompactionAfterItFails() {
    auto fs = std::make_shared<storage::testing::FaultyFileSystem>();
    // The file system is exchanged while the box is closed, so the reopened box works on the
    // faulty one.
    await(m_box->close());
    sl.holder<storage::BoxStore>()->setFileSystem(fs);
    m_box = openFavoritesBox(m_dir.path());
    // Clears dead entries left by earlier slots, so the count below starts from zero.
    await(m_box->compact());
    FavoriteFoodScanningViewmodelImpl viewModel{std::make_shared<FavoriteFoodScanningHiveImpl>(),
                                                std::make_shared<FavoriteFoodScanningLocalStorageImpl>()};
    // The first put adds the key and the other 60 each leave a replaced entry. The put after
    // failRename is set makes it 61, and that one is expected to warn.
    for (int i = 0; i < 61; ++i)
      await(m_box->put(QStringLiteral("filler"), QVariant::fromValue(storage::ValueMap())));
    fs->failRename = true;
    const QRegularExpression failure(QStringLiteral("^Could not compact box \"favorite_food_scanning_results\""));
    // ignoreMessage() swallows one matching warning and fails the test if none comes, so each such
    // line demands one failed attempt. Waiting for compacted() keeps that attempt within its own
    // step.
    QTest::ignoreMessage(QtWarningMsg, failure);
    await(m_box->put(QStringLiteral("filler"), QVariant::fromValue(storage::ValueMap())));
    await(m_box->compacted());

    const auto record = picked(QStringLiteral("55"), QStringLiteral("meal.jpg"));
    QTest::ignoreMessage(QtWarningMsg, failure);
    await(viewModel.saveToFavoirte(record));
    await(m_box->compacted());
    QCOMPARE(stored(QStringLiteral("55")).id(), QStringLiteral("55"));
    QCOMPARE(copies(), QStringList{QStringLiteral("55.jpg")});

    QTest::ignoreMessage(QtWarningMsg, failure);
    await(viewModel.saveToFavoirte(record));
    await(m_box->compacted());
    QCOMPARE(copies(), QStringList{QStringLiteral("55.jpg")});
    QCOMPARE(m_box->keys(), (QList<storage::BoxKey>{QStringLiteral("55"), QStringLiteral("filler")}));
    // No attempt got through, so the replaced entries are still there: 61 of "filler" and one of
    // "55".
    QVERIFY(m_box->deletedEntries() > 60);

    await(m_box->close());
    sl.holder<storage::BoxStore>()->setFileSystem(nullptr);
    m_box = openFavoritesBox(m_dir.path());
    // No put comes between reopening and this check, so the overdue compaction is done without a
    // new write, and the scan's record outlives it.
    await(m_box->compacted());
    QCOMPARE(m_box->deletedEntries(), 0);
    QCOMPARE(stored(QStringLiteral("55")).id(), QStringLiteral("55"));
  }
};

// A QCoreApplication is enough, as no widget or window is used. The .moc include has to follow the
// class because its Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestFavoriteFoodScanningStorage)
#include "tst_favorite_food_scanning_storage.moc"
