// Where the Gemini API key is kept, as a person's desktop has it: a real Secret Service
// (gnome-keyring) on a private D-Bus session started by this test, read back by new
// processes after the session and the keyring were restarted; the settings file, readable
// by its owner alone, where no keyring answers; the environment variable over both; and no
// key at all, which sends nothing. The key is set and read through pantrova-cli, as a
// script or a person would, and it never appears in anything the tool prints.

#include "fakes/fake_gemini.h"
#include "fakes/fake_wikipedia.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova::testing;

namespace {

// 39 characters, shaped like a real key.
const QByteArray theKey = "AIzaSyD-test0Key1Kept2In3The4Keyring567";
const QByteArray otherKey = "AIzaSyD-test0Key1From2The3Environment45";

struct Run {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// A session bus and a keyring daemon of our own, in a scratch home, with the keyring
// unlocked by its password the way a desktop's login does.
class KeyringSession {
public:
  explicit KeyringSession(const QString &home) : m_home(home) {}
  ~KeyringSession() { stop(); }

  QString busAddress() const { return m_address; }

  bool start(QString *why) {
    QDir().mkpath(m_home + "/run");
    QFile::setPermissions(m_home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_bus.setProcessEnvironment(environment());
    m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!m_bus.waitForStarted(10000) || !m_bus.waitForReadyRead(10000)) {
      *why = "dbus-daemon did not start: " + m_bus.errorString();
      return false;
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();

    m_keyring.setProcessEnvironment(environment());
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {"--foreground", "--components=secrets", "--unlock"});
    if (!m_keyring.waitForStarted(10000)) {
      *why = "gnome-keyring-daemon did not start: " + m_keyring.errorString();
      return false;
    }
    // --unlock reads the login password from standard input, up to its end.
    m_keyring.write("login-password");
    m_keyring.closeWriteChannel();
    for (int i = 0; i < 100; ++i) {
      QProcess ask;
      ask.setProcessEnvironment(environment());
      ask.start(QStringLiteral("dbus-send"), {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                              "string:org.freedesktop.secrets"});
      ask.waitForFinished(5000);
      if (ask.readAllStandardOutput().contains("boolean true"))
        return true;
      QTest::qWait(100);
    }
    *why = "the keyring never took its name on the bus: " + QString::fromUtf8(m_keyring.readAllStandardError());
    return false;
  }

  void stop() {
    for (QProcess *process : {&m_keyring, &m_bus}) {
      if (process->state() == QProcess::NotRunning)
        continue;
      process->terminate();
      if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home);
    env.insert("XDG_DATA_HOME", m_home + "/data");
    env.insert("XDG_CONFIG_HOME", m_home + "/config");
    env.insert("XDG_RUNTIME_DIR", m_home + "/run");
    env.remove("DISPLAY");
    env.remove("XDG_CURRENT_DESKTOP");
    if (!m_address.isEmpty())
      env.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
    return env;
  }

private:
  QString m_home;
  QString m_address;
  QProcess m_bus;
  QProcess m_keyring;
};

} // namespace

class ApiKeyKeepingTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;

  QString settingsFile() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

  // Every run of the tool, with what it printed; the key must never be among it.
  QList<Run> m_runs;

