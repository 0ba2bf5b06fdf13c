// Two processes: the lock that keeps a second one out, and a writer killed at random
// moments (also in the middle of compactions) that must lose nothing it had finished.

#include "box_test_support.h"
#include "crash_sequence.h"

#include <QElapsedTimer>
#include <QThread>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <map>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

class BoxProcessTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void secondProcessFailsAtTheLock() {
    TempStore t;
    auto box = t.open(QStringLiteral("shared"));
    blockingWait(box->put("parent", 1));

    QProcess child;
    child.start(QStringLiteral(BOX_TEST_CHILD), {QStringLiteral("try-open"), t.dir.path(), QStringLiteral("Shared")});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 3);
    QVERIFY(child.readAllStandardOutput().contains("locked"));

    // The first process is unaffected.
    blockingWait(box->put("parent", 2));
    QCOMPARE(box->get("parent"), QVariant::fromValue(qint64(2)));
    QVERIFY(QFile::exists(t.lockPath(QStringLiteral("shared"))));

    blockingWait(box->close());
    child.start(QStringLiteral(BOX_TEST_CHILD), {QStringLiteral("try-open"), t.dir.path(), QStringLiteral("shared")});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    const auto content = t.reread(QStringLiteral("shared"));
    QCOMPARE(content.size(), 2);
    QCOMPARE(content.value(0).first, QStringLiteral("child"));
  }

  // Half the kills come at a random operation count, half the moment a compaction copy
  // appears, so both the append path and the compaction path are cut short many times.
  void killedWriterLosesNothingFinished() {
    constexpr int kills = 240;
    TempStore t;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator rng(seed);
    const CrashSequence sequence(seed);
    std::map<QString, QVariant> expected;
    qint64 next = 0; // operations [0, next) are in the box
    int killedDuringCompaction = 0;

    for (int round = 0; round < kills; ++round) {
      QProcess child;
      child.start(QStringLiteral(BOX_TEST_CHILD),
                  {QStringLiteral("crash-loop"), t.dir.path(), QString::number(seed), QString::number(next)});
      QVERIFY(child.waitForStarted(20000));
      QByteArray output;
      QElapsedTimer timer;
      timer.start();
      if (round % 2 == 0) {
        const int wanted = int(rng.bounded(1, 200));
        while (output.count('\n') < wanted && timer.elapsed() < 20000) {
          child.waitForReadyRead(100);
          output += child.readAllStandardOutput();
        }
        // A little further, to land anywhere inside an operation.
        QElapsedTimer spin;
        spin.start();
        const qint64 extraNs = rng.bounded(200000);
        while (spin.nsecsElapsed() < extraNs) {
        }
      } else {
        while (!QFile::exists(t.copyPath(QStringLiteral("crash"))) && timer.elapsed() < 20000)
          QThread::usleep(50);
      }
      if (round == 0) {
        // While the child runs, this process is the second one.
        QVERIFY_THROWS_EXCEPTION(BoxError, t.open(QStringLiteral("crash")));
      }
      child.kill();
      QVERIFY(child.waitForFinished(20000));
      QCOMPARE(child.exitStatus(), QProcess::CrashExit);
      output += child.readAllStandardOutput();
      if (QFile::exists(t.copyPath(QStringLiteral("crash"))))
        ++killedDuringCompaction;

      qint64 completed = next;
      for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("done "))
          completed = line.mid(5).toLongLong() + 1;

      // The box holds every completed operation, and perhaps the one that was running.
      std::map<QString, QVariant> actual;
      {
        BoxStore store;
        store.setHomeDirectory(t.dir.path());
        auto box = blockingWait(store.openBox(QStringLiteral("crash")));
        for (const BoxKey &key : box->keys())
          actual[key.toString()] = box->get(key);
        blockingWait(box->close());
      }
      sequence.apply(expected, next, completed);
      next = completed;
      if (actual != expected) {
        std::map<QString, QVariant> withRunning = expected;
        sequence.apply(withRunning, next, next + 1);
        QVERIFY2(actual == withRunning, qPrintable(QStringLiteral("round %1: content is no prefix of %2 operations")
                                                       .arg(round)
                                                       .arg(completed)));
        expected = std::move(withRunning);
        ++next;
      }
    }
    qInfo("%d kills, %d during a compaction, %lld operations", kills, killedDuringCompaction, next);
    QVERIFY(killedDuringCompaction >= kills / 8);
  }
};

QTEST_GUILESS_MAIN(BoxProcessTest)
#include "test_box_processes.moc"
