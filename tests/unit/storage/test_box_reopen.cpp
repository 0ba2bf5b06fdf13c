// A box closed and opened again in the same process reads back what was written, whatever
// its file holds by then: replaced values, deletions, a compaction. Opening keeps strings,
// lists and maps encoded in the file's image; the image must outlive the scan even when a
// later frame replaces or deletes every value still encoded in it. Also built with
// AddressSanitizer, which sees a read of a freed image at once.

#include "box_test_support.h"

#include "storage/box_value.h"

#include <QTest>

#include <vector>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

// About the size of a stored food scan: a map with strings of some KB, Arabic among them.
QVariant scanLike(int n, const QString &answer = {}) {
  ValueMap map;
  map.entries.append({QStringLiteral("id"), QStringLiteral("scan-%1").arg(n)});
  map.entries.append({QStringLiteral("title"), QStringLiteral("عصير برتقال طازج %1").arg(n)});
  map.entries.append({QStringLiteral("overview"), QStringLiteral("Fresh orange juice, no sugar added. ").repeated(60 + n)});
  map.entries.append({QStringLiteral("arabic"), QStringLiteral("يحتوي على فيتامين ج والبوتاسيوم. ").repeated(80)});
  map.entries.append({QStringLiteral("answers"), QVariantList{answer.isEmpty() ? QVariant() : QVariant(answer)}});
  return QVariant::fromValue(map);
}

QString scanKey(int n) { return QStringLiteral("scan-%1").arg(n); }

} // namespace

class TestBoxReopen : public QObject {
  Q_OBJECT

private slots:
  // Four scans are written and read back once (so they stay encoded in the image), then
  // changed by the steps, then the box is closed and opened again and compared.
  //   r: one scan replaced by a longer one     c: compaction
  //   R: one scan replaced 70 times (the box compacts on its own)
  //   d: one scan deleted     X: all deleted     D: all but the last deleted
  //   N: every scan replaced by a number        p: a new scan added
  void reopenReadsBackWhatWasWritten_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("awaitWrites");
    QTest::newRow("replace") << QStringLiteral("r") << true;
    QTest::newRow("replace, writes not awaited before closing") << QStringLiteral("r") << false;
    QTest::newRow("replace, compact") << QStringLiteral("rc") << true;
    QTest::newRow("replace until it compacts") << QStringLiteral("R") << true;
    QTest::newRow("delete one") << QStringLiteral("d") << true;
    QTest::newRow("delete all but one") << QStringLiteral("D") << true;
    QTest::newRow("delete all, add one") << QStringLiteral("Xp") << true;
    QTest::newRow("delete all, add one, writes not awaited") << QStringLiteral("Xp") << false;
    QTest::newRow("delete all, add one, compact") << QStringLiteral("Xpc") << true;
    QTest::newRow("numbers for all, add one") << QStringLiteral("Np") << true;
  }

  void reopenReadsBackWhatWasWritten() {
    QFETCH(QString, steps);
    QFETCH(bool, awaitWrites);
    TempStore t;
    const QString name = QStringLiteral("favorite_food_scanning_results");
    QMap<QString, QVariant> expected;
    auto box = t.open(name);
    for (int i = 0; i < 4; ++i) {
      expected[scanKey(i)] = scanLike(i);
      blockingWait(box->put(scanKey(i), scanLike(i)));
    }
    blockingWait(t.store.closeAll());
    box = t.open(name);

    std::vector<QCoro::Task<void>> pending;
    const auto write = [&](QCoro::Task<void> task) {
      if (awaitWrites)
        blockingWait(std::move(task));
      else
        pending.push_back(std::move(task));
    };
    const auto put = [&](const QString &key, const QVariant &value) {
      expected[key] = value;
      write(box->put(key, value));
    };
    const auto remove = [&](const QString &key) {
      expected.remove(key);
      write(box->deleteKey(key));
    };
    for (QChar step : steps) {
      switch (step.unicode()) {
      case 'r':
        put(scanKey(1), scanLike(1, QStringLiteral("نعم، باعتدال. ").repeated(100)));
        break;
      case 'R':
        for (int i = 0; i < 70; ++i)
          put(scanKey(1), scanLike(1, QStringLiteral("إجابة %1").arg(i)));
        break;
      case 'c':
        blockingWait(box->compact());
        break;
      case 'd':
        remove(scanKey(2));
        break;
      case 'X':
      case 'D':
        for (int i = 0; i < (step == u'X' ? 4 : 3); ++i)
          remove(scanKey(i));
        break;
      case 'N':
        for (int i = 0; i < 4; ++i)
          put(scanKey(i), QVariant(qint64(i)));
        break;
      case 'p':
        put(scanKey(9), scanLike(9));
        break;
      default:
        QFAIL("unknown step");
      }
    }
    box.reset();
    blockingWait(t.store.closeAll());
    for (auto &task : pending)
      blockingWait(std::move(task));

    box = t.open(name);
    QCOMPARE(box->length(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      QVariant got;
      try {
        got = box->get(it.key());
      } catch (const BoxError &e) {
        QFAIL(qPrintable(it.key() + QStringLiteral(": ") + QString::fromUtf8(e.what())));
      }
      QVERIFY2(got == it.value(), qPrintable(it.key()));
    }
  }
};

QTEST_GUILESS_MAIN(TestBoxReopen)
#include "test_box_reopen.moc"
