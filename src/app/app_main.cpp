#include "app/app_main.h"

#include "app/first_frame_report.h"
#include "app/self_test.h"
#include "app/shell_controller.h"
#include "app/startup.h"
#include "core/config/api_key_store.h"
#include "core/config/config.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"
#include "core/ui/navigator.h"
#include "features/meals/views/picture_cache.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"
#include "core/di/service_locator.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include "pantrova_version.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace pantrova {

namespace {

struct Options {
  bool selfTest = false;
  bool exitAfterFirstFrame = false;
  QString screenshot;
  std::optional<int> page;
  QString route;
  QVariant routeArgument;
  QString language;
  QString theme;
  QSize size;
  QString qmlFile;
};

// Options that decide how Qt itself starts must be read before the application object exists.
bool hasFlag(int argc, char *argv[], const char *flag) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], flag) == 0)
      return true;
  return false;
}

std::optional<Options> parseOptions(const QStringList &arguments, QString *error) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("AI Pantrova: decide what to cook, understand what you eat."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption selfTest(QStringLiteral("self-test"), QStringLiteral("Make every screen and component with sample data and exit; non-zero on any QML warning or error (with --qml, that file too)."));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Render the view offscreen to FILE (PNG) once it has settled, then exit."), QStringLiteral("FILE"));
  const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("Home page to show: 0, 1 or 2."), QStringLiteral("N"));
  const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("Named route to push, e.g. /General-Settings_Screen."), QStringLiteral("NAME"));
  const QCommandLineOption argument(QStringLiteral("argument"), QStringLiteral("The route's argument as JSON."), QStringLiteral("JSON"));
  const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Interface language for this run: en or ar."), QStringLiteral("CODE"));
  const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("Theme for this run: light or dark."), QStringLiteral("MODE"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size WxH in logical pixels."), QStringLiteral("WxH"));
  const QCommandLineOption qml(QStringLiteral("qml"), QStringLiteral("Show this QML file (an Item) instead of the home page; for looking at components."), QStringLiteral("FILE"));
  const QCommandLineOption firstFrame(QStringLiteral("exit-after-first-frame"), QStringLiteral("Exit as soon as the first frame is shown (start-up benchmark)."));
  parser.addOptions({selfTest, screenshot, page, route, argument, lang, theme, size, qml, firstFrame});
  if (!parser.parse(arguments)) {
    *error = parser.errorText();
    return std::nullopt;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    *error = parser.helpText();
    return std::nullopt;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    *error = QStringLiteral("ai-pantrova " PANTROVA_VERSION);
    return std::nullopt;
  }
  Options options;
  options.selfTest = parser.isSet(selfTest);
  options.exitAfterFirstFrame = parser.isSet(firstFrame);
  options.screenshot = parser.value(screenshot);
  if (parser.isSet(page)) {
    bool ok = false;
    const int value = parser.value(page).toInt(&ok);
    if (!ok || value < 0 || value > 2) {
      *error = QStringLiteral("--page takes 0, 1 or 2");
      return std::nullopt;
    }
    options.page = value;
  }
  options.route = parser.value(route);
  if (parser.isSet(argument)) {
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(("[" + parser.value(argument) + "]").toUtf8(), &jsonError);
    if (jsonError.error != QJsonParseError::NoError) {
      *error = QStringLiteral("--argument is not JSON: ") + jsonError.errorString();
      return std::nullopt;
    }
    options.routeArgument = document.array().first().toVariant();
  }
  options.language = parser.value(lang);
  if (!options.language.isEmpty() && options.language != QLatin1String("en") && options.language != QLatin1String("ar")) {
    *error = QStringLiteral("--lang takes en or ar");
    return std::nullopt;
  }
  options.theme = parser.value(theme);
  if (!options.theme.isEmpty() && options.theme != QLatin1String("light") && options.theme != QLatin1String("dark")) {
    *error = QStringLiteral("--theme takes light or dark");
    return std::nullopt;
  }
  if (parser.isSet(size)) {
    const QStringList parts = parser.value(size).split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const int w = parts.value(0).toInt(&okW), h = parts.value(1).toInt(&okH);
    if (parts.size() != 2 || !okW || !okH || w < 100 || h < 100) {
      *error = QStringLiteral("--size takes WxH, e.g. 1001x760");
      return std::nullopt;
    }
    options.size = QSize(w, h);
  }
  options.qmlFile = parser.value(qml);
  return options;
}

