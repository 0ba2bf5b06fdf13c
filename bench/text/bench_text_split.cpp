// Splitting a 1 MB answer, block set then the inline set on every paragraph and item, must
// take no longer than the JavaScript twin takes in Node on the same text in the same run.
//   bench_text_split [rounds]        exit status 1 when slower than Node

#include "bench_answers.h"

#include "core/util/functions/string_manipulations_and_search.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using namespace pantrova;

namespace {

// Counts a block run once and, for normal and bulleted runs, adds its inline pieces: a paragraph
// that the inline set cuts into three adds 1 + 3 = 4. The total is later compared with the twin's,
// so both sides must count the same way.
qsizetype splitAll(const QString &text) {
  qsizetype runs = 0;
  for (const auto &run : patternMatcher(text, PatternSets::block(), PatternSets::blockTypes())) {
    ++runs;
    if (run.type == StringTypes::normal || run.type == StringTypes::bulleted)
      runs += patternMatcher(run.text, PatternSets::inlineMarks(), PatternSets::inlineTypes()).size();
  }
  return runs;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  // atoi gives 0 for text that is not a number, and the max turns that into one round, so the
  // timing loop runs at least once.
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  const QString text = bench::answerOfSize(1024 * 1024);
  if (text.isEmpty()) {
    out << "no fixtures found under " PANTROVA_FIXTURES "\n";
    return 2;
  }

  splitAll(text); // first use compiles the patterns
  double best = std::numeric_limits<double>::max();
  qsizetype runs = 0;
  for (int k = 0; k < rounds; ++k) {
    QElapsedTimer timer;
    timer.start();
    runs = splitAll(text);
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }

  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  // Without Node there is nothing to compare with, so the run reports its time and exits 0 instead
  // of failing.
  if (node.isEmpty()) {
    out << "split " << text.size() << " units: " << best << " ms; node not found, no baseline\n";
    return 0;
  }
  QTemporaryDir dir;
  QFile input(dir.filePath(QStringLiteral("answer.txt")));
  if (!input.open(QIODevice::WriteOnly) || input.write(text.toUtf8()) < 0)
    return 2;
  // Closing flushes the buffered text to disk before Node opens the file by name.
  input.close();
  QProcess twin;
  // The twin's errors go straight to our stderr, which leaves its stdout holding only the JSON
  // parsed below.
  twin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  twin.start(node, {QStringLiteral(PANTROVA_SOURCE_DIR "/bench/text/bench_split.js"), input.fileName(),
                    QString::number(rounds)});
  if (!twin.waitForFinished(600000) || twin.exitCode() != 0)
    return 2;
  // Output that does not parse gives an empty object, so ms reads as 0 and the time check below
  // fails.
  const QJsonObject baseline = QJsonDocument::fromJson(twin.readAllStandardOutput()).object();
  const double nodeMs = baseline[QStringLiteral("ms")].toDouble();
  const bool sameRuns = baseline[QStringLiteral("runs")].toInteger() == runs;

  out << "split " << text.size() << " units into " << runs << " runs: C++ " << best << " ms, Node "
      << nodeMs << " ms (best of " << rounds << ")" << (sameRuns ? "" : " — run counts differ!") << '\n';
  // A faster time counts only if both sides found the same number of runs.
  const bool ok = sameRuns && best <= nodeMs;
  out << (ok ? "PASS" : "FAIL") << ": C++ must take no longer than Node\n";
  return ok ? 0 : 1;
}
