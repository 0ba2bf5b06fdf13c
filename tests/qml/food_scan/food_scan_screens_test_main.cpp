// Runs the scan screens' Qt Quick tests in the real shell window, with the boxes in a
// scratch folder and the vision model pointed at the fake Gemini (or, when a test says so,
// the fake OpenAI-compatible server). The tests reach the fake,
// the pictures they need and the clipboard through the `ScanFakes` singleton (module
// Pantrova.Testing).
#include "app/app_main.h"
#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "app/startup.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"
#include "fakes/fake_gemini.h"
#include "fakes/fake_openai.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "storage/blocking_wait.h"

#include "pantrova_qml_plugins.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QDropEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>

#include <memory>

using namespace pantrova::testing;

class ScanFakes : public QObject {
  Q_OBJECT

public:
  bool start() {
    if (!m_gemini.start() || !m_openAi.start())
      return false;
    qputenv("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString().toUtf8());
    qputenv("PANTROVA_OPENAI_BASE_URL", m_openAi.apiBaseUrl().toString().toUtf8());
    qputenv("PANTROVA_OPENAI_VISION_MODEL", "llava:7b");
    qputenv("PANTROVA_PROBE_HOST", "localhost");
    reset();
    return true;
  }

  // Forgets the requests; every answer is `answer` again, and the key is the tests' own.
  Q_INVOKABLE void reset() {
    for (FakeHttpServer *fake : {static_cast<FakeHttpServer *>(&m_gemini), static_cast<FakeHttpServer *>(&m_openAi)}) {
      fake->releaseStreams();
      fake->clear();
    }
    useProvider(QStringLiteral("gemini"));
    streamIn(4, 0);
    m_gemini.clearRepliesForBodies();
    m_openAi.clearRepliesForBodies();
    answerWith(QStringLiteral("## Koshari\n\nRice, lentils and **pasta**."));
    setApiKey(QStringLiteral("test-key"));
  }
  // "gemini" or "openai": who answers from now on.
  Q_INVOKABLE void useProvider(const QString &provider) { qputenv("PANTROVA_AI_PROVIDER", provider.toUtf8()); }
  // Answers stream in `events` events, `delayMs` apart.
  Q_INVOKABLE void streamIn(int events, int delayMs) {
    m_gemini.setStreamEventCount(events, delayMs);
    m_openAi.setStreamEventCount(events, delayMs);
  }
  // Streams stop after `pieces` pieces (the head does not count) until releaseStreams().
  Q_INVOKABLE void holdStreamsAfter(int pieces) {
    m_gemini.holdStreamsAfter(pieces);
    m_openAi.holdStreamsAfter(pieces);
  }
  Q_INVOKABLE void releaseStreams() {
    m_gemini.releaseStreams();
    m_openAi.releaseStreams();
  }
  Q_INVOKABLE int piecesSent() const { return m_gemini.piecesSent() + m_openAi.piecesSent(); }
  Q_INVOKABLE int streamsCut() const { return m_gemini.streamsCut() + m_openAi.streamsCut(); }
  // The key as the environment gives it; empty: none anywhere (the keyring is off).
  Q_INVOKABLE void setApiKey(const QString &key) {
    if (key.isEmpty())
      qunsetenv("PANTROVA_GEMINI_API_KEY");
    else
      qputenv("PANTROVA_GEMINI_API_KEY", key.toUtf8());
  }
  Q_INVOKABLE void answerWith(const QString &answer) {
    m_gemini.setAnswer(answer);
    m_openAi.setAnswer(answer);
  }
  Q_INVOKABLE void answerSlowly(const QString &answer, int delayMs) {
    FakeHttpServer::Response reply = FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(answer));
    reply.delayMs = delayMs;
    m_gemini.setReply(reply);
  }
  Q_INVOKABLE void answerWithStatus(int status) {
    m_gemini.setReply(FakeHttpServer::Response::json("{\"error\":{\"code\":" + QByteArray::number(status) + "}}", status));
  }

