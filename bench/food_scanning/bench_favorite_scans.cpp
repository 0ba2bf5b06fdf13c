// Favourite scans benchmark: opening the favourite scans screen with 300 stored scans, each
// with its own 12-megapixel photograph, to the first frame that shows the loaded grid,
// against the same with no favourites, in the same run.
//
//   bench_favorite_scans [runs]
//   bench_favorite_scans --fill DIR     leaves 300 favourites in DIR, to look at by hand
//
// Goal: at most 1.3 times the empty screen's time. Exits non-zero when it is missed. Each
// opening is measured in a child process of this program (one opening per process). It
// also opens a screenful of favourites (8), which makes the same cards as 300 do: the
// difference to it is what the length of the list costs.
#include "app/app_main.h"
#include "app/hive_boxes.h"
#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "app/startup.h"
#include "core/state/async_state.h"
#include "core/theme/fonts.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include "pantrova_qml_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

using namespace pantrova;

namespace {

constexpr int favoriteCount = 300;
// As many as the 1001 x 800 window shows, with the cards made beyond its edge.
constexpr int screenfulCount = 8;
constexpr double goal = 1.3;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

QProcessEnvironment environment(const QString &dataDir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QT_QUICK_BACKEND", "software");
  env.insert("PANTROVA_DATA_DIR", dataDir);
  env.insert("PANTROVA_CONFIG_FILE", dataDir + "/settings.ini");
  env.insert("LANGUAGE", "en");
  return env;
}

// A phone's photograph: 4000 x 3000 pixels of shading with grain, a few megabytes of JPEG.
void writePhotograph(const QString &path) {
  QImage image(4000, 3000, QImage::Format_RGB888);
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y) {
    uchar *line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const int grain = int(random.bounded(24u)) - 12;
      line[3 * x] = uchar(std::clamp(160 + x / 60 + grain, 0, 255));
      line[3 * x + 1] = uchar(std::clamp(90 + y / 40 + grain, 0, 255));
      line[3 * x + 2] = uchar(std::clamp(40 + (x + y) / 90 + grain, 0, 255));
    }
  }
  image.save(path, "JPEG", 90);
}