int showStartupFailure(QQmlApplicationEngine &engine, const StartupFailure &failure, bool interactive) {
  std::fprintf(stderr, "%s\n%s\n", qPrintable(failure.english), qPrintable(failure.arabic));
  if (!interactive)
    return 1;
  engine.setInitialProperties({{QStringLiteral("english"), failure.english}, {QStringLiteral("arabic"), failure.arabic}});
  engine.load(QUrl(QStringLiteral("qrc:/Pantrova/App/StartupError.qml")));
  if (engine.rootObjects().isEmpty())
    return 1;
  QGuiApplication::exec();
  return 1;
}

// Waits until nothing has been drawn for a while (animations, images), then grabs.
void grabWhenSettled(QQuickWindow *window, const QString &file) {
  // Offscreen, the window takes the pointer as resting on its corner, where it would hover
  // (and show the tooltip of) whatever button sits there; a picture of a screen shows it
  // untouched. (On a real display the pointer is the user's and stays where it is.)
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
          // Into the window and out again: the screen tells the window the pointer left.
          QCursor::setPos(window->screen(), window->geometry().center());
          QCursor::setPos(window->screen(), window->geometry().topLeft() - QPoint(100, 100));
        },
        Qt::SingleShotConnection);
  auto *timer = new QTimer(window);
  timer->setSingleShot(true);
  timer->setInterval(600);
  auto *deadline = new QElapsedTimer;
  deadline->start();
  QObject::connect(window, &QQuickWindow::frameSwapped, timer, [timer, deadline] {
    if (deadline->elapsed() < 8000)
      timer->start();
  });
  QObject::connect(timer, &QTimer::timeout, window, [window, file, deadline] {
    delete deadline;
    const QImage image = window->grabWindow();
    const bool saved = !image.isNull() && image.save(file, "PNG");
    if (!saved)
      std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    QCoreApplication::exit(saved ? 0 : 1);
  });
  timer->start();
}

// Loads App.qml on the engine's loader thread, then makes the window.
std::unique_ptr<QObject> createWindow(QQmlEngine &engine) {
  QQmlComponent component(&engine);
  component.loadUrl(QUrl(QStringLiteral("qrc:/Pantrova/App/App.qml")), QQmlComponent::Asynchronous);
  if (component.isLoading()) {
    QEventLoop loop;
    QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
    loop.exec();
  }
  std::unique_ptr<QObject> root(component.isReady() ? component.create() : nullptr);
  if (!root)
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
  return root;
}

} // namespace

void addAppImportPath(QQmlEngine &engine) {
  // Our modules' qmldir files are compiled in under qrc:/<Uri as path>.
  engine.addImportPath(QStringLiteral("qrc:/"));
}

