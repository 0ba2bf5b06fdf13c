// Favourite meals benchmark: with 1,000 favourites stored against an empty box, in the same
// run, (1) the app's start-up to its first frame and (2) switching to the favourites tab, to
// the frame that shows it.
//
//   bench_favorite_meals <ai-pantrova> [runs]
//
// Goal: each at most 1.1 times the same with an empty box. Exits non-zero when a goal is
// missed. The tab switch is measured in a child process of this program (one switch per
// process: the first is the one that reads the box).
#include "app/app_main.h"
#include "app/hive_boxes.h"
#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "app/startup.h"
#include "core/theme/fonts.h"
#include "features/meals/data/models/dummy_data.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"

#include "pantrova_qml_plugins.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace pantrova;

namespace {

constexpr int favoriteCount = 1000;
constexpr double goal = 1.1;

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

// A box of `count` favourites: the built-in meals over and over under ids of their own,
// each saved a second after the one before.
void fillFavorites(const QString &dataDir, int count) {
  storage::blockingWait(initHiveBoxes(dataDir));
  auto box = sl.holder<storage::BoxStore>()->box(QStringLiteral("favorite_meals"), QMetaType::fromType<Meal>());
  QList<QPair<storage::BoxKey, QVariant>> entries;
  for (int i = 0; i < count; ++i) {
    MealFields f = dummyMeals().at(i % dummyMeals().size()).fields();
    f.id = QString::number(100000 + i);
    f.timeOfSavingToFavorites = DateTimeMicros::fromMicrosecondsSinceEpoch(1'700'000'000'000'000LL + i * 1'000'000LL);
    const QString id = f.id;
    entries.append({id, QVariant::fromValue(Meal(std::move(f)))});
  }
  storage::blockingWait(box->putAll(entries));
  if (box->length() != count) {
    std::fprintf(stderr, "the box holds %lld favourites, not %d\n", static_cast<long long>(box->length()), count);
    std::exit(2);
  }
  storage::blockingWait(sl.holder<storage::BoxStore>()->closeAll());
}

double timeToFirstFrame(const QString &app, const QString &dataDir) {
  QProcess process;
  process.setProcessEnvironment(environment(dataDir));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const auto started = std::chrono::steady_clock::now().time_since_epoch();
  process.start(app, {"--exit-after-first-frame"});
  const bool finished = process.waitForFinished(60000);
  const QList<QByteArray> report = process.readAllStandardOutput().trimmed().split(' ');
  if (!finished || process.exitCode() != 0 || report.size() != 2 || report[0] != "first-frame-ns") {
    std::fprintf(stderr, "%s did not report a frame\n", qPrintable(app));
    std::exit(2);
  }
  return double(report[1].toLongLong() - std::chrono::nanoseconds(started).count()) / 1e6;
}

double timeToSwitch(const QString &self, const QString &dataDir) {
  QProcess process;
  process.setProcessEnvironment(environment(dataDir));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(self, {"--switch", dataDir});
  const bool finished = process.waitForFinished(60000);
  const QList<QByteArray> report = process.readAllStandardOutput().trimmed().split(' ');
  if (!finished || process.exitCode() != 0 || report.size() != 2 || report[0] != "switch-ms") {
    std::fprintf(stderr, "the tab switch was not measured\n");
    std::exit(2);
  }
  return report[1].toDouble();
}

QQuickItem *findItem(QQuickItem *root, const QString &name) {
  if (root->objectName() == name)
    return root;
  for (QQuickItem *child : root->childItems())
    if (QQuickItem *found = findItem(child, name))
      return found;
  return nullptr;
}

// The child: the real window on `dataDir`; once it has drawn and settled, the favourites
// tab is chosen, and the time to the frame showing it is printed.
int measureSwitch(int argc, char *argv[], const QString &dataDir) {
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
  QTimer::singleShot(1500, window, [&] {
    QQuickItem *tabs = findItem(window->contentItem(), QStringLiteral("tabsScreen"));
    if (!tabs) {
      QCoreApplication::exit(1);
      return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
      std::printf("switch-ms %.3f\n", double(clock.nsecsElapsed()) / 1e6);
      std::fflush(stdout);
      result = 0;
      QCoreApplication::quit();
    }, Qt::SingleShotConnection);
    clock.start();
    tabs->setProperty("currentIndex", 1);
    if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
      std::fprintf(stderr, "set %.3f ms\n", double(clock.nsecsElapsed()) / 1e6);
    window->update();
  });
  QGuiApplication::exec();
  return result;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc >= 3 && qstrcmp(argv[1], "--switch") == 0)
    return measureSwitch(argc, argv, QString::fromLocal8Bit(argv[2]));

  QCoreApplication app(argc, argv);
  // Leaves a box of favourites in DIR, to look at by hand.
  if (argc >= 3 && qstrcmp(argv[1], "--fill") == 0) {
    fillFavorites(QString::fromLocal8Bit(argv[2]), favoriteCount);
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_favorite_meals <ai-pantrova> [runs]\n");
    return 2;
  }
  const QString appPath = QString::fromLocal8Bit(argv[1]);
  const int runs = argc >= 3 ? std::max(3, atoi(argv[2])) : 7;
  QTemporaryDir empty, full;
  storage::blockingWait(initHiveBoxes(empty.path()));
  storage::blockingWait(sl.holder<storage::BoxStore>()->closeAll());
  fillFavorites(full.path(), favoriteCount);

  std::vector<double> startEmpty, startFull, switchEmpty, switchFull;
  const QString self = QCoreApplication::applicationFilePath();
  for (int i = 0; i < runs; ++i) {
    // Interleaved, so that a busy moment of the machine falls on both.
    startEmpty.push_back(timeToFirstFrame(appPath, empty.path()));
    startFull.push_back(timeToFirstFrame(appPath, full.path()));
    switchEmpty.push_back(timeToSwitch(self, empty.path()));
    switchFull.push_back(timeToSwitch(self, full.path()));
  }
  const double start0 = median(startEmpty), start1 = median(startFull);
  const double switch0 = median(switchEmpty), switch1 = median(switchFull);
  std::printf("median of %d runs, offscreen, software renderer\n", runs);
  std::printf("start to first frame: empty box %.1f ms, %d favourites %.1f ms, ratio %.2f (goal <= %.2f)\n",
              start0, favoriteCount, start1, start1 / start0, goal);
  std::printf("switch to the favourites tab: empty box %.1f ms, %d favourites %.1f ms, ratio %.2f (goal <= %.2f)\n",
              switch0, favoriteCount, switch1, switch1 / switch0, goal);
  return start1 / start0 <= goal && switch1 / switch0 <= goal ? 0 : 1;
}
