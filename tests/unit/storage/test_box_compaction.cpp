// Compaction in the background: its disk waits happen off the writing thread, writes go on
// during every stage of it and are all kept, and closing a box or its store while one runs
// neither loses data nor leaves a copy or a worker behind.

#include "box_test_support.h"

#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace pantrova::storage;
using namespace pantrova::storage::testing;

namespace {

const auto i64 = [](qint64 v) { return QVariant::fromValue(v); };

// The real file system, noting which threads sync or rename, and able to hold the
// compaction copy's writes or its sync until the test lets them go: the compaction then
// stays in its copying step, or in its last one (where it replaces the box file), for as
// long as the test needs.
class GatedFileSystem : public FileSystem {
public:
  enum Gate { CopyWrite, CopySync };

  void closeGate(Gate gate) {
    std::lock_guard lock(m_mutex);
    m_closed[gate] = true;
  }
  void openGate(Gate gate) {
    {
      std::lock_guard lock(m_mutex);
      m_closed[gate] = false;
    }
    m_changed.notify_all();
  }
  bool waitingAt(Gate gate) const { return m_waiting[gate]; }
  // Threads that synced a file or a folder, or renamed.
  std::set<Qt::HANDLE> diskThreads() {
    std::lock_guard lock(m_mutex);
    return m_diskThreads;
  }

  std::unique_ptr<File> open(const QString &path, OpenMode mode) override {
    return std::make_unique<GatedFile>(*this, path.endsWith(QLatin1String(compactionFileExtension)),
                                       m_real->open(path, mode));
  }
  bool exists(const QString &path) override { return m_real->exists(path); }
  void rename(const QString &from, const QString &to) override {
    noteThread();
    m_real->rename(from, to);
  }
  void remove(const QString &path) override { m_real->remove(path); }
  void makePath(const QString &directory) override { m_real->makePath(directory); }
  void syncDirectory(const QString &directory) override {
    noteThread();
    m_real->syncDirectory(directory);
  }

private:
  class GatedFile : public File {
  public:
    GatedFile(GatedFileSystem &fs, bool isCopy, std::unique_ptr<File> real)
        : m_fs(fs), m_isCopy(isCopy), m_real(std::move(real)) {}
    qint64 size() override { return m_real->size(); }
    qint64 read(qint64 offset, char *data, qint64 maxSize) override { return m_real->read(offset, data, maxSize); }
    void write(qint64 offset, const char *data, qint64 size) override {
      if (m_isCopy)
        m_fs.pass(CopyWrite);
      m_real->write(offset, data, size);
    }
    void truncate(qint64 size) override { m_real->truncate(size); }
    bool tryLock() override { return m_real->tryLock(); }
    void sync() override {
      m_fs.noteThread();
      if (m_isCopy)
        m_fs.pass(CopySync);
      m_real->sync();
    }

  private:
    GatedFileSystem &m_fs;
    bool m_isCopy;
    std::unique_ptr<File> m_real;
  };

