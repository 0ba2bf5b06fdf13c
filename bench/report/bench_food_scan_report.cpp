// The report of a scan with five answers of 3 KB Markdown each and a 12-megapixel
// photograph, against a baseline measured in the same run:
//
// 1. The report's work (photograph read and scaled, sections laid out, the PDF written;
//    the dialog's fixed waits are not part of it) as a ratio to drawing the same five
//    answers into one QTextDocument and printing it to a PDF alone. Goal: at most 1.5.
// 2. The report's size against the photograph's file. Goal: at most the photograph plus
//    500 KB.
//
//   bench_food_scan_report [rounds]        exit status 1 when a goal is missed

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
using pantrova::bench::writePhotograph;

namespace {

constexpr double ratioGoal = 1.5;
constexpr qint64 sizeAllowance = 500 * 1024;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  Localization::instance().setLanguage(QStringLiteral("en"));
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
  const auto baseline = [&] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    QTextDocument document;
    document.setMarkdown(all, QTextDocument::MarkdownDialectGitHub);
    document.print(&writer);
    return bytes;
  };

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
  return ratio <= ratioGoal && sizeMet ? 0 : 1;
}
