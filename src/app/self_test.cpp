/*
 * Drives the real interface through its screens and turns whatever goes wrong into an exit status.
 * Messages caught by countingHandler() and failures reported by fail() add to the one counter
 * `problems`, which runSelfTest() reads at the end. The catalogue, a QML object, supplies route
 * arguments, components to make and the names of files that others make. pass() runs once per
 * language and theme and records what it covers; checkCoverage() then compares that with the QML
 * files in the resources, so it has to come after. Waits spin a nested event loop, so the
 * interface keeps running between steps.
 */
#include "app/self_test.h"

#include "core/di/service_locator.h"
#include "core/ui/navigator.h"
#include "features/home_and_drawer_screens/providers/general_settings_provider.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace pantrova {

namespace {

// Not reset by runSelfTest(): what goes wrong earlier, while the shell's QML loads, counts towards
// the exit status too.
int problems = 0;
QtMessageHandler previousHandler = nullptr;

// Notices about the machine the self-test runs on, not about the screens: the offscreen
// platform's about windows with a minimum size, a session without a runtime folder.
bool aboutTheMachine(const QString &message) {
  return message == QLatin1String("This plugin does not support propagateSizeHints()") ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !aboutTheMachine(message))
    ++problems;
  if (previousHandler)
    previousHandler(type, context, message);
}

// Runs events for `ms` milliseconds instead of sleeping, so bindings, timers and animations go on
// meanwhile.
void settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Lets the stack finish its transition (at most a few seconds).
void settleStack(QObject *stack) {
  QElapsedTimer waited;
  waited.start();
  // A transition may only start once events run, so `busy` is first read after a short wait.
  settle(20);
  while (stack && stack->property("busy").toBool() && waited.elapsed() < 3000)
    settle(20);
}

void fail(const QString &what) {
  ++problems;
  // Written straight to stderr: a qWarning() would pass through countingHandler() and count the
  // same failure twice.
  std::fprintf(stderr, "self-test: %s\n", qPrintable(what));
}

class SelfTest {
public:
  SelfTest(QQmlEngine &engine, QQuickWindow *window) : m_engine(engine), m_window(window) {
    m_stack = window->findChild<QObject *>(QStringLiteral("navigator"));
  }

  bool loadCatalogue() {
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Pantrova/App/SelfTestCatalogue.qml")));
    m_catalogueObject.reset(component.create());
    if (!m_catalogueObject) {
      fail(QStringLiteral("the catalogue does not load: ") + component.errorString());
      return false;
    }
    m_catalogue = m_engine.newQObject(m_catalogueObject.get());
    // newQObject() hands a parentless object to the engine's garbage collector; m_catalogueObject
    // owns this one, so it is claimed back before the collector could delete it too.
    QJSEngine::setObjectOwnership(m_catalogueObject.get(), QJSEngine::CppOwnership);
    return true;
  }