  void noteThread() {
    std::lock_guard lock(m_mutex);
    m_diskThreads.insert(QThread::currentThreadId());
  }
  void pass(Gate gate) {
    std::unique_lock lock(m_mutex);
    m_waiting[gate] = true;
    m_changed.wait(lock, [&] { return !m_closed[gate]; });
    m_waiting[gate] = false;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_closed[2] = {false, false};
  std::atomic<bool> m_waiting[2] = {false, false};
  std::set<Qt::HANDLE> m_diskThreads;
  std::shared_ptr<FileSystem> m_real = FileSystem::native();
};

// Writes that make the 61 obsolete frames after which the next replacement compacts.
void fillToTheThreshold(Box &box) {
  blockingWait(box.put("kept", QStringLiteral("from before")));
  for (int i = 0; i < 61; ++i)
    blockingWait(box.put("k", i));
}

} // namespace

class BoxCompactionTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void diskWaitsLeaveTheWritingThread() {
    TempStore t;
    auto fs = std::make_shared<GatedFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("thread"));
    fillToTheThreshold(*box);
    fs->closeGate(GatedFileSystem::CopySync);
    // Returns although the compaction it starts cannot finish yet.
    blockingWait(box->put("k", 61));
    QVERIFY(box->isCompacting());
    QCOMPARE(box->get("k"), i64(61));
    QTRY_VERIFY(fs->waitingAt(GatedFileSystem::CopySync));
    fs->openGate(GatedFileSystem::CopySync);
    blockingWait(box->compacted());
    QCOMPARE(box->deletedEntries(), 0);
    const std::set<Qt::HANDLE> threads = fs->diskThreads();
    QVERIFY(!threads.empty());
    QVERIFY(!threads.count(QThread::currentThreadId()));
  }

  // Writes while the worker copies (into the old file, then appended to the copy), and
  // while the copy replaces the box file (visible at once, written once the new file is in
  // place, in order): all of them are in the box after it, and in the file.
  void writesDuringACompactionAreKept() {
    TempStore t;
    auto fs = std::make_shared<GatedFileSystem>();
    t.store.setFileSystem(fs);
    auto box = t.open(QStringLiteral("during"));
    fillToTheThreshold(*box);
    fs->closeGate(GatedFileSystem::CopyWrite);
    fs->closeGate(GatedFileSystem::CopySync);
    blockingWait(box->put("k", 61));
    QTRY_VERIFY(fs->waitingAt(GatedFileSystem::CopyWrite));
    blockingWait(box->putAll({{"copying", 1}, {"k", 62}, {7u, 2}}));
    blockingWait(box->deleteKey("kept"));
    fs->openGate(GatedFileSystem::CopyWrite);
    QTRY_VERIFY(fs->waitingAt(GatedFileSystem::CopySync));
    const QByteArray oldFile = t.readFile();

    auto first = box->putAll({{"finishing", 3}, {"k", 63}});
    auto second = box->deleteKey("copying");
    auto third = box->put("k", 64);
    QVERIFY(!first.isReady() && !second.isReady() && !third.isReady());
    QCOMPARE(box->get("k"), i64(64));
    QCOMPARE(box->get("finishing"), i64(3));
    QVERIFY(!box->containsKey("copying"));
    // Nothing reached the file that is about to be replaced.
    QCOMPARE(t.readFile(), oldFile);

    fs->openGate(GatedFileSystem::CopySync);
    blockingWait(std::move(first));
    blockingWait(std::move(second));
    blockingWait(std::move(third));
    blockingWait(box->compacted());
    QVERIFY(!QFile::exists(t.copyPath(QStringLiteral("during"))));
    QCOMPARE(box->fileLength(), t.readFile().size());
    QVERIFY(t.readFile().size() < oldFile.size());
    const QList<QPair<QString, QVariant>> expected{
        {QStringLiteral("7"), i64(2)}, {QStringLiteral("finishing"), i64(3)}, {QStringLiteral("k"), i64(64)}};
    QCOMPARE(box->keys().size(), 3);
    // The offsets were remapped: another compaction from them keeps every value.
    blockingWait(box->compact());
    QCOMPARE(box->deletedEntries(), 0);
    QCOMPARE(t.reread(QStringLiteral("during")), expected);
  }

  // Closing waits for a running compaction; destroying the store stops it. Either way the
  // box reopens with every value, and no copy is left.
  void closingWhileCompacting_data() {
    QTest::addColumn<bool>("destroyStore"); // otherwise close() the box
    QTest::newRow("close the box") << false;
    QTest::newRow("destroy the store") << true;
  }
  void closingWhileCompacting() {
    QFETCH(bool, destroyStore);
    QTemporaryDir dir;
    auto fs = std::make_shared<GatedFileSystem>();
    QMap<QString, QString> expected;
    {
      BoxStore store;
      store.setFileSystem(fs);
      store.setHomeDirectory(dir.path());
      auto box = blockingWait(store.openBox(QStringLiteral("closing")));
      if (!destroyStore)
        fs->closeGate(GatedFileSystem::CopySync);
      // Large values, so that the copy takes a while.
      const QString big(20000, QLatin1Char('x'));
      for (int i = 0; i < 162; ++i) {
        const QString key = QStringLiteral("key%1").arg(i < 100 ? i : i % 10);
        expected.insert(key, big + QString::number(i));
        blockingWait(box->put(key, expected.value(key)));
      }
      QVERIFY(box->isCompacting());
      if (!destroyStore) {
        auto closing = box->close();
        QTRY_VERIFY(fs->waitingAt(GatedFileSystem::CopySync));
        QVERIFY(!closing.isReady());
        QVERIFY(box->isOpen());
        fs->openGate(GatedFileSystem::CopySync);
        blockingWait(std::move(closing));
        QVERIFY(!box->isCompacting());
      }
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("closing") + QLatin1String(compactionFileExtension))));
    BoxStore store;
    store.setHomeDirectory(dir.path());
    auto box = blockingWait(store.openBox(QStringLiteral("closing")));
    QCOMPARE(box->length(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      QVERIFY2(box->get(it.key()).toString() == it.value(), qPrintable(it.key()));
    blockingWait(box->close());
  }
};

QTEST_GUILESS_MAIN(BoxCompactionTest)
#include "test_box_compaction.moc"