// `count` favourite scans, each saved a minute after the one before. Each record names a
// picture file of its own (links to one photograph, so the folder stays small while every
// card still decodes its own file).
void fillFavorites(const QString &dataDir, int count) {
  storage::blockingWait(initHiveBoxes(dataDir));
  auto box = storage::BoxStore::instance().box(QStringLiteral("favorite_food_scanning_results"),
                                               QMetaType::fromType<storage::ValueMap>());
  const QString folder = dataDir + QStringLiteral("/AI_Pantrova/favorite_food_scanning_images");
  QDir().mkpath(folder);
  const QString photograph = folder + QStringLiteral("/photograph.jpg");
  writePhotograph(photograph);
  const QString overview = QStringLiteral(
      "This plate holds **Koshari**, an Egyptian dish of rice, brown lentils and macaroni under a spiced tomato "
      "sauce with crisp fried onions. A plate of about 400 g gives some 700 kcal.");
  QList<QPair<storage::BoxKey, QVariant>> entries;
  for (int i = 0; i < count; ++i) {
    const QString id = QString::number(100000 + i);
    const QString copy = folder + QStringLiteral("/") + id + QStringLiteral(".jpg");
    QFile::link(photograph, copy);
    auto answers = emptyQuestionsResults();
    if (i % 2 == 0)
      (*answers)[1] = QStringLiteral("| Nutrient | Amount |\n|---|---|\n| Calories | 700 kcal |");
    const FoodScanningResultModel record(
        id, DateTimeMicros::fromMicrosecondsSinceEpoch(1'700'000'000'000'000LL + i * 60'000'000LL), copy,
        overview, answers);
    entries.append({id, QVariant::fromValue(record.toJson())});
  }
  storage::blockingWait(box->putAll(entries));
  if (box->length() != count) {
    std::fprintf(stderr, "the box holds %lld favourites, not %d\n", static_cast<long long>(box->length()), count);
    std::exit(2);
  }
  storage::blockingWait(storage::BoxStore::instance().closeAll());
}

// To the screen's first frame, and to the first frame that shows a card (or the text for
// no favourites).
std::pair<double, double> timeToOpen(const QString &self, const QString &dataDir) {
  QProcess process;
  process.setProcessEnvironment(environment(dataDir));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(self, {"--open", dataDir});
  const bool finished = process.waitForFinished(60000);
  const QList<QByteArray> report = process.readAllStandardOutput().trimmed().split(' ');
  if (!finished || process.exitCode() != 0 || report.size() != 3 || report[0] != "open-ms") {
    std::fprintf(stderr, "the opening was not measured\n");
    std::exit(2);
  }
  return {report[1].toDouble(), report[2].toDouble()};
}

// The child: the real window on `dataDir`; once it has drawn and settled, the favourite
// scans screen is slid in as the scan page does it, and the time to the first frame that
// shows its grid (or its empty text) is printed.
int measureOpening(int argc, char *argv[], const QString &dataDir) {
  QGuiApplication app(argc, argv);
  Fonts::loadAll();
  QQmlEngine engine;
  addAppImportPath(engine);
  storage::blockingWait(startCore(dataDir));
  sl.holder<Shell>()->start(&engine);
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pantrova/App/App.qml")));
  std::unique_ptr<QObject> root(component.create());
  auto *window = qobject_cast<QQuickWindow *>(root.get());
  if (!window) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  window->resize(1001, 800);
  QElapsedTimer clock;
  int result = 1;
  QPointer<QQuickItem> screen;
  double firstFrameMs = -1;
  bool contentBeforeFrame = false;
  // What the screen shows once loaded: a card, or the text saying there are none.
  const auto contentShown = [&] {
    if (!screen)
      return false;
    bool found = false;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
      if (found)
        return;
      const QString name = item->objectName();
      if ((name.startsWith(QLatin1String("foodScanItem_")) || name == QLatin1String("noFavoriteScansText")) &&
          item->isVisible()) {
        found = true;
        return;
      }
      for (QQuickItem *child : item->childItems())
        walk(child);
    };
    walk(screen);
    return found;
  };
  QTimer::singleShot(1500, window, [&] {
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { contentBeforeFrame = contentShown(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
      const double now = double(clock.nsecsElapsed()) / 1e6;
      if (firstFrameMs < 0)
        firstFrameMs = now;
      if (!contentBeforeFrame)
        return;
      std::printf("open-ms %.3f %.3f\n", firstFrameMs, now);
      std::fflush(stdout);
      result = 0;
      QCoreApplication::quit();
    });
    clock.start();
    screen = qobject_cast<QQuickItem *>(Navigator::instance()->slideIn(Routes::allFavoriteFoodScan));
    if (!screen) {
      std::fprintf(stderr, "the favourite scans screen did not open\n");
      QCoreApplication::exit(1);
      return;
    }
    window->update();
  });
  QTimer::singleShot(30000, window, [] { QCoreApplication::exit(1); });
  QGuiApplication::exec();
  return result;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc >= 3 && qstrcmp(argv[1], "--open") == 0)
    return measureOpening(argc, argv, QString::fromLocal8Bit(argv[2]));

  QGuiApplication app(argc, argv);
  if (argc >= 3 && qstrcmp(argv[1], "--fill") == 0) {
    fillFavorites(QString::fromLocal8Bit(argv[2]), argc >= 4 ? atoi(argv[3]) : favoriteCount);
    return 0;
  }
  const int runs = argc >= 2 ? std::max(3, atoi(argv[1])) : 9;
  QTemporaryDir empty, screenful, full;
  storage::blockingWait(initHiveBoxes(empty.path()));
  storage::blockingWait(storage::BoxStore::instance().closeAll());
  fillFavorites(screenful.path(), screenfulCount);
  fillFavorites(full.path(), favoriteCount);

  std::vector<double> firstEmpty, firstFull, cardsEmpty, cardsFull, firstScreenful;
  const QString self = QCoreApplication::applicationFilePath();
  for (int i = 0; i < runs; ++i) {
    // Interleaved, so that a busy moment of the machine falls on both.
    const auto none = timeToOpen(self, empty.path());
    const auto full300 = timeToOpen(self, full.path());
    firstScreenful.push_back(timeToOpen(self, screenful.path()).first);
    firstEmpty.push_back(none.first);
    cardsEmpty.push_back(none.second);
    firstFull.push_back(full300.first);
    cardsFull.push_back(full300.second);
  }
  const double first0 = median(firstEmpty), first1 = median(firstFull);
  const double cards0 = median(cardsEmpty), cards1 = median(cardsFull);
  std::printf("median of %d runs, offscreen, software renderer\n", runs);
  std::printf("opening the favourite scans, to the first frame: none %.1f ms, %d favourites %.1f ms, ratio %.2f "
              "(goal <= %.2f)\n",
              first0, favoriteCount, first1, first1 / first0, goal);
  std::printf("to the frame that shows the first cards (none: the text saying so): %.1f ms against %.1f ms\n",
              cards1, cards0);
  const double first8 = median(firstScreenful);
  std::printf("with %d favourites (the cards one screen shows): %.1f ms; %d against %d: ratio %.2f\n", screenfulCount,
              first8, favoriteCount, screenfulCount, first1 / first8);
  return first1 / first0 <= goal ? 0 : 1;
}
