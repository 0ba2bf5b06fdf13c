// A power cut at every step of a compaction, with every number of the journal's pending
// name changes committed: the box comes back as it was after some write no older than the
// last write-back to the disk (never older, never a mix, never empty), and once the
// compaction has finished, with every write it had copied. Writes go on while it runs in
// the background: into the old file (appended to the copy before it replaces the file) or,
// in its last step, waiting for the new one.

#include "power_cut_file_system.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QStandardPaths>
#include <QTest>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

using Content = QMap<QString, QString>;

const QString kHome = QStringLiteral("/disk");
const QString kBox = QStringLiteral("cut");
constexpr int kKeys = 20;
constexpr int kWrittenBack = 70; // writes on the disk before the compaction starts
constexpr int kCompacting = 81;  // the 81st write makes 61 frames obsolete and compacts
constexpr int kWrites = 85;      // the ones after it come while the compaction runs

// Write n: key n mod 20, a 4 KB value that names the write (so the copy takes several
// buffers and a mixed state could not pass for a real one).
QPair<QString, QString> write(int n) {
  return {QStringLiteral("k%1").arg(n % kKeys), QStringLiteral("write %1 ").arg(n).leftJustified(4096, QLatin1Char('.'))};
}

Content contentAfter(int writes) {
  Content content;
  for (int n = 0; n < writes; ++n)
    content.insert(write(n).first, write(n).second);
  return content;
}

Content read(const std::shared_ptr<FileSystem> &disk) {
  BoxStore store;
  store.setFileSystem(disk);
  store.setHomeDirectory(kHome);
  // Only reading: a compaction at opening would just slow the test down.
  store.setCompactsOnOpening(false);
  auto box = blockingWait(store.openBox(kBox));
  Content content;
  for (const BoxKey &key : box->keys())
    content.insert(key.display(), box->get(key).toString());
  blockingWait(box->close());
  return content;
}

struct Run {
  std::shared_ptr<PowerCutFileSystem> disk = std::make_shared<PowerCutFileSystem>();
  int compactionStart = 0; // disk changes before the write that compacts
  bool compacted = false;
};

// The writes, with the power cut at change `cutAt` of the disk (-1: none).
Run runWrites(int cutAt) {
  Run run;
  BoxStore store;
  store.setFileSystem(run.disk);
  store.setHomeDirectory(kHome);
  auto box = blockingWait(store.openBox(kBox));
  for (int n = 0; n < kWrites; ++n) {
    if (n == kWrittenBack)
      run.disk->writeBack();
    if (n == kCompacting - 1) {
      run.compactionStart = run.disk->changes;
      run.disk->cutAt = cutAt;
    }
    try {
      blockingWait(box->put(write(n).first, write(n).second));
    } catch (const BoxError &) {
      if (!run.disk->isCut())
        throw;
      break;
    }
  }
  blockingWait(box->compacted());
  // Only the writes since the compaction began are obsolete in its result.
  run.compacted = !run.disk->isCut() && box->deletedEntries() <= kWrites - kCompacting;
  return run;
}

} // namespace

class BoxPowerCutTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void everyStepOfACompaction() {
    const Run whole = runWrites(-1);
    QVERIFY(whole.compacted);
    const int steps = whole.disk->changes - whole.compactionStart;
    QVERIFY2(steps > 5, "the compaction should take several steps");

    QList<Content> possible;
    for (int writes = kWrittenBack; writes <= kWrites; ++writes)
      possible.append(contentAfter(writes));

    int cases = 0;
    for (int cut = whole.compactionStart; cut <= whole.disk->changes; ++cut) {
      const Run run = runWrites(cut == whole.disk->changes ? -1 : cut);
      for (int committed = 0; committed <= run.disk->pendingNameChanges(); ++committed) {
        const QString where = QStringLiteral("power cut at step %1 of %2, %3 name changes committed")
                                  .arg(cut - whole.compactionStart)
                                  .arg(steps)
                                  .arg(committed);
        const Content content = read(run.disk->afterPowerCut(committed));
        QVERIFY2(possible.contains(content), qPrintable(where + QStringLiteral(": %1 keys, not a state the box "
                                                                                 "was in since the write-back")
                                                                      .arg(content.size())));
        // Once the compaction is through, its copy holds every write up to the one that
        // started it, and those after it that it caught up with. (Writes that waited for
        // the new file are appended after the copy's sync, so the cut may take them, as it
        // may any write not yet written back.)
        if (run.compacted)
          QVERIFY2(possible.indexOf(content) >= kCompacting - kWrittenBack, qPrintable(where));
        ++cases;
      }
    }
    QVERIFY(cases > steps);
  }
};

QTEST_GUILESS_MAIN(BoxPowerCutTest)
#include "test_box_power_cut.moc"
