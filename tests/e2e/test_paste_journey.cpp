// Keys reach only the page in sight, in the real app on a real X display (Xvfb): the Scan
// Food page is reached from the bottom bar, past the search page, and Ctrl+V is pressed
// with xdotool while another program (xclip) holds the clipboard. Text there never lands
// in the search field passed on the way; a picture there is scanned (the fake vision model
// gets it). In English and in Arabic.
//
// Controls are found as a screen reader finds them, by their accessible names on the
// accessibility bus (AT-SPI), on a private session bus of the test's own; what the test
// waits for are states read there or at the fake, never fixed times.

#include "fakes/fake_gemini.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>
#include <optional>

using namespace pantrova::testing;

namespace {

constexpr int windowWidth = 1100;
constexpr int windowHeight = 760;

QString g_display;
qint64 g_xvfb = 0;

// Starts Xvfb on the first free display.
bool startXvfb() {
  for (int number = 90; number < 140; ++number) {
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
        QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
      continue;
    g_display = QStringLiteral(":%1").arg(number);
    if (!QProcess::startDetached(QStringLiteral("Xvfb"),
                                 {g_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("%1x%2x24").arg(windowWidth).arg(windowHeight), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp")},
                                 QString(), &g_xvfb))
      return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
      if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        return true;
      QThread::msleep(50);
    }
    return false;
  }
  return false;
}

// Polls `condition` until it holds or `timeoutMs` passes.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < timeoutMs) {
    if (condition())
      return true;
    QTest::qWait(50);
  }
  return condition();
}

// An object on the accessibility bus.
struct Accessible {
  QString bus;
  QString path;
};

