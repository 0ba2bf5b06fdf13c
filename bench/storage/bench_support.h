#pragma once

// Shared by the storage benchmarks: a folder on the disk under test, timing by the median
// of several runs, and the table of figures with the goals checked against them.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include "storage/blocking_wait.h"
#include "storage/box.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// The benchmark folder: PANTROVA_BENCH_DIR if set (to measure another disk), else a
// temporary folder. Every figure of a run lies on the same disk.
inline QTemporaryDir makeDir() {
  const QByteArray base = qgetenv("PANTROVA_BENCH_DIR");
  return base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QString::fromLocal8Bit(base) + QStringLiteral("/pantrova-bench-XXXXXX"));
}

// Seconds of the median run; `prepare` runs untimed before each run.
inline double medianSeconds(int runs, const std::function<void()> &prepare, const std::function<void()> &work) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    if (prepare)
      prepare();
    QElapsedTimer timer;
    timer.start();
    work();
    seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

// Median seconds of `a` and of `b`, run in turns, so that a busy machine slows both alike.
struct Pair {
  double a;
  double b;
};
inline Pair medianSecondsInTurns(int runs, const std::function<void()> &prepare, const std::function<void()> &a,
                                 const std::function<void()> &b) {
  std::vector<double> as;
  std::vector<double> bs;
  for (int i = 0; i < runs; ++i) {
    as.push_back(medianSeconds(1, prepare, a));
    bs.push_back(medianSeconds(1, prepare, b));
  }
  std::sort(as.begin(), as.end());
  std::sort(bs.begin(), bs.end());
  return {as[as.size() / 2], bs[bs.size() / 2]};
}

class Report {
public:
  explicit Report(const char *title) { std::printf("%s\n", title); }

  void figure(const char *name, double value, const char *unit) {
    std::printf("  %-52s %12.1f %s\n", name, value, unit);
  }
  // A goal: `ratio` must be at least `atLeast` (or at most `atMost`).
  void atLeast(const char *name, double ratio, double goal) { check(name, ratio, goal, ratio >= goal, ">="); }
  void atMost(const char *name, double ratio, double goal) { check(name, ratio, goal, ratio <= goal, "<="); }
  int exitCode() const { return m_failed ? 1 : 0; }

private:
  void check(const char *name, double ratio, double goal, bool ok, const char *op) {
    std::printf("  %-52s %12.2f   goal %s %.2f  %s\n", name, ratio, op, goal, ok ? "ok" : "MISSED");
    m_failed = m_failed || !ok;
  }
  bool m_failed = false;
};

// Text of `length` characters, Latin and Arabic mixed, different for every `seed`.
inline QString sampleText(int length, quint32 seed) {
  static const QString words[] = {QStringLiteral("tomato "), QStringLiteral("lentils "), QStringLiteral("طماطم "),
                                  QStringLiteral("عدس "), QStringLiteral("olive oil "), QStringLiteral("زيت زيتون ")};
  QString text;
  text.reserve(length + 16);
  quint32 x = seed * 2654435761u + 1;
  while (text.size() < length) {
    x = x * 1103515245u + 12345u;
    text += words[(x >> 16) % 6];
  }
  text.truncate(length);
  return text;
}

// Fills `box` with strings of 100 to 2000 characters, Latin and Arabic, until its file holds
// `bytes`, then closes it.
inline void fillWithStrings(const std::shared_ptr<pantrova::storage::Box> &box, qint64 bytes) {
  using namespace pantrova::storage;
  quint32 n = 0;
  while (box->fileLength() < bytes) {
    QList<QPair<BoxKey, QVariant>> batch;
    for (int i = 0; i < 1000; ++i, ++n)
      batch.append({QStringLiteral("entry-%1").arg(n), sampleText(100 + int(n * 7919 % 1900), n)});
    blockingWait(box->putAll(batch));
  }
  blockingWait(box->close());
}

} // namespace bench