int runApp(int argc, char *argv[]) {
  // Without TZ the C library reads /etc/localtime again at every conversion to local time:
  // opening a thousand favourite meals read it two thousand times. This names the same
  // zone, read once; Qt takes this value for the system's own zone.
  if (!qEnvironmentVariableIsSet("TZ"))
    qputenv("TZ", ":/etc/localtime");
  // Asking for the version or the options needs no display.
  const bool headless = hasFlag(argc, argv, "--screenshot") || hasFlag(argc, argv, "--self-test") ||
                        hasFlag(argc, argv, "--version") || hasFlag(argc, argv, "-v") ||
                        hasFlag(argc, argv, "--help") || hasFlag(argc, argv, "-h");
  if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (headless && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
    qputenv("QT_QUICK_BACKEND", "software");

  if (hasFlag(argc, argv, "--self-test"))
    countProblemsForSelfTest();

  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("AI Pantrova"));
  QGuiApplication::setOrganizationName(QStringLiteral("AI Pantrova"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("AI Pantrova"));
  QGuiApplication::setApplicationVersion(QStringLiteral(PANTROVA_VERSION));
  // Lets the desktop match the window to the installed entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.aipantrova.aipantrova"));
  QQuickStyle::setStyle(QStringLiteral("Material"));

  QString optionError;
  const std::optional<Options> options = parseOptions(QCoreApplication::arguments(), &optionError);
  if (!options) {
    // --help and --version answer on standard output and succeed; a bad option fails.
    const bool asked = optionError.startsWith(QLatin1String("Usage")) || optionError.startsWith(QLatin1String("ai-pantrova "));
    std::fprintf(asked ? stdout : stderr, "%s\n", qPrintable(optionError));
    return asked ? 0 : 2;
  }
  // The keyring answers over D-Bus, in the background; the first search or scan comes later
  // and waits for it if it must.
  auto keyringAnswer = sl.holder<ApiKeyStores>()->of().load();
  Q_UNUSED(keyringAnswer);

  // Every face is registered here, on this thread, before the engine, the style or any text
  // resolves a font (see Fonts::loadAll for what registering later or elsewhere did).
  Fonts::loadAll();
  QQmlApplicationEngine engine;
  addAppImportPath(engine);
  installPictureCache(engine);

  // Looking at the app must never touch the user's own data (or wait on its locks).
  std::optional<QTemporaryDir> scratch;
  QString dataDir = Config::dataDir();
  if ((options->selfTest || !options->screenshot.isEmpty()) && qEnvironmentVariableIsEmpty("PANTROVA_DATA_DIR")) {
    scratch.emplace();
    dataDir = scratch->path();
  }
  if (!options->screenshot.isEmpty() || options->selfTest)
    sl.holder<Platform>()->setDryRun(true);

  try {
    // QCoro::waitFor never returns when the task throws; this one rethrows.
    storage::blockingWait(startCore(dataDir));
  } catch (...) {
    return showStartupFailure(engine, describeStartupFailure(std::current_exception(), dataDir),
                              !headless && !options->exitAfterFirstFrame);
  }

  // Choices for this run only go into the (scratch) settings before the first frame.
  auto *settings = sl.holder<GeneralSettings>();
  if (!options->language.isEmpty())
    settings->setLanguage(options->language == QLatin1String("ar"));
  if (!options->theme.isEmpty())
    settings->setThemeMode(options->theme == QLatin1String("dark"));
  sl.holder<Shell>()->start(&engine);
  std::unique_ptr<QObject> root = createWindow(engine);
  auto *window = qobject_cast<QQuickWindow *>(root.get());
  if (!window)
    return 1;
  if (options->size.isValid())
    window->resize(options->size);
  if (options->selfTest)
    return runSelfTest(engine, window, options->qmlFile.isEmpty() ? QStringList() : QStringList{options->qmlFile});

  if (!options->qmlFile.isEmpty()) {
    QQmlComponent component(&engine, QUrl::fromLocalFile(QFileInfo(options->qmlFile).absoluteFilePath()));
    auto *item = qobject_cast<QQuickItem *>(component.create(engine.rootContext()));
    if (!item) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return 1;
    }
    if (!sl.holder<Navigator>()->pushScreen(QVariant::fromValue(item)))
      return 1;
  }
  if (options->page)
    sl.holder<Navigator>()->setHomePage(*options->page);
  if (!options->route.isEmpty() && !sl.holder<Navigator>()->push(options->route, options->routeArgument)) {
    std::fprintf(stderr, "--route: no route named %s; the routes are %s\n", qPrintable(options->route),
                 qPrintable(sl.holder<Navigator>()->routeNames().join(QStringLiteral(", "))));
    return 2;
  }

  if (!headless) {
    // After the first frame: decoding the five sizes loads the picture plugins, about a
    // tenth of the time to the first frame, for an icon the desktop shows a moment later.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
          QIcon icon;
          for (const int size : {16, 32, 48, 64, 128})
            icon.addFile(QStringLiteral(":/icons/ai-pantrova-%1.png").arg(size), QSize(size, size));
          QGuiApplication::setWindowIcon(icon);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  }
  if (options->exitAfterFirstFrame)
    reportFirstFrameThenQuit(window);
  if (!options->screenshot.isEmpty())
    grabWhenSettled(window, options->screenshot);

  return QGuiApplication::exec();
}

} // namespace pantrova
