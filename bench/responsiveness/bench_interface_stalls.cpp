// The longest stall of the interface thread (the longest gap between ticks of a 1 ms timer
// on it) while slow work runs, each against the same work done on that thread in the same
// run. Goal: no stall over 16 ms, one frame.
//
// 1. A recipe with ten ingredients loads against a fake Gemini and a fake Wikipedia (both
//    on a thread of their own): the recipe, then eleven picture lookups, each result page
//    a search page of Wikipedia's size. Against: the same lookups with each page parsed on
//    the interface thread. The pictures found are the same both ways.
// 2. A scan's report with five 3 KB answers and a 12-megapixel photograph. Against: the
//    photograph read on a worker as before, the report laid out and drawn on the
//    interface thread.
//
// Beside them, the longest gap while the thread does nothing at all for 300 ms: on a busy
// shared machine the thread waits for a core now and then, which no change here can help.
//
//   bench_interface_stalls [rounds]        exit status 1 when a goal is missed

#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "fakes/fake_gemini.h"
#include "fakes/fake_wikipedia.h"
#include "features/food_scanning/views/widgets/share_as_pdf/generate_food_scan_from_images.h"
#include "features/meals/data/services/food_image_service.h"
#include "features/meals/data/services/meals_service.h"
#include "features/meals/viewmodels/meals_viewmodel.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include "report/report_inputs.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <vector>

using namespace pantrova;
using pantrova::bench::answer;
using pantrova::bench::writePhotograph;
using pantrova::testing::FakeGemini;
using pantrova::testing::FakeHttpServer;
using pantrova::testing::FakeWikipedia;

namespace {

constexpr double stallGoalMs = 16;
constexpr int ingredientCount = 10;

// A full-text search result page as Wikipedia serves it: a head with inline styles and
// scripts, the navigation, twenty results with thumbnails and snippets, the footer.
QByteArray searchResultPage() {
  QByteArray page = "<!DOCTYPE html>\n<html class=\"client-nojs\" lang=\"en\" dir=\"ltr\"><head><meta charset=\"UTF-8\">"
                    "<title>Search results - Wikipedia</title>\n<style>";
  for (int rule = 0; rule < 600; ++rule)
    page += ".vector-menu-" + QByteArray::number(rule) + " .mw-list-item a{color:#36c;padding:4px 0;"
            "font-size:0.875em;line-height:1.6}\n";
  page += "</style>\n<script>";
  for (int line = 0; line < 300; ++line)
    page += "RLCONF[\"wg" + QByteArray::number(line) + "\"]=[\"ext.cite.styles\",\"skins.vector.search\"];\n";
  page += "</script></head>\n<body class=\"skin-vector mediawiki ltr sitedir-ltr\"><div class=\"mw-page-container\">"
          "<nav id=\"mw-panel\"><ul class=\"vector-menu-content-list\">";
  for (int link = 0; link < 250; ++link)
    page += "<li id=\"n-" + QByteArray::number(link) + "\" class=\"mw-list-item\"><a href=\"/wiki/Special:Page" +
            QByteArray::number(link) + "\" title=\"Page " + QByteArray::number(link) + "\"><span>Page " +
            QByteArray::number(link) + "</span></a></li>";
  page += "</ul></nav><main id=\"content\" class=\"mw-body\"><div class=\"searchresults\"><ul class=\"mw-search-results\">";
  for (int result = 0; result < 20; ++result) {
    const QByteArray n = QByteArray::number(result);
    page += "<li class=\"mw-search-result mw-search-result-ns-0 searchresult-with-thumbnail\">"
            "<div class=\"searchResultImage\"><div class=\"searchResultImage-thumbnail\">"
            "<a href=\"/wiki/File:Dish_" + n + ".jpg\" class=\"mw-file-description\"><img alt=\"\" "
            "src=\"//upload.wikimedia.org/wikipedia/commons/thumb/a/ab/Dish_" + n + ".jpg/120px-Dish_" + n +
            ".jpg\" decoding=\"async\" width=\"120\" height=\"90\" class=\"mw-file-element\"></a></div>"
            "<div class=\"searchResultImage-text\"><div class=\"mw-search-result-heading\"><a href=\"/wiki/Dish_" + n +
            "\" title=\"Dish " + n + "\">Dish " + n + "</a></div><div class=\"searchresult\">";
    for (int sentence = 0; sentence < 6; ++sentence)
      page += "A <span class=\"searchmatch\">dish</span> of rice, lentils and pasta, served with a "
              "<span class=\"searchmatch\">spiced</span> tomato sauce and crisp onions. ";
    page += "</div><div class=\"mw-search-result-data\">24 KB (2,917 words) - 10:04, 1 March 2024</div></div></div></li>";
  }
  page += "</ul></div></main><footer class=\"mw-footer\"><ul>";
  for (int link = 0; link < 60; ++link)
    page += "<li><a href=\"/wiki/Wikipedia:About_" + QByteArray::number(link) + "\">About " + QByteArray::number(link) +
            "</a></li>";
  page += "</ul></footer></div></body></html>\n";
  return page;
}

// The model's answer: a recipe with ten ingredients, in its fenced JSON block.
QString recipeAnswer() {
  QJsonArray ingredients;
  for (int k = 0; k < ingredientCount; ++k)
    ingredients.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Ingredient %1").arg(k)},
                                   {QStringLiteral("quantity"), QStringLiteral("1 cup")},
                                   {QStringLiteral("name_in_english"), QStringLiteral("Ingredient %1").arg(k)}});
  const QJsonObject recipe{{QStringLiteral("name"), QStringLiteral("Koshari")},
                           {QStringLiteral("name_in_english"), QStringLiteral("Koshari")},
                           {QStringLiteral("language"), QStringLiteral("en")},
                           {QStringLiteral("cuisine"), QStringLiteral("Egyptian")},
                           {QStringLiteral("duration_in_minutes"), 60},
                           {QStringLiteral("complexity"), QStringLiteral("Medium")},
                           {QStringLiteral("affordability"), QStringLiteral("Affordable")},
                           {QStringLiteral("ingredients"), ingredients},
                           {QStringLiteral("instructions"), QJsonArray{QStringLiteral("Cook."), QStringLiteral("Serve.")}}};
  return QStringLiteral("```json\n") +
         QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("recipe"), recipe}}).toJson()) +
         QStringLiteral("```\n");
}

