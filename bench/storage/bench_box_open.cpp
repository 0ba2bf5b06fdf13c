// Opening a 100 MB box against reading the same file and computing its CRC-32 (the least
// any opening must do: the whole file is read in one piece and every frame checksummed).

#include "bench_support.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/crc32.h"
#include "storage/file_system.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace pantrova::storage;

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir = bench::makeDir();
  BoxStore store;
  store.setHomeDirectory(dir.path());
  {
    // Strings of 100 to 2000 characters, Latin and Arabic, until the file holds 100 MB.
    bench::fillWithStrings(blockingWait(store.openBox(QStringLiteral("big"))), 100'000'000);
  }
  const QString path = dir.filePath(QStringLiteral("big.pbox"));
  const double megabytes = double(QFileInfo(path).size()) / 1e6;

  volatile quint32 sink = 0;
  qsizetype keys = 0;
  std::shared_ptr<Box> opened;
  const auto [readCrc, open] = bench::medianSecondsInTurns(
      7,
      [&] {
        if (opened)
          blockingWait(opened->close());
        opened.reset();
      },
      [&] {
        auto file = FileSystem::native()->open(path, FileSystem::OpenMode::ReadWrite);
        QByteArray image(qsizetype(file->size()), Qt::Uninitialized);
        file->read(0, image.data(), image.size());
        sink = crc32(image.constData(), image.size());
      },
      [&] {
        opened = blockingWait(store.openBox(QStringLiteral("big")));
        keys = opened->length();
      });
  blockingWait(opened->close());

  bench::Report report("Opening a 100 MB box of strings (median of 7 in turns, file in the page cache)");
  report.figure("file size", megabytes, "MB");
  report.figure("keys", double(keys), "");
  report.figure("read + CRC-32 throughput", megabytes / readCrc, "MB/s");
  report.figure("opening throughput", megabytes / open, "MB/s");
  report.atLeast("opening / (read + CRC-32)", readCrc / open, 0.5);
  return report.exitCode();
}
