// Runs the meal screens' Qt Quick tests in the real shell window, with the boxes in a
// scratch folder and the recipe and picture services pointed at the fakes. The tests reach
// the fakes through the `Fakes` singleton (module Pantrova.Testing).
#include "app/app_main.h"
#include "app/shell_controller.h"
#include "core/di/service_locator.h"
#include "app/startup.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"
#include "fakes/fake_gemini.h"
#include "fakes/fake_wikipedia.h"
#include "features/meals/views/picture_cache.h"
#include "storage/blocking_wait.h"

#include "pantrova_qml_plugins.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QImage>
#include <QBuffer>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace pantrova::testing;

// What the tests ask of the fake servers.
class Fakes : public QObject {
  Q_OBJECT

public:
  Fakes() {
    // Every dish and ingredient gets a picture: a plain square served by `pictures`, with
    // no cache headers. Two addresses fail instead: one closes the connection unanswered,
    // one answers with a page that is no picture. Once the server is "gone", every
    // connection is closed unanswered.
    m_pictures.setHandler([this](const FakeHttpServer::Request &request) {
      if (m_picturesGone || request.path() == "/closed.png")
        return FakeHttpServer::Response::drop();
      if (request.path() == "/not-a-picture.png")
        return FakeHttpServer::Response::html("<html><body>Not here</body></html>");
      QImage image(64, 64, QImage::Format_RGB32);
      image.fill(QColor(0xFF, 0x00, 0xFF));
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      FakeHttpServer::Response response;
      response.contentType = "image/png";
      response.body = png;
      return response;
    });
  }

