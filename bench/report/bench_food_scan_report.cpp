// The report of a scan with five answers of 3 KB Markdown each and a 12-megapixel
// photograph, against a baseline measured in the same run:
//
// 1. The report's work (photograph read and scaled, sections laid out, the PDF written;
//    the dialog's fixed waits are not part of it) as a ratio to drawing the same five
//    answers into one QTextDocument and printing it to a PDF alone. Goal: at most 1.5.
// 2. The report's size against the photograph's file. Goal: at most the photograph plus
//    500 KB.
// 3. Growth: the report of one answer (with the same photograph) at 1× and 8× its length
//    (table rows, code lines, one long word; report_inputs.h), each as a ratio to printing
//    the same answer from one QTextDocument in the same run. Goals: each ratio at most 1.5,
//    and the 8× ratio at most 1.2 times the 1× ratio (the report grows no faster than the
//    plain print does).
//
//   bench_food_scan_report [rounds]        exit status 1 when a goal is missed

#include "core/di/service_locator.h"
#include "features/food_scanning/views/widgets/share_as_pdf/generate_food_scan_from_images.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include "report/report_inputs.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace pantrova;
using pantrova::bench::answer;
using pantrova::bench::grownAnswer;
using pantrova::bench::writePhotograph;

namespace {

constexpr double ratioGoal = 1.5;
constexpr double growthGoal = 1.2;
constexpr qint64 sizeAllowance = 500 * 1024;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Printing `markdown` from one QTextDocument to A4 with the report's margins.
QByteArray plainPrint(const QString &markdown) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                   QPageLayout::Millimeter));
  QTextDocument document;
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  document.print(&writer);
  return bytes;
}

struct Timing {
  double reportMs;
  double baselineMs;
  double ratio() const { return reportMs / baselineMs; }
};

// The report of `overview` alone and its plain print, alternating, median of `rounds`.
Timing timeGrowth(const QString &photo, const QString &overview, int rounds) {
  const auto report = [&] {
    return storage::blockingWait(generateFoodScanReportPdfAfterConvertingResultsToImages(photo, QuestionsResults(4), overview));
  };
  report();
  plainPrint(overview);
  std::vector<double> reportMs, baselineMs;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    report();
    reportMs.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    plainPrint(overview);
    baselineMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  return {median(reportMs), median(baselineMs)};
}

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
  QTemporaryDir dir;
  const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
  const qint64 photoSize = writePhotograph(photo);

  const QString overview = answer(0);
  QuestionsResults results;
  for (int n = 1; n <= 4; ++n)
    results << answer(n);
  QString all = overview;
  for (const auto &text : results)
    all += QStringLiteral("\n\n") + *text;

  const auto report = [&] {
    return storage::blockingWait(generateFoodScanReportPdfAfterConvertingResultsToImages(photo, results, overview));
  };
  const auto baseline = [&] { return plainPrint(all); };

  report(); // fonts registered, caches warm
  baseline();
  std::vector<double> reportMs, baselineMs;
  QByteArray pdf;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    pdf = report();
    reportMs.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    baseline();
    baselineMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  // Where the time goes, for the record.
  std::vector<double> photoMs, textMs, embedMs;
  const QList<FoodScanReportSection> sections = foodScanReportSections(results, overview);
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    const QImage image = loadFoodScanReportPhoto(photo);
    photoMs.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    renderFoodScanReportPdf(QImage(), sections, QStringLiteral("https://example.org"));
    textMs.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    renderFoodScanReportPdf(image, {}, QStringLiteral("https://example.org"));
    embedMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  const double ratio = median(reportMs) / median(baselineMs);
  const bool sizeMet = pdf.size() <= photoSize + sizeAllowance;

  QTextStream out(stdout);
  out << "report of 5 answers (3 KB each) and a 12-megapixel photograph, median of " << rounds << " rounds\n";
  out << "  report:   " << QString::number(median(reportMs), 'f', 1) << " ms\n";
  out << "  baseline: " << QString::number(median(baselineMs), 'f', 1) << " ms (same answers, one QTextDocument printed)\n";
  out << "    of which reading the photograph " << QString::number(median(photoMs), 'f', 1)
      << " ms (worker thread), the sections without it " << QString::number(median(textMs), 'f', 1)
      << " ms, the first page with it " << QString::number(median(embedMs), 'f', 1) << " ms\n";
  out << "  ratio:    " << QString::number(ratio, 'f', 2) << " (goal <= " << ratioGoal << ")\n";
  out << "  photograph " << photoSize / 1024 << " KiB, report " << pdf.size() / 1024 << " KiB (goal <= photograph + "
      << sizeAllowance / 1024 << " KiB)\n";

  const Timing once = timeGrowth(photo, grownAnswer(1), rounds);
  const Timing eight = timeGrowth(photo, grownAnswer(8), rounds);
  const double growth = eight.ratio() / once.ratio();
  const auto line = [&](const char *name, const Timing &timing) {
    out << "  " << name << ": report " << QString::number(timing.reportMs, 'f', 1) << " ms, baseline "
        << QString::number(timing.baselineMs, 'f', 1) << " ms, ratio " << QString::number(timing.ratio(), 'f', 2)
        << " (goal <= " << ratioGoal << ")\n";
  };
  out << "growth: one answer at 1x and 8x (40/320 table rows, 60/480 code lines, a word of 2,000/16,000 letters), "
         "median of "
      << rounds << " rounds\n";
  line("1x", once);
  line("8x", eight);
  out << "  8x ratio / 1x ratio: " << QString::number(growth, 'f', 2) << " (goal <= " << growthGoal << ")\n";
  const bool growthMet = once.ratio() <= ratioGoal && eight.ratio() <= ratioGoal && growth <= growthGoal;
  return ratio <= ratioGoal && sizeMet && growthMet ? 0 : 1;
}
