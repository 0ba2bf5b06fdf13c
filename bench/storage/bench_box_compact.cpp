// Compacting a 50 MB box of which 20 % are obsolete frames, against copying the file (with
// the kernel's own copy, and with a plain read/write loop). A compaction makes its copy
// durable before it replaces the box file (fdatasync), so the baselines that carry the
// goals sync their copy too; copies left in the page cache are shown beside them.

#include "bench_support.h"

#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "storage/frame_codec.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

using namespace pantrova::storage;

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir = bench::makeDir();

  // Built frame by frame: written through a box, a file this stale would compact itself.
  // 40 MB of live frames, then one key in four written again: 20 % of all frames (and of
  // the bytes) end up obsolete.
  AdapterRegistry adapters;
  WriteBuffer image;
  int keys = 0;
  for (; image.size() < 40'000'000; ++keys) {
    const QVariant value(bench::sampleText(1000, quint32(keys)));
    appendFrame(image, adapters, QStringLiteral("k%1").arg(keys, 6, 10, QLatin1Char('0')), &value);
  }
  int obsolete = 0;
  for (int i = 0; i < keys; i += 4, ++obsolete) {
    const QVariant value(bench::sampleText(1000, quint32(keys + i)));
    appendFrame(image, adapters, QStringLiteral("k%1").arg(i, 6, 10, QLatin1Char('0')), &value);
  }
  const QString path = dir.filePath(QStringLiteral("stale.pbox"));
  const QByteArray original(image.data(), image.size());
  const double megabytes = double(original.size()) / 1e6;

  BoxStore store;
  store.setHomeDirectory(dir.path());
  // This stale a file would compact itself in the background when opened; the run times
  // the explicit compaction alone.
  store.setCompactsOnOpening(false);
  std::shared_ptr<Box> box;
  const double compact = bench::medianSeconds(
      5,
      [&] {
        if (box)
          blockingWait(box->close());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(original);
        file.close();
        box = blockingWait(store.openBox(QStringLiteral("stale")));
        // Settled on disk, as a box file normally is: replacing a file still under
        // writeback would wait for that I/O.
        ::sync();
      },
      [&] { blockingWait(box->compact()); });
  const double afterMegabytes = double(box->fileLength()) / 1e6;
  blockingWait(box->close());

  const std::filesystem::path from = QFile::encodeName(path).toStdString();
  const std::filesystem::path to = QFile::encodeName(dir.filePath(QStringLiteral("copy"))).toStdString();
  const auto loopCopy = [&](int flags, bool durable) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | flags | O_CLOEXEC, 0644);
    std::vector<char> buffer(64000);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
      if (::write(out, buffer.data(), size_t(n)) != n)
        qFatal("write failed");
    if (durable && ::fdatasync(out) != 0)
      qFatal("fdatasync failed");
    ::close(in);
    ::close(out);
  };
  const auto syncCopy = [&] {
    const int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (::fdatasync(out) != 0)
      qFatal("fdatasync failed");
    ::close(out);
  };
  // A compaction always replaces a file of about its own size, and letting go of the old
  // one is part of its cost; the baselines that carry the goals pay it too, by copying
  // over the previous copy. Copies into a fresh file are shown beside them.
  const auto settled = [&] { ::sync(); };
  const auto fresh = [&] {
    std::filesystem::remove(to);
    ::sync();
  };
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  const double kernelOver = bench::medianSeconds(5, settled, [&] {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    syncCopy();
  });
  const double loopOver = bench::medianSeconds(5, settled, [&] { loopCopy(O_TRUNC, true); });
  const double kernelCached = bench::medianSeconds(5, settled, [&] {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  });
  const double kernelFresh = bench::medianSeconds(5, fresh, [&] { std::filesystem::copy_file(from, to); });
  const double loopFresh = bench::medianSeconds(5, fresh, [&] { loopCopy(O_EXCL, false); });

  bench::Report report("Compacting a 50 MB box with 20 % obsolete frames (median of 5)");
  report.figure("file size before", megabytes, "MB");
  report.figure("file size after", afterMegabytes, "MB");
  report.figure("obsolete frames", obsolete, "");
  report.figure("compaction throughput (input bytes)", megabytes / compact, "MB/s");
  report.figure("copy_file over the previous copy, synced", megabytes / kernelOver, "MB/s");
  report.figure("read/write loop (64000 B) over the previous copy, synced", megabytes / loopOver, "MB/s");
  report.figure("copy_file over the previous copy, not synced", megabytes / kernelCached, "MB/s");
  report.figure("copy_file into a new file, not synced", megabytes / kernelFresh, "MB/s");
  report.figure("read/write loop (64000 B) into a new file, not synced", megabytes / loopFresh, "MB/s");
  report.atLeast("compaction / synced copy_file over a copy", kernelOver / compact, 0.5);
  report.atLeast("compaction / synced read/write loop over a copy", loopOver / compact, 0.5);
  return report.exitCode();
}
