// Runs the settings screens' Qt Quick tests in the real shell window, with the boxes in a
// scratch folder, the settings file a scratch file, no key anywhere, and a fake Gemini on
// 127.0.0.1 for the AI card's "Check". The TestControl singleton (module Pantrova.Test)
// lets a test steer what the test cannot reach from QML: the fake's answers, being
// offline, environment variables, failing box writes, the stored key, and
// `pantrova-cli box dump`.
#include "app/app_main.h"
#include "app/hive_boxes.h"
#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "app/startup.h"
#include "core/config/api_key_store.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"
#include "fakes/fake_gemini.h"
#include "fakes/fake_openai.h"
#include "storage/blocking_wait.h"
#include "storage/box_store.h"
#include "unit/storage/box_test_support.h"

#include "pantrova_qml_plugins.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace pantrova;

class TestControl : public QObject {
  Q_OBJECT
  Q_PROPERTY(int requestCount READ requestCount)
  Q_PROPERTY(QString screenshotFolder READ screenshotFolder CONSTANT)
  Q_PROPERTY(int openAiRequestCount READ openAiRequestCount)
  Q_PROPERTY(QString openAiUrl READ openAiUrl CONSTANT)

public:
  explicit TestControl(QString dataDir, QObject *parent = nullptr) : QObject(parent), m_dataDir(std::move(dataDir)) {}

  testing::FakeGemini gemini;
  testing::FakeOpenAi openAi;

  int requestCount() const { return gemini.requestCount(); }
  int openAiRequestCount() const { return openAi.requestCount(); }
  QString openAiUrl() const { return openAi.apiBaseUrl().toString(); }
  QString screenshotFolder() const {
    const QString folder = QStringLiteral(PANTROVA_BINARY_DIR "/screenshots/settings");
    QDir().mkpath(folder);
    return folder;
  }

  Q_INVOKABLE void resetGemini() {
    gemini.clear();
    openAi.clear();
    openAi.setRequiredKey({});
    gemini.setAcceptedKey({});
    gemini.setCatalogueReply({});
    setOffline(false);
  }
  Q_INVOKABLE void setAcceptedKey(const QString &key) { gemini.setAcceptedKey(key.toUtf8()); }
  Q_INVOKABLE void setOpenAiRequiredKey(const QString &key) { openAi.setRequiredKey(key.toUtf8()); }
  // The service refuses every key, in these words of its own.
  Q_INVOKABLE void setRefusal(const QString &message) {
    const QJsonObject error{{QStringLiteral("code"), 403}, {QStringLiteral("message"), message},
                            {QStringLiteral("status"), QStringLiteral("PERMISSION_DENIED")}};
    gemini.setCatalogueReply(testing::FakeHttpServer::Response::json(
        QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(), 403));
  }
  // Offline as the probe sees it: its host does not resolve.
  Q_INVOKABLE void setOffline(bool offline) {
    qputenv("PANTROVA_PROBE_HOST", offline ? "no-such-host.invalid" : "localhost");
  }
  // The stored key, read below QML: the card itself is never given it.
  Q_INVOKABLE QString storedKey() const { return sl.holder<ApiKeyStores>()->of().key(); }
  Q_INVOKABLE void forgetKey() { storage::blockingWait(sl.holder<ApiKeyStores>()->of().store({})); }
  Q_INVOKABLE QString env(const QString &name) const { return qEnvironmentVariable(qPrintable(name)); }
  Q_INVOKABLE void setEnv(const QString &name, const QString &value) { qputenv(qPrintable(name), value.toUtf8()); }
  Q_INVOKABLE void unsetEnv(const QString &name) { qunsetenv(qPrintable(name)); }

  // From now on every box write fails, as on a full disk; the boxes are opened again on a
  // file layer that refuses them.
  Q_INVOKABLE void failBoxWrites(bool fail) {
    auto &store = *sl.holder<storage::BoxStore>();
    if (fail) {
      auto faulty = std::make_shared<storage::testing::FaultyFileSystem>();
      faulty->writeBudget = 0;
      store.setFileSystem(faulty);
    } else {
      store.setFileSystem(nullptr);
    }
    storage::blockingWait(store.closeAll());
    storage::blockingWait(initHiveBoxes(m_dataDir));
  }

  // The frames of a box file as `pantrova-cli box dump` prints them.
  Q_INVOKABLE QVariantList boxDump(const QString &box) const {
    QProcess cli;
    cli.start(QStringLiteral(PANTROVA_CLI),
              {QStringLiteral("box"), QStringLiteral("dump"), m_dataDir + QLatin1Char('/') + box + QStringLiteral(".pbox")});
    cli.waitForFinished(30000);
    QVariantList frames;
    for (const QByteArray &line : cli.readAllStandardOutput().split('\n'))
      if (!line.trimmed().isEmpty())
        frames << QJsonDocument::fromJson(line).toVariant();
    return frames;
  }

private:
  QString m_dataDir;
};

class Setup : public QObject {
  Q_OBJECT

public Q_SLOTS:
  void applicationAvailable() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("PANTROVA_CONFIG_FILE", m_data.filePath(QStringLiteral("settings.ini")).toUtf8());
    qunsetenv("PANTROVA_GEMINI_API_KEY");
    qunsetenv("PANTROVA_TEXT_MODEL");
    qunsetenv("PANTROVA_VISION_MODEL");
    for (const char *name : {"PANTROVA_AI_PROVIDER", "PANTROVA_OPENAI_BASE_URL", "PANTROVA_OPENAI_API_KEY",
                             "PANTROVA_OPENAI_TEXT_MODEL", "PANTROVA_OPENAI_VISION_MODEL"})
      qunsetenv(name);
    Fonts::loadAll();
    Fonts::loadArabic();
    sl.holder<Platform>()->setDryRun(true);
    m_control = new TestControl(m_data.path(), this);
    m_control->gemini.start();
    m_control->openAi.start();
    qputenv("PANTROVA_GEMINI_BASE_URL", m_control->gemini.baseUrl().toString().toUtf8());
    m_control->setOffline(false);
    qmlRegisterSingletonInstance("Pantrova.Test", 1, 0, "TestControl", m_control);
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    addAppImportPath(*engine);
    if (!m_started) {
      storage::blockingWait(startCore(m_data.path()));
      storeDietFlagsOfAnEarlierRun();
      m_started = true;
    }
    sl.holder<Shell>()->start(engine);
  }

private:
  // PANTROVA_TEST_STORED_DIET_FLAGS (keys of the box, comma-separated) stands for what an
  // earlier run left in the box: written before the shell first reads it.
  void storeDietFlagsOfAnEarlierRun() {
    const auto box = sl.holder<storage::BoxStore>()->box(QStringLiteral("meals_settings"));
    const QString flags = qEnvironmentVariable("PANTROVA_TEST_STORED_DIET_FLAGS");
    for (const QString &key : flags.split(QLatin1Char(','), Qt::SkipEmptyParts))
      storage::blockingWait(box->put(key.trimmed(), true));
  }

  QTemporaryDir m_data;
  TestControl *m_control = nullptr;
  bool m_started = false;
};

QUICK_TEST_MAIN_WITH_SETUP(pantrova_settings_tests, Setup)

#include "settings_test_main.moc"
