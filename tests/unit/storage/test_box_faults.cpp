// Writes that the disk refuses: the box keeps its previous values, the caller gets the
// error, and the file is left without garbage for the next write.

#include "box_test_support.h"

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
    for (int i = 0; i < 61; ++i)
      blockingWait(box->put("k", i));
    const QByteArray before = t.readFile();

    fs->failWritesTo = QLatin1String(compactionFileExtension);
    fs->writeBudget = renameFails ? -1 : 10;
    fs->failRename = renameFails;
    // The 62nd write succeeds; the compaction it starts fails, and its writer hears of it.
    QVERIFY_THROWS_EXCEPTION(BoxError, blockingWait(box->put("k", 61)));
    QCOMPARE(box->get("k"), i64(61));
    QCOMPARE(t.readFile().left(before.size()), before);

    fs->writeBudget = -1;
    fs->failRename = false;
    blockingWait(box->put("k", 62)); // compacts now
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(t.readFile(), frame(stringKey("k"), QByteArray(1, 1) + f64le(62)));
    QCOMPARE(t.reread(QStringLiteral("cf")).value(0).second, i64(62));
  }
};

QTEST_GUILESS_MAIN(BoxFaultTest)
#include "test_box_faults.moc"
