// Resident memory after opening a 100 MB box of strings, against the file size. The box is
// written by this process and opened by a fresh one, so only the opening counts.

#include "bench_support.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace pantrova::storage;

namespace {

// The second field of statm counts resident pages, so it is multiplied by the page size: 25,000
// pages of 4096 bytes give 102,400,000 bytes. Returns -1 when the file cannot be opened.
qint64 residentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The program starts itself again with these arguments; this branch is the child, and the rest
  // of main is the parent.
  if (args.size() == 3 && args[1] == QLatin1String("--open")) {
    const qint64 before = residentBytes();
    BoxStore store;
    store.setHomeDirectory(args[2]);
    auto box = blockingWait(store.openBox(QStringLiteral("strings")));
    // Read while the box is still open, so what it holds in memory counts. The parent picks these
    // three numbers out by position, so their order must match there.
    std::printf("%lld %lld %lld\n", static_cast<long long>(before), static_cast<long long>(residentBytes()),
                static_cast<long long>(box->length()));
    return 0;
  }

  QTemporaryDir dir = bench::makeDir();
  {
    BoxStore store;
    store.setHomeDirectory(dir.path());
    bench::fillWithStrings(blockingWait(store.openBox(QStringLiteral("strings"))), 100'000'000);
  }
  // Slightly over the 100 MB asked for, as the box is filled in whole batches of 1000 entries.
  const double fileBytes = double(QFileInfo(dir.filePath(QStringLiteral("strings.pbox"))).size());

  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), dir.path()});
  // The limit is in milliseconds, two minutes here; the default of 30 seconds would also cover the
  // opening.
  if (!child.waitForFinished(120000) || child.exitCode() != 0)
    qFatal("the opening process failed");
  const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
  const double before = figures.value(0).toDouble();
  const double after = figures.value(1).toDouble();

  bench::Report report("Resident memory after opening a 100 MB box of strings (fresh process)");
  report.figure("file size", fileBytes / 1e6, "MB");
  report.figure("keys", figures.value(2).toDouble(), "");
  report.figure("resident before opening", before / 1e6, "MB");
  report.figure("resident after opening", after / 1e6, "MB");
  // The figure after opening includes what the process held before it: 240 MB resident for a 100
  // MB file gives 2.4, which meets the goal.
  report.atMost("resident after opening / file size", after / fileBytes, 2.5);
  return report.exitCode();
}