// The plain way: the same lookup with the page parsed on the thread that asked.
class ParsedOnThisThread : public FoodImageService {
public:
  QCoro::Task<QString> getImageLink(QString name, int size) override {
    try {
      QNetworkRequest request(FoodImageWikipediaScrapingImpl::searchUrl(name));
      const HttpReply reply = co_await sendHttpRequest(std::move(request), "GET");
      if (reply.status != 200)
        throw std::runtime_error("ServerException");
      const std::optional<QString> link = FoodImageWikipediaScrapingImpl::firstThumbnailSource(reply.text().toUtf8());
      co_return QStringLiteral("https:") +
          FoodImageWikipediaScrapingImpl::_scaleWikipediaImage(link, size).value_or(QStringLiteral("null"));
    } catch (const std::exception &error) {
      co_return QString::fromUtf8(error.what());
    }
  }
};

QCoro::Task<void> idle() { co_await QCoro::sleepFor(std::chrono::milliseconds(300)); }

// The plain way of the report: the photograph read on a worker, the rest on this thread.
QCoro::Task<QByteArray> reportDrawnOnThisThread(QString photo, QuestionsResults results, QString overview) {
  const QList<FoodScanReportSection> sections = foodScanReportSections(results, overview);
  QFuture<QImage> loading = QtConcurrent::run([photo] { return loadFoodScanReportPhoto(photo); });
  const QImage image = co_await loading;
  co_return renderFoodScanReportPdf(image, sections, QStringLiteral("https://example.org"));
}

// CPU time of this thread, so that waiting for a core on a shared machine does not count.
qint64 threadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Stall {
  double wallMs = 0; // the longest gap between ticks
  double cpuMs = 0;  // the most this thread ran between two ticks
};

// The longest gap between ticks of a 1 ms timer on this thread while the task that `start`
// starts runs, and the most CPU time the thread spent between two ticks. Tasks run from
// their call up to their first wait, so the task is started inside the measurement.
template <class Start> Stall longestStall(Start start) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.nsecsElapsed();
  qint64 lastCpu = threadCpuNs();
  qint64 longest = 0;
  qint64 longestCpu = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    const qint64 cpu = threadCpuNs();
    longest = std::max(longest, now - last);
    longestCpu = std::max(longestCpu, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
  });
  ticker.start();
  last = clock.nsecsElapsed();
  lastCpu = threadCpuNs();
  storage::blockingWait(start());
  longest = std::max(longest, clock.nsecsElapsed() - last);
  longestCpu = std::max(longestCpu, threadCpuNs() - lastCpu);
  return {double(longest) / 1e6, double(longestCpu) / 1e6};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

double worst(const std::vector<double> &values) { return *std::max_element(values.begin(), values.end()); }