  // The home pages at both drawer widths, every route, every component.
  void pass() {
    Navigator *navigator = sl.holder<Navigator>();
    for (const int width : {1100, 1000}) {
      m_window->resize(width, 760);
      for (int page = 0; page < 3; ++page) {
        navigator->setHomePage(page);
        settle(30);
      }
    }
    navigator->setHomePage(0);

    const QJSValue arguments = m_catalogue.property(QStringLiteral("routeArguments"));
    for (const QString &route : navigator->routeNames()) {
      // A route missing from routeArguments yields undefined, which becomes an invalid QVariant.
      const QVariant argument = arguments.property(route).toVariant();
      if (!navigator->push(route, argument))
        continue;
      settleStack(m_stack);
      if (navigator->currentRoute() != route)
        fail(QStringLiteral("route %1 shows as %2").arg(route, navigator->currentRoute()));
      ++m_routesVisited;
      navigator->pop();
      settleStack(m_stack);
      // And slid in, the other way onto the stack.
      if (!navigator->slideIn(route, argument))
        continue;
      settleStack(m_stack);
      navigator->pop();
      settleStack(m_stack);
    }

    const QJSValue components = m_catalogue.property(QStringLiteral("components"));
    const int count = components.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
      const QJSValue entry = components.property(quint32(i));
      const QString file = entry.property(QStringLiteral("file")).toString();
      m_covered.insert(file);
      make(file, entry);
    }
  }

  // Makes one component in the window, runs its optional `then` function and destroys the object
  // on return. An undefined `entry`, as the extra files get, has no `qml`, `properties` or `then`,
  // so those steps are skipped.
  void make(const QString &file, const QJSValue &entry) {
    QQmlComponent component(&m_engine);
    const QJSValue source = entry.property(QStringLiteral("qml"));
    // Inline QML gets an invented URL next to `file`, so its relative imports resolve from that
    // folder. Otherwise a leading '/' means a file on disk, and anything else a path below
    // qrc:/Pantrova/.
    if (source.isString())
      component.setData(source.toString().toUtf8(),
                        QUrl(QStringLiteral("qrc:/Pantrova/") + file + QStringLiteral(".sample.qml")));
    else if (file.startsWith(QLatin1Char('/')))
      component.loadUrl(QUrl::fromLocalFile(file));
    else
      component.loadUrl(QUrl(QStringLiteral("qrc:/Pantrova/") + file));
    if (component.isError()) {
      fail(file + QStringLiteral(": ") + component.errorString());
      return;
    }
    // Creation is split in two so that the initial properties and the parent are in place before
    // completeCreate() evaluates bindings and runs Component.onCompleted.
    QObject *object = component.beginCreate(m_engine.rootContext());
    if (!object) {
      fail(file + QStringLiteral(": ") + component.errorString());
      return;
    }
    std::unique_ptr<QObject> owned(object);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    const QJSValue properties = entry.property(QStringLiteral("properties"));
    if (properties.isObject())
      component.setInitialProperties(object, properties.toVariant().toMap());
    // An item is drawn only under a window's content item; a window stands by itself. `owned`
    // still deletes the object, which takes it out of its parent.
    if (auto *item = qobject_cast<QQuickItem *>(object))
      item->setParentItem(m_window->contentItem());
    else if (!qobject_cast<QQuickWindow *>(object))
      object->setParent(m_window->contentItem());
    component.completeCreate();
    if (component.isError()) {
      fail(file + QStringLiteral(": ") + component.errorString());
      return;
    }
    QJSValue then = entry.property(QStringLiteral("then"));
    if (then.isCallable()) {
      const QJSValue result = then.call({m_engine.newQObject(object)});
      if (result.isError())
        fail(file + QStringLiteral(": ") + result.toString());
    }
    settle(30);
    ++m_made;
  }

  // Every QML file of the app is made here, or made by one that is, or is a singleton.
  void checkCoverage() {
    const QJSValue others = m_catalogue.property(QStringLiteral("madeByOthers"));
    QJSValueIterator it(others);
    while (it.hasNext()) {
      it.next();
      m_covered.insert(it.name());
    }
    QDirIterator files(QStringLiteral(":/Pantrova"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      // ":/Pantrova/App/SelfTestCatalogue.qml" becomes "App/SelfTestCatalogue.qml", the form in
      // which the catalogue names files.
      const QString relative = path.mid(QStringLiteral(":/Pantrova/").size());
      QFile text(path);
      text.open(QIODevice::ReadOnly);
      if (text.readAll().contains("pragma Singleton")) {
        probeSingleton(path);
        continue;
      }
      if (!m_covered.contains(relative))
        fail(relative + QStringLiteral(" is not in SelfTestCatalogue.qml (components or madeByOthers)"));
    }
  }

  // A singleton cannot be a component of its own: it is made through its module.
  void probeSingleton(const QString &path) {
    const QStringList parts =
        path.split(QLatin1Char('/'), Qt::SkipEmptyParts); // ":", "Pantrova", module, ...
    // ":/Pantrova/App/Foo.qml" splits into ":", "Pantrova", "App", "Foo.qml", giving module
    // "Pantrova.App" and type "Foo"; deeper folders do not enter the module name.
    const QString module = parts.value(1) + QLatin1Char('.') + parts.value(2);
    const QString name = QFileInfo(path).completeBaseName();
    QQmlComponent component(&m_engine);
    // Reading the singleton's name in a binding makes the engine create it; when that fails,
    // `probe` holds no object.
    component.setData(QStringLiteral("import QtQml\nimport %1\nQtObject { property var probe: %2 }\n")
                          .arg(module, name)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc") + path + QStringLiteral(".probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    if (!probe || !probe->property("probe").value<QObject *>())
      fail(path + QStringLiteral(": singleton could not be made: ") + component.errorString());
    ++m_made;
  }

  int made() const { return m_made; }
  int routesVisited() const { return m_routesVisited; }

private:
  QQmlEngine &m_engine;
  QQuickWindow *m_window;
  QObject *m_stack = nullptr;
  std::unique_ptr<QObject> m_catalogueObject;
  QJSValue m_catalogue;
  QSet<QString> m_covered;
  // Counts both passes, the extra files and the singletons; a component that fails before its
  // `then` step is left out.
  int m_made = 0;
  int m_routesVisited = 0;
};

} // namespace

void countProblemsForSelfTest() { previousHandler = qInstallMessageHandler(countingHandler); }

int runSelfTest(QQmlEngine &engine, QQuickWindow *window, const QStringList &extraFiles) {
  SelfTest test(engine, window);
  // A catalogue that does not load is already counted by fail(), so the summary still prints and
  // the status is 1.
  if (test.loadCatalogue()) {
    auto *settings = sl.holder<GeneralSettings>();
    settings->setLanguage(false);
    settings->setThemeMode(false);
    settle(50);
    test.pass();
    settings->setLanguage(true);
    settings->setThemeMode(true);
    settle(50);
    test.pass();
    test.checkCoverage();
    // absoluteFilePath() supplies the leading '/' by which make() recognises a file on disk.
    for (const QString &file : extraFiles)
      test.make(QFileInfo(file).absoluteFilePath(), QJSValue());
  }
  std::fprintf(stdout, "self-test: %d screens and components made, %d route visits, %d problems\n",
               test.made(), test.routesVisited(), problems);
  return problems == 0 ? 0 : 1;
}

} // namespace pantrova