// The accessibility bus of a private session: its own D-Bus daemon and AT-SPI bus
// launcher, which starts the registry the app announces itself to.
class AccessibilityBus {
public:
  bool start(const QString &runtimeDir) {
    m_session.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!m_session.waitForStarted() || !waitFor([this] { return m_session.canReadLine(); }, 10000))
      return false;
    m_sessionAddress = QString::fromLatin1(m_session.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_sessionAddress);
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("DISPLAY", g_display);
    m_launcher.setProcessEnvironment(env);
    m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {"--launch-immediately"});
    if (!m_launcher.waitForStarted())
      return false;
    QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, QStringLiteral("testSession"));
    QString address;
    waitFor([&] {
      const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
          "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
      if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        address = reply.arguments().first().toString();
      return !address.isEmpty();
    }, 10000);
    if (address.isEmpty())
      return false;
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("testAccessibility"));
    return m_bus.isConnected();
  }

  void stop() {
    for (QProcess *process : {&m_launcher, &m_session}) {
      if (process->state() == QProcess::NotRunning)
        continue;
      process->terminate();
      if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished();
      }
    }
  }

  QString sessionAddress() const { return m_sessionAddress; }

  QList<Accessible> children(const Accessible &node) const {
    const QDBusMessage reply = call(node, "org.a11y.atspi.Accessible", "GetChildren");
    QList<Accessible> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
      return found;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      QString bus;
      QDBusObjectPath path;
      list.beginStructure();
      list >> bus >> path;
      list.endStructure();
      found << Accessible{bus, path.path()};
    }
    list.endArray();
    return found;
  }

  QString property(const Accessible &node, const char *name) const {
    QDBusMessage message = QDBusMessage::createMethodCall(node.bus, node.path, "org.freedesktop.DBus.Properties", "Get");
    message << QStringLiteral("org.a11y.atspi.Accessible") << QString::fromLatin1(name);
    const QDBusMessage reply = m_bus.call(message);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
      return {};
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
  }

  QString roleName(const Accessible &node) const {
    const QDBusMessage reply = call(node, "org.a11y.atspi.Accessible", "GetRoleName");
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
  }

  // Where it is on the screen.
  QRect extents(const Accessible &node) const {
    const QDBusMessage reply = call(node, "org.a11y.atspi.Component", "GetExtents", {quint32(0)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
      return {};
    const QDBusArgument box = reply.arguments().first().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
  }

  QString text(const Accessible &node) const {
    const QDBusMessage reply = call(node, "org.a11y.atspi.Text", "GetText", {0, -1});
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
  }

  // The first object named `name` (and of role `role`, when given) that lies in the window.
  std::optional<Accessible> find(const QString &name, const QString &role = QString()) const {
    QList<Accessible> queue = children({QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")});
    while (!queue.isEmpty()) {
      const Accessible node = queue.takeFirst();
      if (property(node, "Name") == name && (role.isEmpty() || roleName(node) == role)) {
        const QRect box = extents(node);
        if (box.width() > 0 && QRect(0, 0, windowWidth, windowHeight).contains(box.center()))
          return node;
      }
      queue << children(node);
    }
    return std::nullopt;
  }

private:
  QDBusMessage call(const Accessible &node, const char *interface, const char *method, const QVariantList &arguments = {}) const {
    QDBusMessage message = QDBusMessage::createMethodCall(node.bus, node.path, QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    return m_bus.call(message);
  }

  QProcess m_session;
  QProcess m_launcher;
  QString m_sessionAddress;
  QDBusConnection m_bus{QStringLiteral("unconnected")};
};

// The interface's texts the test looks for, per language.
struct Names {
  QString scanFood;
  QString search;
  QString camera;
  QString searchField;
};

Names namesFor(const QString &language) {
  if (language == QLatin1String("ar"))
    return {QStringLiteral("مسح الطعام"), QStringLiteral("بحث"), QStringLiteral("الحصول على صورة طعام للمسح"),
            QStringLiteral("بحث عن وجبات باستخدام الذكاء الإصطناعي")};
  return {QStringLiteral("Scan Food"), QStringLiteral("Search"), QStringLiteral("Get Image to Scan"),
          QStringLiteral("Search Meals Using AI")};
}

} // namespace

class TestPasteJourney : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  std::optional<FakeGemini> m_gemini;
  AccessibilityBus m_accessibility;
  QProcess m_app;
  QProcess m_clipboard;

  QProcessEnvironment environment(const QString &language) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", g_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_QUICK_BACKEND");
    env.insert("PANTROVA_DATA_DIR", m_dir.filePath("data-" + language));
    env.insert("PANTROVA_CONFIG_FILE", m_dir.filePath("settings-" + language + ".ini"));
    env.insert("XDG_CACHE_HOME", m_dir.filePath("cache"));
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", m_dir.filePath("runtime"));
    env.insert("PANTROVA_PROBE_HOST", "localhost");
    env.insert("LANGUAGE", language);
    env.insert("PANTROVA_GEMINI_BASE_URL", m_gemini->baseUrl().toString());
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_accessibility.sessionAddress());
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return env;
  }

  bool xdotool(const QStringList &arguments) {
    QProcess tool;
    tool.setProcessEnvironment(environment("en"));
    tool.start("xdotool", arguments);
    return tool.waitForFinished(20000) && tool.exitCode() == 0;
  }

  // Another program owns the clipboard, offering `bytes` as `type`; it serves until the
  // next owner takes over.
  bool putOnClipboard(const QByteArray &bytes, const QString &type) {
    stopClipboard();
    m_clipboard.setProcessEnvironment(environment("en"));
    m_clipboard.start("xclip", {"-quiet", "-selection", "clipboard", "-t", type, "-i"});
    if (!m_clipboard.waitForStarted())
      return false;
    m_clipboard.write(bytes);
    m_clipboard.closeWriteChannel();
    // Owned once X reports the type among the clipboard's targets.
    return waitFor([&] {
      QProcess targets;
      targets.setProcessEnvironment(environment("en"));
      targets.start("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
      return targets.waitForFinished(5000) && targets.readAllStandardOutput().contains(type.toLatin1());
    });
  }

  void stopClipboard() {
    if (m_clipboard.state() == QProcess::NotRunning)
      return;
    m_clipboard.kill();
    m_clipboard.waitForFinished();
  }

  void stopApp() {
    if (m_app.state() == QProcess::NotRunning)
      return;
    m_app.terminate();
    if (!m_app.waitForFinished(10000)) {
      m_app.kill();
      m_app.waitForFinished();
    }
  }

  // Clicks the object named `name` (of `role`) in the middle, once it is on the screen.
  bool clickNamed(const QString &name, const QString &role = QString()) {
    std::optional<Accessible> found;
    if (!waitFor([&] { return (found = m_accessibility.find(name, role)).has_value(); }))
      return false;
    const QPoint middle = m_accessibility.extents(*found).center();
    return xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y()), "click", "1"});
  }

  // The object named `name`, once it lies in the window and has stopped moving (the pages
  // slide, the floating buttons rise into place).
  std::optional<Accessible> settled(const QString &name) {
    std::optional<Accessible> found;
    QRect last;
    const bool ok = waitFor([&] {
      found = m_accessibility.find(name);
      if (!found)
        return false;
      const QRect now = m_accessibility.extents(*found);
      const bool still = now == last;
      last = now;
      return still;
    });
    return ok ? found : std::nullopt;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("runtime"));
    QFile::setPermissions(m_dir.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_gemini.emplace();
    QVERIFY(m_gemini->start());
    m_gemini->setAnswer(QStringLiteral("## A plate of Koshari\n\nRice, lentils and pasta."));
    QVERIFY2(m_accessibility.start(m_dir.filePath("runtime")), "the accessibility bus did not start");
  }

  void cleanup() {
    stopApp();
    stopClipboard();
  }

  void cleanupTestCase() { m_accessibility.stop(); }

  void pasteOnScanFood_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Arabic") << QStringLiteral("ar");
  }

  void pasteOnScanFood() {
    QFETCH(QString, language);
    const Names names = namesFor(language);
    m_gemini->clear();
    m_gemini->setAnswer(QStringLiteral("## A plate of Koshari\n\nRice, lentils and pasta."));

    m_app.setProcessEnvironment(environment(language));
    m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_app.start(PANTROVA_APP, {"--size", QStringLiteral("%1x%2").arg(windowWidth).arg(windowHeight)});
    QVERIFY(m_app.waitForStarted());
    QVERIFY2(settled(names.scanFood), "the bottom bar on the accessibility bus");
    QProcess search;
    search.setProcessEnvironment(environment(language));
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "AI Pantrova"});
    QVERIFY(search.waitForFinished(30000) && search.exitCode() == 0);
    const QString window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').first().trimmed();
    QVERIFY(xdotool({"windowfocus", "--sync", window}));

    // Text on the clipboard; Scan Food from the bar, past the search page; Ctrl+V.
    QVERIFY(putOnClipboard("koshari from the clipboard", QStringLiteral("UTF8_STRING")));
    QVERIFY(clickNamed(names.scanFood, QStringLiteral("page tab")));
    QVERIFY2(settled(names.camera), "the Scan Food page in view, its buttons in place");
    QVERIFY(xdotool({"key", "--clearmodifiers", "ctrl+v"}));
    // The search field passed on the way took nothing.
    QVERIFY(clickNamed(names.search, QStringLiteral("page tab")));
    const std::optional<Accessible> field = settled(names.searchField);
    QVERIFY(field.has_value());
    QCOMPARE(m_accessibility.text(*field), QString());
    QCOMPARE(m_gemini->requestCount(), 0);

    // A picture on the clipboard, pasted on Scan Food, is scanned.
    QFile picture(QStringLiteral(PANTROVA_SOURCE_DIR "/tests/data/food_scanning/dish.png"));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QVERIFY(putOnClipboard(picture.readAll(), QStringLiteral("image/png")));
    QVERIFY(clickNamed(names.scanFood, QStringLiteral("page tab")));
    QVERIFY(settled(names.camera));
    QVERIFY(xdotool({"key", "--clearmodifiers", "ctrl+v"}));
    QTRY_COMPARE_WITH_TIMEOUT(m_gemini->requestCount(), 1, 15000);
    QVERIFY(QString::fromUtf8(m_gemini->requests().at(0).body).contains("\"mimeType\":\"image/png\""));
    stopApp();
  }
};

int main(int argc, char *argv[]) {
  if (!startXvfb()) {
    std::fprintf(stderr, "could not start Xvfb\n");
    return 1;
  }
  qputenv("DISPLAY", g_display.toLatin1());
  qputenv("QT_QPA_PLATFORM", "xcb");
  int result = 1;
  {
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestPasteJourney test;
    result = QTest::qExec(&test, argc, argv);
  }
  ::kill(pid_t(g_xvfb), SIGTERM);
  return result;
}

#include "test_paste_journey.moc"