  bool start() {
    if (!m_gemini.start() || !m_english.start() || !m_arabic.start() || !m_pictures.start())
      return false;
    qputenv("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString().toUtf8());
    qputenv("PANTROVA_WIKIPEDIA_EN_URL", m_english.baseUrl().toString().toUtf8());
    qputenv("PANTROVA_WIKIPEDIA_AR_URL", m_arabic.baseUrl().toString().toUtf8());
    qputenv("PANTROVA_WIKIPEDIA_REFERER", "https://www.example.org/");
    qputenv("PANTROVA_PROBE_HOST", "localhost");
    reset();
    return true;
  }

  // The dishes asked of the recipe model, in order, exactly as sent.
  Q_INVOKABLE QStringList dishesAsked() const {
    QStringList dishes;
    for (const auto &request : m_gemini.requests()) {
      const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
      if (body.is_discarded())
        continue;
      dishes.append(QString::fromStdString(body["contents"].back()["parts"][0]["text"].get<std::string>()));
    }
    return dishes;
  }

  // The next answers: a recipe (the default Koshari, in Arabic), or a failure.
  Q_INVOKABLE void answerWithRecipe(const QString &fixture) {
    m_gemini.setAnswer(QString::fromUtf8(FakeGemini::fixture(fixture)));
  }
  // The diet verdict's request (the only one asking for "does_not_fit") gets `answer`, or
  // with a status other than 200 fails.
  Q_INVOKABLE void answerVerdictWith(const QString &answer, int status) {
    m_gemini.setReplyForBodyWith("does_not_fit",
                                 FakeHttpServer::Response::json(FakeGemini::replyBodyWithAnswer(answer), status));
  }
  Q_INVOKABLE QStringList verdictBodies() const {
    QStringList bodies;
    for (const auto &request : m_gemini.requests())
      if (request.body.contains("does_not_fit"))
        bodies << QString::fromUtf8(request.body);
    return bodies;
  }
  Q_INVOKABLE void answerWithStatus(int status) {
    m_gemini.setReply(FakeHttpServer::Response::json("{\"error\":{\"code\":" + QByteArray::number(status) + "}}", status));
  }
  Q_INVOKABLE void answerSlowly(int delayMs) {
    FakeHttpServer::Response reply = FakeHttpServer::Response::json(
        FakeGemini::replyBodyWithAnswer(QString::fromUtf8(FakeGemini::fixture(QStringLiteral("meals/answer_koshari.md")))));
    reply.delayMs = delayMs;
    m_gemini.setReply(reply);
  }

  // The streamed recipe stops after `count` pieces (-1: never) until released.
  Q_INVOKABLE void holdRecipeAfter(int count) {
    m_gemini.setStreamEventCount(12);
    m_gemini.holdStreamsAfter(count);
  }
  Q_INVOKABLE void releaseRecipe() { m_gemini.releaseStreams(); }

  // The key as the environment gives it; empty: none anywhere (the keyring is off).
  Q_INVOKABLE void setApiKey(const QString &key) {
    if (key.isEmpty())
      qunsetenv("PANTROVA_GEMINI_API_KEY");
    else
      qputenv("PANTROVA_GEMINI_API_KEY", key.toUtf8());
  }

  // Forgets the requests and goes back to the Koshari recipe with pictures for all, and
  // the tests' own key.
  Q_INVOKABLE void reset() {
    setApiKey(QStringLiteral("test-key"));
    m_gemini.clear();
    m_gemini.releaseStreams();
    m_gemini.setStreamEventCount(4);
    m_gemini.clearRepliesForBodies();
    m_english.clear();
    m_arabic.clear();
    m_pictures.clear();
    m_picturesGone = false;
    answerWithRecipe(QStringLiteral("meals/answer_koshari.md"));
    // The app puts "https:" before a thumbnail's address, as Wikipedia gives them without a
    // scheme; the fake serves plain HTTP, so these pictures fail and show placeholders.
    // tst_picture_cache covers pictures over the network.
    const QByteArray page = FakeWikipedia::pageWithThumbnail("//127.0.0.1:" + QByteArray::number(m_pictures.port()) + "/dish.png");
    m_english.setDefaultPage(FakeHttpServer::Response::html(page));
    m_arabic.setDefaultPage(FakeHttpServer::Response::html(page));
  }

  Q_INVOKABLE int pictureRequests() const { return m_pictures.requestCount(); }
  // `name` on the picture server, by `scheme`: "https" speaks TLS to a server that does not.
  Q_INVOKABLE QString pictureAddress(const QString &scheme, const QString &name) const {
    return QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(m_pictures.port()).arg(name);
  }
  Q_INVOKABLE void setPicturesGone(bool gone) { m_picturesGone = gone; }

private:
  bool m_picturesGone = false;
  FakeGemini m_gemini;
  FakeWikipedia m_english;
  FakeWikipedia m_arabic;
  FakeHttpServer m_pictures;
};

class Setup : public QObject {
  Q_OBJECT

public Q_SLOTS:
  void applicationAvailable() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("PANTROVA_CONFIG_FILE", m_data.filePath(QStringLiteral("settings.ini")).toUtf8());
    if (!m_fakes.start())
      qFatal("the fake servers could not start");
    pantrova::Fonts::loadAll();
    pantrova::Fonts::loadArabic();
    pantrova::sl.holder<pantrova::Platform>()->setDryRun(true);
  }

  void qmlEngineAvailable(QQmlEngine *engine) {
    pantrova::addAppImportPath(*engine);
    pantrova::installPictureCache(*engine, m_data.filePath(QStringLiteral("pictures")));
    qmlRegisterSingletonInstance("Pantrova.Testing", 1, 0, "Fakes", &m_fakes);
    if (!m_started) {
      pantrova::storage::blockingWait(pantrova::startCore(m_data.filePath(QStringLiteral("data"))));
      m_started = true;
    }
    pantrova::sl.holder<pantrova::Shell>()->start(engine);
  }

private:
  QTemporaryDir m_data;
  Fakes m_fakes;
  bool m_started = false;
};

QUICK_TEST_MAIN_WITH_SETUP(pantrova_meal_screens_tests, Setup)

#include "meal_screens_test_main.moc"