// Stalls of several rounds: the gaps, and the thread's own work in them.
struct Stalls {
  std::vector<double> wall, cpu;
  void add(const Stall &stall) {
    wall.push_back(stall.wallMs);
    cpu.push_back(stall.cpuMs);
  }
  QString figures() const {
    return QStringLiteral("gap median %1 ms, worst %2 ms; busy median %3 ms, worst %4 ms")
        .arg(median(wall), 0, 'f', 1)
        .arg(worst(wall), 0, 'f', 1)
        .arg(median(cpu), 0, 'f', 1)
        .arg(worst(cpu), 0, 'f', 1);
  }
};

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QTextStream out(stdout);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  QTemporaryDir dir;
  qputenv("PANTROVA_CONFIG_FILE", dir.filePath(QStringLiteral("settings.ini")).toUtf8());
  qputenv("PANTROVA_GEMINI_API_KEY", "bench-key");
  sl.holder<Localization>()->setLanguage(QStringLiteral("en"));

  // The fakes answer from a thread of their own, so serving never counts as a stall here.
  QThread serverThread;
  serverThread.start();
  QObject serverContext;
  serverContext.moveToThread(&serverThread);
  FakeGemini *gemini = nullptr;
  FakeWikipedia *wikipedia = nullptr;
  const QByteArray page = searchResultPage();
  QMetaObject::invokeMethod(
      &serverContext,
      [&] {
        gemini = new FakeGemini;
        gemini->setAnswer(recipeAnswer());
        gemini->start();
        wikipedia = new FakeWikipedia;
        wikipedia->setDefaultPage(FakeHttpServer::Response::html(page));
        wikipedia->start();
      },
      Qt::BlockingQueuedConnection);
  qputenv("PANTROVA_GEMINI_BASE_URL", gemini->baseUrl().toString().toUtf8());
  qputenv("PANTROVA_WIKIPEDIA_EN_URL", wikipedia->baseUrl().toString().toUtf8());
  qputenv("PANTROVA_WIKIPEDIA_AR_URL", wikipedia->baseUrl().toString().toUtf8());

  const IsNotConnected online = []() -> QCoro::Task<bool> { co_return false; };
  MealsViewModelImpl ours(std::make_shared<MealsGeminiProVisionImpl>(),
                          std::make_shared<FoodImageWikipediaScrapingImpl>(), online);
  MealsViewModelImpl plain(std::make_shared<MealsGeminiProVisionImpl>(), std::make_shared<ParsedOnThisThread>(),
                           online);
  const auto pictures = [](const Meal &meal) {
    QStringList links{meal.imageUrl()};
    for (const Ingredient &ingredient : meal.ingredients())
      links << ingredient.imageUrl();
    return links;
  };

  // One round of each first: connections open, caches warm, fonts registered.
  const QStringList oursFound = pictures(storage::blockingWait(ours.mealInfo(QStringLiteral("Koshari"))));
  const QStringList plainFound = pictures(storage::blockingWait(plain.mealInfo(QStringLiteral("Koshari"))));
  const bool samePictures = oursFound == plainFound && oursFound.size() == ingredientCount + 1 &&
                            oursFound.first().startsWith(QLatin1String("https://upload."));
  QElapsedTimer parseClock;
  parseClock.start();
  FoodImageWikipediaScrapingImpl::firstThumbnailSource(page);
  const double parseMs = double(parseClock.nsecsElapsed()) / 1e6;

  Stalls recipeOurs, recipePlain, idleMs;
  for (int round = 0; round < rounds; ++round) {
    idleMs.add(longestStall(idle));
    recipeOurs.add(longestStall([&] { return ours.mealInfo(QStringLiteral("Koshari")); }));
    recipePlain.add(longestStall([&] { return plain.mealInfo(QStringLiteral("Koshari")); }));
  }

  const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
  writePhotograph(photo);
  const QString overview = answer(0);
  QuestionsResults results;
  for (int n = 1; n <= 4; ++n)
    results << answer(n);
  storage::blockingWait(generateFoodScanReportPdfAfterConvertingResultsToImages(photo, results, overview));
  storage::blockingWait(reportDrawnOnThisThread(photo, results, overview));
  Stalls reportOurs, reportPlain;
  for (int round = 0; round < rounds; ++round) {
    idleMs.add(longestStall(idle));
    reportOurs.add(longestStall(
        [&] { return generateFoodScanReportPdfAfterConvertingResultsToImages(photo, results, overview); }));
    reportPlain.add(longestStall([&] { return reportDrawnOnThisThread(photo, results, overview); }));
  }

  out << "longest stall of the interface thread, " << rounds << " rounds: the longest gap between ticks of a 1 ms "
         "timer, and the most CPU time the thread spent between two ticks (busy); goal: busy worst <= "
      << stallGoalMs << " ms\n";
  out << "doing nothing for 300 ms (the machine's own floor): " << idleMs.figures() << '\n';
  out << "recipe with " << ingredientCount << " ingredients, " << ingredientCount + 1 << " result pages of "
      << page.size() / 1024 << " KiB (one parse: " << QString::number(parseMs, 'f', 1) << " ms)\n";
  out << "  pages parsed on a worker:            " << recipeOurs.figures() << '\n';
  out << "  pages parsed on the interface thread: " << recipePlain.figures() << '\n';
  out << "  pictures found: " << (samePictures ? "the same both ways" : "DIFFERENT") << '\n';
  out << "report of 5 answers (3 KB each) and a 12-megapixel photograph\n";
  out << "  made on workers:                     " << reportOurs.figures() << '\n';
  out << "  drawn on the interface thread:       " << reportPlain.figures() << '\n';

  QMetaObject::invokeMethod(
      &serverContext,
      [&] {
        delete gemini;
        delete wikipedia;
      },
      Qt::BlockingQueuedConnection);
  serverThread.quit();
  serverThread.wait();
  const bool met = worst(recipeOurs.cpu) <= stallGoalMs && worst(reportOurs.cpu) <= stallGoalMs && samePictures;
  out << (met ? "goals met\n" : "GOAL MISSED\n");
  return met ? 0 : 1;
}