  QProcessEnvironment toolEnvironment(QProcessEnvironment env) const {
    env.insert("PANTROVA_CONFIG_FILE", settingsFile());
    env.insert("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString());
    env.insert("PANTROVA_WIKIPEDIA_EN_URL", m_english.baseUrl().toString());
    env.insert("PANTROVA_WIKIPEDIA_AR_URL", m_arabic.baseUrl().toString());
    env.insert("PANTROVA_PROBE_HOST", "localhost");
    return env;
  }

  // The fakes live in this process, so the event loop keeps turning while the tool runs.
  Run cli(const QProcessEnvironment &env, const QStringList &arguments, const QByteArray &input = {}) {
    QProcess process;
    process.setProcessEnvironment(toolEnvironment(env));
    process.start(QStringLiteral(PANTROVA_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000); }();
    Run run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
    m_runs << run;
    return run;
  }

  // The key a recipe request went out with.
  QByteArray keySentByARecipe(const QProcessEnvironment &env) {
    m_gemini.clear();
    const Run run = cli(env, {"recipe", "Koshari"});
    if (run.exitCode != 0 || m_gemini.requestCount() != 1)
      return "(no request: " + run.err + ")";
    return m_gemini.requests().first().header("x-goog-api-key");
  }

  QString keyInSettingsFile() const {
    return QSettings(settingsFile(), QSettings::IniFormat).value("gemini/apiKey").toString();
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Each case says for itself whether there is a key in the environment or a keyring.
    qunsetenv("PANTROVA_GEMINI_API_KEY");
    qunsetenv("PANTROVA_KEYRING");
    QVERIFY(m_gemini.start() && m_english.start() && m_arabic.start());
  }

  void init() {
    QFile::remove(settingsFile());
    m_gemini.clear();
  }

  void cleanup() {
    for (const Run &run : std::as_const(m_runs)) {
      QVERIFY2(!run.out.contains(theKey) && !run.err.contains(theKey), run.out + run.err);
      QVERIFY2(!run.out.contains(otherKey) && !run.err.contains(otherKey), run.out + run.err);
    }
    m_runs.clear();
  }

  void keyringKeepsTheKeyAcrossRestarts() {
    const QString home = m_dir.filePath("home");
    QString why;
    {
      KeyringSession session(home);
      QVERIFY2(session.start(&why), qPrintable(why));
      const Run set = cli(session.environment(), {"key", "set"}, theKey + "\n");
      QCOMPARE(set.exitCode, 0);
      QCOMPARE(set.out, QByteArray("kept in the system keyring\n"));
      // In the Secret Service itself, and nowhere in plain text.
      QProcess lookup;
      lookup.setProcessEnvironment(session.environment());
      lookup.start("secret-tool", {"lookup", "server", "ai-pantrova", "user", "gemini-api-key"});
      QVERIFY(lookup.waitForFinished(10000));
      QCOMPARE(lookup.readAllStandardOutput().trimmed(), theKey);
      QVERIFY(keyInSettingsFile().isEmpty());
    }
    // As after a restart of the desktop: a new bus, the keyring unlocked again at login.
    KeyringSession session(home);
    QVERIFY2(session.start(&why), qPrintable(why));
    const Run config = cli(session.environment(), {"config"});
    QCOMPARE(config.exitCode, 0);
    QVERIFY2(config.out.contains("gemini/apiKey (PANTROVA_GEMINI_API_KEY) = (set, 39 characters, from the system keyring)"),
             config.out);
    QCOMPARE(keySentByARecipe(session.environment()), theKey);

    // A key in the settings file is moved into the keyring when it is saved again.
    QSettings(settingsFile(), QSettings::IniFormat).setValue("gemini/apiKey", QString::fromLatin1(otherKey));
    QCOMPARE(keySentByARecipe(session.environment()), theKey);
    QCOMPARE(cli(session.environment(), {"key", "set"}, otherKey).exitCode, 0);
    QVERIFY(keyInSettingsFile().isEmpty());
    QCOMPARE(keySentByARecipe(session.environment()), otherKey);

    const Run removed = cli(session.environment(), {"key", "remove"});
    QCOMPARE(removed.out, QByteArray("no key is kept\n"));
    QVERIFY(cli(session.environment(), {"config"}).out.contains("gemini/apiKey (PANTROVA_GEMINI_API_KEY) = (not set)"));
  }

  void withoutKeyringTheSettingsFileIsPrivate() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A bus address where no bus listens: no keyring can answer.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir.filePath("no-bus"));
    // The file is there already, readable by everyone, with a setting of its own.
    {
      QSettings settings(settingsFile(), QSettings::IniFormat);
      settings.setValue("gemini/textModel", "gemini-2.5-flash");
    }
    QVERIFY(QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const Run set = cli(env, {"key", "set"}, "  " + theKey + "  \n");
    QCOMPARE(set.exitCode, 0);
    QCOMPARE(set.out, QByteArray("kept in the settings file, readable only by you (no keyring answered)\n"));
    QCOMPARE(QFile::permissions(settingsFile()) & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QCOMPARE(keyInSettingsFile(), QString::fromLatin1(theKey));
    QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value("gemini/textModel").toString(),
             QStringLiteral("gemini-2.5-flash"));
    QVERIFY2(cli(env, {"config"}).out.contains("(set, 39 characters, from the settings file)"), "config");
    QCOMPARE(keySentByARecipe(env), theKey);

    QCOMPARE(cli(env, {"key", "remove"}).exitCode, 0);
    QVERIFY(keyInSettingsFile().isEmpty());
  }

  void environmentOverridesTheStoredKey() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PANTROVA_KEYRING", "off");
    QCOMPARE(cli(env, {"key", "set"}, theKey).exitCode, 0);
    env.insert("PANTROVA_GEMINI_API_KEY", QString::fromLatin1(otherKey));
    QVERIFY(cli(env, {"config"}).out.contains("(set, 39 characters, from PANTROVA_GEMINI_API_KEY)"));
    QCOMPARE(keySentByARecipe(env), otherKey);
    const Run set = cli(env, {"key", "set"}, theKey);
    QVERIFY(set.out.contains("note: PANTROVA_GEMINI_API_KEY is set and is used instead"));
    // An empty variable takes nothing away.
    env.insert("PANTROVA_GEMINI_API_KEY", "");
    QCOMPARE(keySentByARecipe(env), theKey);
  }

  // A first run without a key sends nothing and says what to do, in the chosen language.
  void withoutAKeyNothingIsSent_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << "en" << "Add your Gemini API key in General Settings to use the AI.";
    QTest::newRow("Arabic") << "ar"
                            << QString::fromUtf8("أضف مفتاح Gemini API الخاص بك في الإعدادات العامة لاستخدام الذكاء الاصطناعي.");
  }

  void withoutAKeyNothingIsSent() {
    QFETCH(QString, language);
    QFETCH(QString, message);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PANTROVA_KEYRING", "off");
    const Run run = cli(env, {"recipe", "--lang", language, "Koshari"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err).trimmed(), message);
    QCOMPARE(m_gemini.requestCount(), 0);
  }
};

QTEST_GUILESS_MAIN(ApiKeyKeepingTest)
#include "tst_api_key_keeping.moc"
