// Start-up benchmark: time from process start to the first frame, and resident memory when
// idle, for the app and for a bare Qt Quick Controls window, in the same run and conditions.
//
//   bench_startup <ai-pantrova> <bench_minimal_window> [runs]
//
// The app starts once with an Arabic and once with an English interface (LANGUAGE picks
// it, as on a desktop). Goals: time at most 1.3 x the bare window's in each language;
// memory (Arabic) at most 1.3 x the bare window's plus the size of the fonts the app ships
// with. Exits non-zero when a goal is missed.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double goal = 1.3;

QProcessEnvironment environment(const QString &dataDir, const QString &language) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANGUAGE"), language);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
  env.insert(QStringLiteral("PANTROVA_DATA_DIR"), dataDir);
  return env;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from starting the process to its first frame, which it reports on the
// monotonic clock this process reads too; its exit afterwards is not counted.
double timeToFirstFrame(const QString &program, const QProcessEnvironment &env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const auto started = std::chrono::steady_clock::now().time_since_epoch();
  process.start(program, {QStringLiteral("--exit-after-first-frame")});
  const bool finished = process.waitForFinished(60000);
  const QList<QByteArray> report = process.readAllStandardOutput().trimmed().split(' ');
  if (!finished || process.exitCode() != 0 || report.size() != 2 || report[0] != "first-frame-ns") {
    std::fprintf(stderr, "%s did not report a frame\n", qPrintable(program));
    std::exit(2);
  }
  return double(report[1].toLongLong() - std::chrono::nanoseconds(started).count()) / 1e6;
}

// Resident set size (KiB) of a process left idle for two seconds.
double idleResidentKiB(const QString &program, const QProcessEnvironment &env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, {});
  process.waitForStarted();
  QThread::msleep(2500);
  double kib = 0;
  QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray &line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:"))
        kib = line.mid(6).trimmed().split(' ').first().toDouble();
  process.kill();
  process.waitForFinished();
  return kib;
}

// The fonts as the app compiles them in.
double fontKiB() {
  qint64 bytes = 0;
  QDirIterator it(QStringLiteral(PANTROVA_FONT_DIR), {QStringLiteral("*.ttf")}, QDir::Files);
  while (it.hasNext())
    bytes += QFileInfo(it.next()).size();
  return double(bytes) / 1024;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_startup <ai-pantrova> <bench_minimal_window> [runs]\n");
    return 2;
  }
  const QString pantrova = args[1], minimal = args[2];
  const int runs = args.size() > 3 ? args[3].toInt() : 7;
  QTemporaryDir data;
  std::printf("%-34s %12s %12s %8s %6s\n", "figure", "AI Pantrova", "bare window", "ratio", "goal");
  bool met = true;
  for (const QString &language : {QStringLiteral("ar"), QStringLiteral("en")}) {
    // Each language in its own folder, so neither starts on the other's stored choice.
    const QProcessEnvironment env = environment(data.filePath(language), language);
    // One warm-up each, so both start from a warm file cache.
    timeToFirstFrame(pantrova, env);
    timeToFirstFrame(minimal, env);
    std::vector<double> appTimes, minimalTimes;
    for (int i = 0; i < runs; ++i) {
      appTimes.push_back(timeToFirstFrame(pantrova, env));
      minimalTimes.push_back(timeToFirstFrame(minimal, env));
    }
    const double appTime = median(appTimes), minimalTime = median(minimalTimes);
    const double timeRatio = appTime / minimalTime;
    met = met && timeRatio <= goal;
    const QByteArray figure = "start to first frame, " + language.toLatin1();
    std::printf("%-34s %10.1f ms %10.1f ms %8.2f %4s%.1f\n", figure.constData(), appTime, minimalTime, timeRatio,
                "<=", goal);
  }
  const QProcessEnvironment env = environment(data.filePath(QStringLiteral("ar")), QStringLiteral("ar"));
  const double appMemory = idleResidentKiB(pantrova, env), minimalMemory = idleResidentKiB(minimal, env);
  const double fonts = fontKiB();
  const double memoryRatio = appMemory / (minimalMemory + fonts);
  met = met && memoryRatio <= goal;
  std::printf("%-34s %9.0f KiB %9.0f KiB %8.2f %6s\n", "resident memory when idle, ar", appMemory, minimalMemory,
              appMemory / minimalMemory, "");
  std::printf("%-34s %26.0f KiB\n", "fonts shipped", fonts);
  std::printf("%-34s %34.2f %4s%.1f\n", "memory / (bare window + fonts)", memoryRatio, "<=", goal);
  std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
  return met ? 0 : 1;
}
