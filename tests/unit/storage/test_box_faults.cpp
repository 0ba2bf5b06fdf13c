// Writes that the disk refuses: the box keeps its previous values, the caller gets the
// error, and the file is left without garbage for the next write.

#include "box_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

const auto i64 = [](qint64 v) { return QVariant::fromValue(v); };

} // namespace

class BoxFaultTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void failedWriteRollsBack_data() {
    QTest::addColumn<int>("bytesWritten"); // how much of the failed write reached the file
    QTest::addColumn<bool>("truncateFails");
    QTest::newRow("nothing written") << 0 << false;
    QTest::newRow("part of the first frame") << 5 << false;
    QTest::newRow("first frame whole, second torn") << 25 << false;
    QTest::newRow("part written, truncation fails too") << 25 << true;
  }
  void failedWriteRollsBack() {
    QFETCH(int, bytesWritten);
    QFETCH(bool, truncateFails);
    TempStore t;
    auto fs = std::make_shared<FaultyFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("faults"));
    blockingWait(box->putAll({{"a", 1}, {"b", 2}, {7u, 3}}));
    const QByteArray before = t.readFile();

    fs->writeBudget = bytesWritten;
    fs->failTruncate = truncateFails;
    QString error;
    try {
      blockingWait(box->putAll({{"a", 99}, {"c", 4}, {9u, 5}}));
    } catch (const BoxError &e) {
      error = e.message();
    }
    QCOMPARE(error, QStringLiteral("Could not write: No space left on device"));
    QCOMPARE(box->get("a"), i64(1));
    QVERIFY(!box->containsKey("c"));
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(box->highestIntKey(), qint64(7));
    if (!truncateFails)
      QCOMPARE(t.readFile(), before);

    // A failed deletion leaves the key in place.
    fs->writeBudget = 0;
    QVERIFY_THROWS_EXCEPTION(BoxError, blockingWait(box->deleteKey("b")));
    QCOMPARE(box->get("b"), i64(2));

    fs->writeBudget = -1;
    fs->failTruncate = false;
    blockingWait(box->put("d", 4));
    const QByteArray after = t.readFile();
    QCOMPARE(after.left(before.size()), before);
    QCOMPARE(after.size(), before.size() + frame(stringKey("d"), QByteArray(1, 1) + f64le(4)).size());
    blockingWait(box->close());
    // No "Recovering corrupted box." here: the file holds only good frames.
    auto reopened = t.open(QStringLiteral("faults"));
    QCOMPARE(reopened->keys(), (QList<BoxKey>{7u, "a", "b", "d"}));
    QCOMPARE(reopened->get("d"), i64(4));
  }

  // A compaction fails after the write that started it has succeeded: the write stands, the
  // box file and the index stay as they were, the copy goes, the failure is logged, and the
  // next write tries again.
  void failedCompactionLeavesTheBoxFileAlone_data() {
    QTest::addColumn<bool>("renameFails"); // otherwise writing the copy fails
    QTest::newRow("disk full while copying") << false;
    QTest::newRow("rename fails") << true;
  }
  void failedCompactionLeavesTheBoxFileAlone() {
    QFETCH(bool, renameFails);
    TempStore t;
    auto fs = std::make_shared<FaultyFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("cf"));
    blockingWait(box->put("other", true));
    for (int i = 0; i < 61; ++i)
      blockingWait(box->put("k", i));
    const QByteArray before = t.readFile();

    fs->failWritesTo = QLatin1String(compactionFileExtension);
    fs->writeBudget = renameFails ? -1 : 10;
    fs->failRename = renameFails;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not compact box \"cf\": ")));
    // The 62nd write starts a compaction, which fails; the write itself succeeded.
    blockingWait(box->put("k", 61));
    blockingWait(box->compacted());
    QCOMPARE(box->get("k"), i64(61));
    QCOMPARE(box->deletedEntries(), 61);
    const QByteArray afterFailure = t.readFile();
    QCOMPARE(afterFailure.left(before.size()), before);
    QCOMPARE(afterFailure.size(), before.size() + frame(stringKey("k"), QByteArray(1, 1) + f64le(61)).size());
    QCOMPARE(box->fileLength(), afterFailure.size());
    QVERIFY(!QFile::exists(t.copyPath(QStringLiteral("cf"))));

    fs->writeBudget = -1;
    fs->failRename = false;
    blockingWait(box->put("k", 62)); // compacts now
    blockingWait(box->compacted());
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(t.readFile(), frame(stringKey("other"), QByteArray(1, 3) + QByteArray(1, 1)) +
                               frame(stringKey("k"), QByteArray(1, 1) + f64le(62)));
    QCOMPARE(t.reread(QStringLiteral("cf")),
             (QList<QPair<QString, QVariant>>{{QStringLiteral("k"), i64(62)}, {QStringLiteral("other"), true}}));
  }

  // An explicit compaction (the inspector's) reports its failure to its caller.
  void failedExplicitCompactionReachesTheCaller() {
    TempStore t;
    auto fs = std::make_shared<FaultyFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("ec"));
    blockingWait(box->put("k", 1));
    blockingWait(box->put("k", 2));
    fs->failRename = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not compact box \"ec\": ")));
    QVERIFY_THROWS_EXCEPTION(BoxError, blockingWait(box->compact()));
    QCOMPARE(box->deletedEntries(), 1);
    QVERIFY(!QFile::exists(t.copyPath(QStringLiteral("ec"))));
    fs->failRename = false;
    blockingWait(box->compact());
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(t.readFile(), frame(stringKey("k"), QByteArray(1, 1) + f64le(2)));
  }

  // A compaction that failed is tried again when the box next opens, before any write.
  void failedCompactionIsRetriedAtOpening() {
    TempStore t;
    auto fs = std::make_shared<FaultyFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("ro"));
    fs->failRename = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not compact box \"ro\": ")));
    for (int i = 0; i < 62; ++i)
      blockingWait(box->put("k", i));
    blockingWait(box->close());
    QCOMPARE(t.readFile().size(), 62 * frame(stringKey("k"), QByteArray(1, 1) + f64le(0)).size());

    fs->failRename = false;
    box = t.open(QStringLiteral("ro"));
    blockingWait(box->compacted());
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(t.readFile(), frame(stringKey("k"), QByteArray(1, 1) + f64le(61)));
  }
};

QTEST_GUILESS_MAIN(BoxFaultTest)
#include "test_box_faults.moc"
