// Favourite scans benchmark: opening the favourite scans screen with 300 stored scans, each
// with its own 12-megapixel photograph, to the first frame whose cards in view show their
// photographs, against a yardstick in the same run: the same favourites loaded the same way
// into a grid of the same cells, each a plain Image of the same photograph decoded at the
// same size and a plain Text of the same overview (baseline_favorites.qml).
//
//   bench_favorite_scans [runs]
//   bench_favorite_scans --fill DIR [COUNT]   leaves 300 (or COUNT) favourites in DIR, to look at by hand
//
// Goals: the screen with 300 favourites at most 1.3 times the yardstick with 300, and at
// most 1.1 times the screen with a screenful of favourites (8): the length of the list
// must cost next to nothing. Exits non-zero when one is missed. Each opening is measured
// in a child process of this program (one opening per process), interleaved, so a busy
// moment of the machine falls on all of them.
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
#include <cmath>
#include <functional>
#include <cstdio>
#include <vector>

using namespace pantrova;

namespace {

constexpr int favoriteCount = 300;
// As many as the 1001 x 800 window shows, with the cards made beyond its edge.
constexpr int screenfulCount = 8;
constexpr double goalAgainstYardstick = 1.3;
constexpr double goalAgainstScreenful = 1.1;

const QString realScreen = QStringLiteral("qrc:/Pantrova/FavoriteFoodScan/AllFavoriteFoodScanScreen.qml");
const QString yardstick = QStringLiteral("qrc:/bench/baseline_favorites.qml");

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
  auto box = sl.holder<storage::BoxStore>()->box(QStringLiteral("favorite_food_scanning_results"),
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
  storage::blockingWait(sl.holder<storage::BoxStore>()->closeAll());
}

// Milliseconds from the push of `screen` to the first frame whose cards in view show
// their photographs.
double timeToOpen(const QString &self, const QString &dataDir, const QString &screen) {
  QProcess process;
  process.setProcessEnvironment(environment(dataDir));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(self, {"--open", dataDir, screen});
  const bool finished = process.waitForFinished(60000);
  const QList<QByteArray> report = process.readAllStandardOutput().trimmed().split(' ');
  if (!finished || process.exitCode() != 0 || report.size() != 2 || report[0] != "open-ms") {
    std::fprintf(stderr, "the opening of %s was not measured\n", qPrintable(screen));
    std::exit(2);
  }
  return report[1].toDouble();
}

// The child: the real window on `dataDir`; once it has drawn and settled, `screenUrl` is
// slid in as the scan page slides in the favourite scans, and the time to the first frame
// in which every cell in view has its photograph decoded is printed.
int measureOpening(int argc, char *argv[], const QString &dataDir, const QString &screenUrl) {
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
  bool shownBeforeFrame = false;
  // Every cell in view shows its photograph: as many decoded pictures inside the window as
  // the grid has cells in view (none while the grid is not made yet).
  const auto picturesShown = [&] {
    if (!screen)
      return false;
    QQuickItem *grid = nullptr;
    int ready = 0;
    const QRectF inView(QPointF(0, 0), window->size());
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
      const QString name = item->objectName();
      if (name == QLatin1String("allFavoritesGrid") || name == QLatin1String("baselineGrid"))
        grid = item;
      if ((name == QLatin1String("scanPicture") || name == QLatin1String("favoritePicture")) &&
          item->property("status").toInt() == 1 /* Image.Ready */ && item->isVisible() &&
          item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(inView))
        ++ready;
      for (QQuickItem *child : item->childItems())
        walk(child);
    };
    walk(screen);
    if (!grid || grid->height() <= 0)
      return false;
    const int columns = qMax(1, qRound(grid->width() / grid->property("cellWidth").toReal()));
    const int rows = int(std::ceil(grid->height() / grid->property("cellHeight").toReal()));
    const int expected = qMin(grid->property("count").toInt(), columns * rows);
    return expected > 0 && ready >= expected;
  };
  QTimer::singleShot(1500, window, [&] {
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { shownBeforeFrame = picturesShown(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
      if (!shownBeforeFrame)
        return;
      std::printf("open-ms %.3f\n", double(clock.nsecsElapsed()) / 1e6);
      std::fflush(stdout);
      result = 0;
      QCoreApplication::quit();
    });
    clock.start();
    // The real screen by its route, as the app opens it; the yardstick by its address.
    const QVariant target = screenUrl == realScreen ? QVariant(Routes::allFavoriteFoodScan) : QVariant(QUrl(screenUrl));
    screen = qobject_cast<QQuickItem *>(sl.holder<Navigator>()->slideIn(target));
    if (!screen) {
      std::fprintf(stderr, "%s did not open\n", qPrintable(screenUrl));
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
  if (argc >= 4 && qstrcmp(argv[1], "--open") == 0)
    return measureOpening(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

  QGuiApplication app(argc, argv);
  if (argc >= 3 && qstrcmp(argv[1], "--fill") == 0) {
    fillFavorites(QString::fromLocal8Bit(argv[2]), argc >= 4 ? atoi(argv[3]) : favoriteCount);
    return 0;
  }
  const int runs = argc >= 2 ? std::max(3, atoi(argv[1])) : 9;
  QTemporaryDir screenful, full;
  fillFavorites(screenful.path(), screenfulCount);
  fillFavorites(full.path(), favoriteCount);

  std::vector<double> yardstick300, screen300, screen8;
  const QString self = QCoreApplication::applicationFilePath();
  for (int i = 0; i < runs; ++i) {
    yardstick300.push_back(timeToOpen(self, full.path(), yardstick));
    screen300.push_back(timeToOpen(self, full.path(), realScreen));
    screen8.push_back(timeToOpen(self, screenful.path(), realScreen));
  }
  const double base = median(yardstick300), full300 = median(screen300), few = median(screen8);
  const double againstYardstick = full300 / base, againstScreenful = full300 / few;
  std::printf("median of %d runs, offscreen, software renderer, to the frame whose cards in view show their "
              "photographs\n",
              runs);
  std::printf("yardstick (Image + Text cells), %d favourites: %.1f ms\n", favoriteCount, base);
  std::printf("favourite scans screen, %d favourites: %.1f ms; %d favourites: %.1f ms\n", favoriteCount, full300,
              screenfulCount, few);
  std::printf("%d favourites against the yardstick: ratio %.2f (goal <= %.2f)\n", favoriteCount, againstYardstick,
              goalAgainstYardstick);
  std::printf("%d favourites against %d: ratio %.2f (goal <= %.2f)\n", favoriteCount, screenfulCount,
              againstScreenful, goalAgainstScreenful);
  return againstYardstick <= goalAgainstYardstick && againstScreenful <= goalAgainstScreenful ? 0 : 1;
}