  // The diet verdict's request (the only one asking for "does_not_fit") gets `answer`, or
  // fails with `status`.
  Q_INVOKABLE void answerVerdictWith(const QString &answer) {
    m_gemini.setReplyForBodyWith("does_not_fit", FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(answer)));
  }
  Q_INVOKABLE void failVerdictWith(int status) {
    m_gemini.setReplyForBodyWith("does_not_fit", FakeHttpServer::Response::json("{}", status));
  }
  Q_INVOKABLE int verdictRequestCount() const {
    int count = 0;
    for (const auto &request : m_gemini.requests())
      count += request.body.contains("does_not_fit") ? 1 : 0;
    return count;
  }

  Q_INVOKABLE int requestCount() const { return m_gemini.requestCount(); }
  // Per request, in order: -1 for an overview, else the question choice it asks.
  Q_INVOKABLE QVariantList choicesAsked() const {
    const QStringList prompts = pantrova::foodScanPrompts(QStringLiteral("en")) + pantrova::foodScanPrompts(QStringLiteral("ar"));
    QVariantList asked;
    for (const auto &request : m_gemini.requests()) {
      const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
      if (body.is_discarded())
        continue;
      const auto &parts = body["contents"].back()["parts"];
      const QString last = parts.back().contains("text")
                               ? QString::fromStdString(parts.back()["text"].get<std::string>()) : QString();
      const int index = int(prompts.indexOf(last));
      asked << (index < 0 ? -1 : index % 4);
    }
    return asked;
  }
  // The Base64 picture of request `i`.
  Q_INVOKABLE QString pictureSent(int i) const {
    const auto &requests = m_gemini.requests();
    if (i < 0 || i >= requests.size())
      return {};
    const auto body = nlohmann::json::parse(requests.at(i).body.toStdString(), nullptr, false);
    if (body.is_discarded())
      return {};
    for (const auto &part : body["contents"].back()["parts"]) {
      if (part.contains("inlineData"))
        return QString::fromStdString(part["inlineData"]["data"].get<std::string>());
    }
    return {};
  }
  // The Base64 form of a file, as the service sends it.
  Q_INVOKABLE QString base64Of(const QString &path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64()) : QString();
  }

  // A 40 × 30 picture in `format` (by Qt's writer) in a scratch folder; its path.
  Q_INVOKABLE QString writePicture(const QString &name, const QString &format) const {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0xE6, 0x7E, 0x22));
    const QString path = m_pictures.filePath(name);
    return image.save(path, format.toLatin1().constData()) ? path : QString();
  }
  Q_INVOKABLE QString writeBytes(const QString &name, const QByteArray &bytes) const {
    QFile file(m_pictures.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
      return {};
    file.write(bytes);
    return file.fileName();
  }
  Q_INVOKABLE bool removeFile(const QString &path) const { return QFile::remove(path); }
  Q_INVOKABLE bool exists(const QString &path) const { return QFile::exists(path); }
  Q_INVOKABLE QString digestOf(const QString &path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
               : QString();
  }

  Q_INVOKABLE void putPictureOnClipboard() const {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x86, 0xC1));
    QGuiApplication::clipboard()->setImage(image);
  }
  Q_INVOKABLE void putFileOnClipboard(const QString &path) const {
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    QGuiApplication::clipboard()->setMimeData(data);
  }
  Q_INVOKABLE QUrl fileUrl(const QString &path) const { return QUrl::fromLocalFile(path); }

  // A file where the folder of the favourites' picture copies belongs: saving fails.
  Q_INVOKABLE bool blockPictureCopies(bool blocked) const {
    const QString folder = qEnvironmentVariable("PANTROVA_DATA_DIR") + QStringLiteral("/AI_Pantrova");
    if (!blocked)
      return QFile::remove(folder) || !QFile::exists(folder);
    if (QFileInfo(folder).isDir())
      return false;
    QFile file(folder);
    return file.open(QIODevice::WriteOnly);
  }

  // A file dragged from a file manager over the window to (x, y): enter and move; then
  // dropped there, or taken away again.
  Q_INVOKABLE void dragFileOver(QObject *window, qreal x, qreal y, const QString &path) {
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow)
      return;
    m_dragged = std::make_unique<QMimeData>();
    m_dragged->setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = QPointF(x, y).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, m_dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(quickWindow, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, m_dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(quickWindow, &move);
  }
  Q_INVOKABLE void dropDragged(QObject *window, qreal x, qreal y) {
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow || !m_dragged)
      return;
    QDropEvent drop(QPointF(x, y), Qt::CopyAction, m_dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(quickWindow, &drop);
  }

private:
  FakeGemini m_gemini;
  FakeOpenAi m_openAi;
  QTemporaryDir m_pictures;
  std::unique_ptr<QMimeData> m_dragged;
};

class Setup : public QObject {
  Q_OBJECT

public Q_SLOTS:
  void applicationAvailable() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("PANTROVA_CONFIG_FILE", m_data.filePath(QStringLiteral("settings.ini")).toUtf8());
    qputenv("PANTROVA_DATA_DIR", m_data.filePath(QStringLiteral("data")).toUtf8());
    if (!m_fakes.start())
      qFatal("the fake Gemini could not start");
    pantrova::Fonts::loadAll();
    pantrova::Fonts::loadArabic();
    pantrova::sl.holder<pantrova::Platform>()->setDryRun(true);
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    pantrova::addAppImportPath(*engine);
    qmlRegisterSingletonInstance("Pantrova.Testing", 1, 0, "ScanFakes", &m_fakes);
    if (!m_started) {
      pantrova::storage::blockingWait(pantrova::startCore(m_data.filePath(QStringLiteral("data"))));
      m_started = true;
    }
    pantrova::sl.holder<pantrova::Shell>()->start(engine);
  }

private:
  QTemporaryDir m_data;
  ScanFakes m_fakes;
  bool m_started = false;
};

QUICK_TEST_MAIN_WITH_SETUP(pantrova_food_scan_screens_tests, Setup)

#include "food_scan_screens_test_main.moc"
