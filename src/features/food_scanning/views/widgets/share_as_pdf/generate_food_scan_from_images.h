#pragma once

// The PDF report of one food scan: a first page with the app's title line, a link to its
// store page and the photograph, then one section per answer (the overview first). The
// answers are laid out as real text, so the report can be searched and copied from; a
// section longer than a page goes on over the next pages instead of being cut off.
//
// Needs a QGuiApplication (fonts, text layout). The whole report is made on worker threads
// (one lays the text out and draws the pages while another decodes the photograph), so the
// interface thread never waits for it; nothing there touches a QPixmap or an object of the
// interface thread.

#include "features/food_scanning/data/models/food_scanning_result_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QThread;

namespace pantrova {

// Why a report could not be made (a photograph that is gone or no picture, a font that
// cannot be loaded). The text is for logs and the command line; the app shows its own.
class FoodScanReportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One answer section as it appears in the report.
struct FoodScanReportSection {
  QString title;    // in the interface language
  QString icon;     // Material icon name
  QString markdown; // the answer
};

// The sections of a scan, in the report's order: the overview, then each answered question
// choice; unanswered ones are left out. Titles are read in the current interface language.
QList<FoodScanReportSection> foodScanReportSections(const QuestionsResults &results, const QString &overview);

// Reads the photograph at `imagePath` (turned upright as its metadata says) at no more
// pixels than the report prints it with. Safe on any thread. Throws FoodScanReportError.
QImage loadFoodScanReportPhoto(const QString &imagePath);

// The report's bytes, from a photograph prepared by loadFoodScanReportPhoto, made on the
// calling thread (which blocks). `storeUrl` is the target of the first page's link;
// `verdictLines` (DietVerdict::lines) are printed under the title line.
QByteArray renderFoodScanReportPdf(const QImage &photo, const QList<FoodScanReportSection> &sections,
                                   const QString &storeUrl, const QStringList &verdictLines = {});

// The thread the last report was laid out and drawn on (tests check it is a worker's).
QThread *foodScanReportLastRenderThread();

// The whole report of a scan, with the store address from the settings, made off the
// calling thread. `verdictLines` as for renderFoodScanReportPdf, in the language the
// caller shows. Fails with FoodScanReportError.
QCoro::Task<QByteArray> generateFoodScanReportPdfAfterConvertingResultsToImages(QString imagePath,
                                                                                QuestionsResults results,
                                                                                QString overview,
                                                                                QStringList verdictLines = {});

// The report's document title.
inline constexpr char foodScanReportTitle[] = "Food Scan Report";

} // namespace pantrova
