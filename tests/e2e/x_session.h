#pragma once

// The real app on a real X display (Xvfb), driven by real key presses and clicks (xdotool):
// what the journeys through the windows share.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <functional>

namespace pantrova::testing {

// Polls `condition`, letting events run, until it holds or `timeoutMs` passes.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < timeoutMs) {
    if (condition())
      return true;
    QTest::qWait(50);
  }
  return condition();
}

// An Xvfb display of its own, the first free one from :90 on. The window tests run side by
// side, so two of them can pick the same number at once; the display is ours only when its
// lock file names our Xvfb, otherwise the other test's app windows would be found as ours.
class XDisplay {
public:
  bool start(int width, int height) {
    for (int number = 90; number < 140; ++number) {
      const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
      if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) || QFile::exists(lock))
        continue;
      m_name = QStringLiteral(":%1").arg(number);
      if (!QProcess::startDetached(QStringLiteral("Xvfb"),
                                   {m_name, QStringLiteral("-screen"), QStringLiteral("0"),
                                    QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp")},
                                   QString(), &m_pid))
        return false;
      if (waitForOwnDisplay(number, lock))
        return true;
      stop();
    }
    return false;
  }

  void stop() const {
    if (m_pid > 0)
      ::kill(pid_t(m_pid), SIGTERM);
  }

  QString name() const { return m_name; }

private:
  // Xvfb writes its pid into the lock file before it listens; a loser of the race exits
  // ("server is already active") and the lock names the winner.
  bool waitForOwnDisplay(int number, const QString &lock) const {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
      QFile file(lock);
      if (file.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qint64 owner = file.readAll().trimmed().toLongLong(&ok);
        if (ok && owner != m_pid)
          return false;
        if (ok && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
          return true;
      }
      if (::kill(pid_t(m_pid), 0) != 0)
        return false;
      QThread::msleep(50);
    }
    return false;
  }

  QString m_name;
  qint64 m_pid = 0;
};

inline XDisplay &xDisplay() {
  static XDisplay display;
  return display;
}

// The app as a process in the display, with its own folders under `dir`; `extra` adds to
// (or overrides) its environment.
class AppInX {
public:
  AppInX(const QTemporaryDir &dir, int width, int height) : m_dir(dir), m_width(width), m_height(height) {}
  ~AppInX() { stop(); }

  QProcessEnvironment environment(const QString &language = QStringLiteral("en")) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", xDisplay().name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_QUICK_BACKEND");
    env.insert("PANTROVA_DATA_DIR", m_dir.filePath("data-" + language));
    env.insert("PANTROVA_CONFIG_FILE", m_dir.filePath("settings-" + language + ".ini"));
    env.insert("XDG_CACHE_HOME", m_dir.filePath("cache"));
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("PANTROVA_PROBE_HOST", "localhost");
    env.insert("LANGUAGE", language);
    // Nothing answers here unless a test points the app at a fake.
    env.insert("PANTROVA_GEMINI_BASE_URL", "http://127.0.0.1:9");
    env.insert("PANTROVA_WIKIPEDIA_EN_URL", "http://127.0.0.1:9");
    env.insert("PANTROVA_WIKIPEDIA_AR_URL", "http://127.0.0.1:9");
    return env;
  }

  // Starts the app and waits until its window is mapped, drawn and has the keyboard.
  bool start(const QProcessEnvironment &env, const QString &workingDirectory = QString()) {
    m_env = env;
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setWorkingDirectory(workingDirectory.isEmpty() ? m_dir.path() : workingDirectory);
    m_process.start(PANTROVA_APP, {"--size", QStringLiteral("%1x%2").arg(m_width).arg(m_height)});
    if (!m_process.waitForStarted())
      return false;
    QProcess search;
    search.setProcessEnvironment(env);
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "AI Pantrova"});
    if (!search.waitForFinished(30000) || search.exitCode() != 0)
      return false;
    m_window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').first().trimmed();
    // Drawn and settled, as far as a busy machine lets the screen settle.
    waitForStill(QImage(), 5000);
    return xdotool({"windowfocus", "--sync", m_window});
  }

  void stop() {
    if (m_process.state() == QProcess::NotRunning)
      return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
      m_process.kill();
      m_process.waitForFinished();
    }
  }

  bool xdotool(const QStringList &arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(m_env);
    tool.start("xdotool", arguments);
    return tool.waitForFinished(20000) && tool.exitCode() == 0;
  }

  bool key(const QString &keys) const { return xdotool({"key", "--clearmodifiers", keys}); }
  bool type(const QString &text) const { return xdotool({"type", "--delay", "20", text}); }
  bool click(int x, int y) const {
    return xdotool({"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
  }

  static QImage grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

  // Waits until the screen shows the same picture twice in a row, a quarter of a second
  // apart: the page has stopped sliding, the buttons are in place. With `from`, until the
  // still picture also differs from it.
  bool waitForStill(const QImage &from = QImage(), int timeoutMs = 15000) const {
    QImage last;
    return waitFor([&] {
      const QImage now = grab();
      const bool still = !last.isNull() && now == last && (from.isNull() || now != from);
      last = now;
      if (!still)
        QTest::qWait(200);
      return still;
    }, timeoutMs);
  }

  // Presses `keys` and waits for what they change on the screen to settle.
  bool keyAndSettle(const QString &keys) const {
    const QImage before = grab();
    return key(keys) && waitForStill(before);
  }

  // Clicks and waits for what the click changes on the screen to settle.
  bool clickAndSettle(int x, int y) const {
    const QImage before = grab();
    return click(x, y) && waitForStill(before);
  }

  const QProcessEnvironment &env() const { return m_env; }

private:
  const QTemporaryDir &m_dir;
  int m_width;
  int m_height;
  QProcess m_process;
  QProcessEnvironment m_env;
  QString m_window;
};

// Runs the test object on its own Xvfb display.
template <class Test> int runInX(int argc, char *argv[], int width, int height) {
  if (!xDisplay().start(width, height)) {
    std::fprintf(stderr, "could not start Xvfb\n");
    return 1;
  }
  qputenv("DISPLAY", xDisplay().name().toLatin1());
  qputenv("QT_QPA_PLATFORM", "xcb");
  int result = 1;
  {
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Test test;
    result = QTest::qExec(&test, argc, argv);
  }
  xDisplay().stop();
  return result;
}

} // namespace pantrova::testing
