// 10,000 single putCount of 1 KB values, each awaited, against SQLite (WAL, synchronous=NORMAL,
// one transaction per insert) and against a loop that appends the same frames with one
// write() each, the floor of the work.

#include "bench_support.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/frame_codec.h"

#include <QCoreApplication>
#include <QDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

using namespace pantrova::storage;

namespace {

constexpr int putCount = 10000;

// Padded to six digits, so every key has the same length: 42 becomes meal-000042.
QString keyOf(int i) { return QStringLiteral("meal-%1").arg(i, 6, 10, QLatin1Char('0')); }

// Each put is awaited before the next one starts, so the puts never overlap. The box and the
// values are held by reference and must outlive the task; the caller ensures it by blocking until
// the task is done.
QCoro::Task<void> putAll(Box &box, const QStringList &values) {
  for (int i = 0; i < putCount; ++i)
    co_await box.put(keyOf(i), values[i]);
}

// A finished insert reports SQLITE_DONE rather than SQLITE_OK, so both count as success. Anything
// else ends the benchmark.
void check(int rc, sqlite3 *db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    qFatal("sqlite: %s", sqlite3_errmsg(db));
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir = bench::makeDir();
  // 1 KB of UTF-8 each, different for every put.
  QStringList values;
  for (int i = 0; i < putCount; ++i) {
    QString value = QStringLiteral("%1:").arg(i);
    // The last phrase may overshoot, so the text is cut to 1024 characters; all are ASCII, hence
    // also 1024 bytes in UTF-8.
    while (value.size() < 1024)
      value += QStringLiteral("tomato, lentils, olive oil; ");
    value.truncate(1024);
    values.append(value);
  }

  // Counts on through all three measurements and is never reset, so each run starts on a new path:
  // box0 to box4, kv5 to kv9, bare10 to bare14.
  int run = 0;
  // With no prepare step, opening and closing the box are part of the measured time, as they are
  // for SQLite and the bare file below.
  const double box = bench::medianSeconds(5, nullptr, [&] {
    BoxStore store;
    store.setHomeDirectory(dir.filePath(QStringLiteral("box%1").arg(run++)));
    auto b = blockingWait(store.openBox(QStringLiteral("putCount")));
    blockingWait(putAll(*b, values));
    blockingWait(b->close());
  });

  const double sqlite = bench::medianSeconds(5, nullptr, [&] {
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("kv%1.sqlite").arg(run++)));
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE kv (k TEXT PRIMARY KEY, v TEXT)",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (k, v) VALUES (?, ?)", -1, &insert, nullptr), db);
    // No BEGIN is issued, so SQLite commits each insert by itself.
    for (int i = 0; i < putCount; ++i) {
      const QByteArray k = keyOf(i).toUtf8();
      const QByteArray v = values[i].toUtf8();
      // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. Parameters are numbered from
      // 1.
      sqlite3_bind_text(insert, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
      check(sqlite3_step(insert), db);
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(insert);
    }
    // Finalized first, since sqlite3_close refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
  });

  // The same frames, built beforehand, appended with one write() each.
  AdapterRegistry adapters;
  std::vector<QByteArray> frames;
  for (int i = 0; i < putCount; ++i) {
    WriteBuffer buffer;
    const QVariant value(values[i]);
    appendFrame(buffer, adapters, keyOf(i), &value);
    // Copies the bytes out, as the buffer is gone at the end of this iteration.
    frames.emplace_back(buffer.data(), buffer.size());
  }
  const double bare = bench::medianSeconds(5, nullptr, [&] {
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bare%1").arg(run++)));
    // Nothing syncs this file, so the writes may end in the page cache.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    for (const QByteArray &frame : frames)
      if (::write(fd, frame.constData(), size_t(frame.size())) != frame.size())
        qFatal("write failed");
    ::close(fd);
  });

  bench::Report report("10,000 awaited putCount of 1 KB values (median of 5)");
  report.figure("box puts per second", putCount / box, "puts/s");
  report.figure("SQLite inserts per second (WAL, NORMAL)", putCount / sqlite, "inserts/s");
  report.figure("bare write() appends per second", putCount / bare, "writes/s");
  // Times are divided the other way round to compare rates: 0.5 s for SQLite over 0.1 s for the
  // box gives 5.0, just enough.
  report.atLeast("box / SQLite", sqlite / box, 5.0);
  // The box may take up to four times as long as the bare appends.
  report.atLeast("box / bare appends", bare / box, 0.25);
  return report.exitCode();
}
