// Idle benchmark: processor time a window uses while nobody touches it, for each of the
// app's three pages and for a bare Qt Quick Controls window, in the same run.
//
//   bench_idle <ai-pantrova> <bench_minimal_window> [seconds]
//
// Goal: each page at most the bare window's time plus 0.2 % of a core. A window at rest
// should draw nothing; an animation that runs out of sight shows here. Exits non-zero when
// a goal is missed.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

// Processor time (user and system) a process has used so far, in seconds.
double processorSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray line = stat.readAll();
  // The fields after the command name, which is in parentheses and may hold spaces.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // utime and stime are the 14th and 15th fields of the line: 12th and 13th from here.
  if (fields.size() < 13)
    return -1;
  return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The share of a core `program` uses over `seconds` once it has settled (five seconds
// after its start: the first frame, the pictures decoded, the fonts registered).
double idleShare(const QString &program, const QStringList &arguments, const QProcessEnvironment &env, int seconds) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForStarted()) {
    std::fprintf(stderr, "%s did not start\n", qPrintable(program));
    std::exit(2);
  }
  QThread::sleep(5);
  const double before = processorSeconds(process.processId());
  QThread::sleep(seconds);
  const double after = processorSeconds(process.processId());
  process.kill();
  process.waitForFinished();
  if (before < 0 || after < 0) {
    std::fprintf(stderr, "%s ended early\n", qPrintable(program));
    std::exit(2);
  }
  return (after - before) / seconds;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_idle <ai-pantrova> <bench_minimal_window> [seconds]\n");
    return 2;
  }
  const QString pantrova = args[1], minimal = args[2];
  const int seconds = args.size() > 3 ? args[3].toInt() : 10;
  QTemporaryDir data;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
  env.insert(QStringLiteral("PANTROVA_DATA_DIR"), data.path());
  env.insert(QStringLiteral("PANTROVA_CONFIG_FILE"), data.filePath(QStringLiteral("settings.ini")));
  env.insert(QStringLiteral("PANTROVA_KEYRING"), QStringLiteral("off"));

  constexpr double allowance = 0.002;
  const double bare = idleShare(minimal, {}, env, seconds);
  std::printf("%-24s %12s %12s\n", "window at rest", "core share", "goal");
  std::printf("%-24s %11.2f%% %12s\n", "bare window", bare * 100, "");
  bool met = true;
  const char *pages[] = {"Meals", "Search", "Scan Food"};
  for (int page = 0; page < 3; ++page) {
    const double share = idleShare(pantrova, {QStringLiteral("--page"), QString::number(page)}, env, seconds);
    const bool ok = share <= bare + allowance;
    met = met && ok;
    std::printf("%-24s %11.2f%% %11s%%%s\n", pages[page], share * 100,
                qPrintable(QString::number((bare + allowance) * 100, 'f', 2)), ok ? "" : "  MISSED");
  }
  std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
  return met ? 0 : 1;
}
