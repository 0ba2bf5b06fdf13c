// The settings card's "Check": what the service says about a key and two models, asked
// of the fake Gemini's model catalogue, and the texts the card shows when it cannot ask.

#include "core/config/api_key_store.h"
#include "core/di/service_locator.h"
#include "core/network/network_info.h"
#include "core/state/async_state.h"
#include "features/home_and_drawer_screens/providers/ai_settings_provider.h"
#include "fakes/fake_gemini.h"
#include "l10n/localization.h"
#include "storage/blocking_wait.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

class FixedProbe : public NetworkInfo {
public:
  bool online = true;
  QCoro::Task<bool> isConnected() override { co_return online; }
};

using Response = FakeHttpServer::Response;

// Every text a value holds, maps and lists included.
QStringList textsIn(const QVariant &value) {
  if (value.typeId() == QMetaType::QVariantMap) {
    QStringList texts;
    const QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
      texts << it.key() << textsIn(it.value());
    return texts;
  }
  if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
    QStringList texts;
    for (const QVariant &item : value.toList())
      texts << textsIn(item);
    return texts;
  }
  return {value.toString()};
}

// 39 characters, as Google's keys are.
const QString storedKey = QStringLiteral("AIzaSyStored0Key1For2The3Card4Test5wxyz");
const QString environmentKey = QStringLiteral("AIzaSyFromThe0Environment1Variable2lmno");

Response fixtureReply(const char *name, int status) {
  return Response::json(FakeGemini::fixture(QStringLiteral("real/gemini-json/") + QLatin1String(name)), status);
}

} // namespace

class GeminiAccessCheckTest : public QObject {
  Q_OBJECT

  // Runs the card's check and waits for its outcome.
  AsyncState *check(const QString &key, const QString &text, const QString &vision) {
    auto *outcome = new AsyncState(this);
    m_settings->check(key, text, vision, outcome);
    if (outcome->isLoading())
      [&] { QTRY_VERIFY_WITH_TIMEOUT(!outcome->isLoading(), 10000); }();
    return outcome;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    qputenv("PANTROVA_CONFIG_FILE", m_dir.filePath(QStringLiteral("settings.ini")).toUtf8());
    qputenv("PANTROVA_KEYRING", "off");
    qunsetenv("PANTROVA_GEMINI_API_KEY");
    QVERIFY(m_gemini.start());
    qputenv("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString().toUtf8());
    sl.registerLazySingleton<NetworkInfo>([this] { return m_probe; });
    m_settings = std::make_unique<AiSettings>(nullptr);
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
  }

  void init() {
    m_gemini.clear();
    m_gemini.setAcceptedKey("good-key");
    m_gemini.setCatalogueReply({});
    m_probe->online = true;
  }

  void verdicts_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("textModel");
    QTest::addColumn<QString>("visionModel");
    QTest::addColumn<Response>("catalogueReply"); // empty body: the fake looks the model up
    QTest::addColumn<QString>("keyVerdict");
    QTest::addColumn<QString>("textVerdict");
    QTest::addColumn<QString>("visionVerdict");
    QTest::addColumn<QByteArrayList>("targets"); // the requests, in order

    const QByteArray flash = "/v1beta/models/gemini-flash-latest";
    QTest::newRow("good key, two models") << "good-key" << "gemini-flash-latest" << "gemini-2.5-pro" << Response()
                                          << "accepted" << "works" << "works"
                                          << QByteArrayList{flash, "/v1beta/models/gemini-2.5-pro"};
    QTest::newRow("one model for both is asked about once")
        << "good-key" << "gemini-flash-latest" << " gemini-flash-latest " << Response() << "accepted" << "works"
        << "works" << QByteArrayList{flash};
    QTest::newRow("key refused: the models stay unchecked")
        << "bad-key" << "gemini-flash-latest" << "gemini-2.5-pro" << Response() << "refused" << "unchecked"
        << "unchecked" << QByteArrayList{"/v1beta/models/gemini-flash-latest"};
    QTest::newRow("retired and unknown models")
        << "good-key" << "gemini-pro" << "gemini-pro-vision" << Response() << "accepted" << "notFound"
        << "notFound"
        << QByteArrayList{"/v1beta/models/gemini-pro", "/v1beta/models/gemini-pro-vision"};
    QTest::newRow("a model that writes no answers")
        << "good-key" << "text-embedding-004" << "gemini-flash-latest" << Response() << "accepted"
        << "notForContent" << "works"
        << QByteArrayList{"/v1beta/models/text-embedding-004", flash};
    QTest::newRow("quota used up") << "good-key" << "gemini-flash-latest" << "gemini-2.5-pro"
                                   << fixtureReply("fb-vertexai-error-429-quota-exceeded.json", 429) << "overQuota"
                                   << "unchecked" << "unchecked" << QByteArrayList{flash};
    QTest::newRow("API not enabled for the key's project")
        << "good-key" << "gemini-flash-latest" << "gemini-flash-latest"
        << fixtureReply("fb-googleai-error-403-api-not-enabled.json", 403) << "refused" << "unchecked"
        << "unchecked" << QByteArrayList{flash};
    // Nothing that is not a model name goes into an address.
    QTest::newRow("not a model name") << "good-key" << "../models?x=1" << "gemini-flash-latest" << Response()
                                      << "accepted" << "notAName" << "works" << QByteArrayList{flash};
    QTest::newRow("no model name at all: nothing is sent")
        << "good-key" << "" << "a b" << Response() << "unchecked" << "notAName" << "notAName" << QByteArrayList{};
    QTest::newRow("no key: nothing is sent") << "  " << "gemini-flash-latest" << "gemini-2.5-pro" << Response()
                                             << "missing" << "unchecked" << "unchecked" << QByteArrayList{};
  }

  void verdicts() {
    QFETCH(QString, key);
    QFETCH(QString, textModel);
    QFETCH(QString, visionModel);
    QFETCH(Response, catalogueReply);
    QFETCH(QString, keyVerdict);
    QFETCH(QString, textVerdict);
    QFETCH(QString, visionVerdict);
    QFETCH(QByteArrayList, targets);
    m_gemini.setCatalogueReply(catalogueReply);

    const AsyncState *outcome = check(key, textModel, visionModel);
    QVERIFY2(outcome->isDone(), qPrintable(outcome->errorText()));
    const QVariantMap result = outcome->result().toMap();
    QCOMPARE(result.value("key").toString(), keyVerdict);
    QCOMPARE(result.value("text").toMap().value("verdict").toString(), textVerdict);
    QCOMPARE(result.value("vision").toMap().value("verdict").toString(), visionVerdict);
    QCOMPARE(result.value("text").toMap().value("name").toString(), textModel.trimmed());
    QByteArrayList sent;
    for (const auto &request : m_gemini.requests()) {
      QCOMPARE(request.method, QByteArray("GET"));
      QCOMPARE(request.header("x-goog-api-key"), key.toUtf8());
      sent << request.target;
    }
    QCOMPARE(sent, targets);
  }

  // The service's words about a refused key are shown, without the key if it quotes it.
  void refusalIsExplainedWithoutTheKey() {
    m_gemini.setAcceptedKey({});
    m_gemini.setCatalogueReply(Response::json(
        R"({"error":{"code":403,"message":"API key AIzaSyQuoted-key-123 is not allowed to call this API.","status":"PERMISSION_DENIED"}})",
        403));
    const AsyncState *outcome = check(QStringLiteral("AIzaSyQuoted-key-123"), QStringLiteral("gemini-flash-latest"),
                                      QStringLiteral("gemini-flash-latest"));
    const QVariantMap result = outcome->result().toMap();
    QCOMPARE(result.value("key").toString(), QStringLiteral("refused"));
    QCOMPARE(result.value("serviceMessage").toString(), QStringLiteral("API key … is not allowed to call this API."));
  }

  // QML sees everything AiSettings offers; the key itself must not be among it, whether it
  // is stored or comes from the environment. Only its last four characters are.
  void theKeyNeverReachesQml_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fromEnvironment");
    QTest::newRow("stored") << storedKey << false;
    QTest::newRow("from the environment") << environmentKey << true;
  }

  void theKeyNeverReachesQml() {
    QFETCH(QString, key);
    QFETCH(bool, fromEnvironment);
    if (fromEnvironment)
      qputenv("PANTROVA_GEMINI_API_KEY", key.toUtf8());
    else
      storage::blockingWait(sl.holder<ApiKeyStores>()->of().store(key));
    const auto restore = qScopeGuard([] {
      qunsetenv("PANTROVA_GEMINI_API_KEY");
      storage::blockingWait(sl.holder<ApiKeyStores>()->of().store({}));
    });
    QVERIFY(m_settings->hasApiKey());

    const QMetaObject *meta = m_settings->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      for (const QString &text : textsIn(property.read(m_settings.get())))
        QVERIFY2(!text.contains(key.mid(4, 8)), property.name());
    }
    QCOMPARE(m_settings->property("apiKeyEnding").toString(), key.right(4));
    // Nor can a method hand it over: none QML can call answers with a text.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal)
        continue;
      const int type = method.returnType();
      QVERIFY2(type != QMetaType::QString && type != QMetaType::QByteArray && type != QMetaType::QVariant &&
                   type != QMetaType::QVariantMap && type != QMetaType::QStringList,
               method.methodSignature().constData());
    }
  }

  // A key too short to keep anything hidden once four characters are out shows none.
  void aShortKeyShowsNoEnding() {
    qputenv("PANTROVA_GEMINI_API_KEY", "abc-12345");
    QCOMPARE(m_settings->apiKeyEnding(), QString());
    qunsetenv("PANTROVA_GEMINI_API_KEY");
    QCOMPARE(m_settings->apiKeyEnding(), QString());
  }

  // The card no longer holds the key: "Check" with no key typed asks about the one in use,
  // with a key typed (a replacement not yet saved) about that one.
  void checkWithoutATypedKeyUsesTheKeyInUse() {
    storage::blockingWait(sl.holder<ApiKeyStores>()->of().store(storedKey));
    const auto restore = qScopeGuard([] { storage::blockingWait(sl.holder<ApiKeyStores>()->of().store({})); });
    m_gemini.setAcceptedKey(storedKey.toUtf8());
    const AsyncState *outcome = check(QString(), QStringLiteral("gemini-flash-latest"), QStringLiteral("gemini-flash-latest"));
    QCOMPARE(outcome->result().toMap().value("key").toString(), QStringLiteral("accepted"));
    QCOMPARE(m_gemini.requests().last().header("x-goog-api-key"), storedKey.toUtf8());
    outcome = check(QStringLiteral("bad-key"), QStringLiteral("gemini-flash-latest"), QStringLiteral("gemini-flash-latest"));
    QCOMPARE(outcome->result().toMap().value("key").toString(), QStringLiteral("refused"));
    QCOMPARE(m_gemini.requests().last().header("x-goog-api-key"), QByteArray("bad-key"));
  }

  void failures_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("requests");
    QTest::newRow("offline") << "offline" << "en" << "You are currently offline" << 0;
    QTest::newRow("offline, Arabic") << "offline" << "ar" << QString::fromUtf8("أنت غير متصل بالانترنت") << 0;
    QTest::newRow("server error") << "server" << "en" << "Something went wrong, please try again later." << 1;
    QTest::newRow("no answer") << "unreachable" << "en" << "The Gemini service could not be reached." << 0;
    QTest::newRow("no answer, Arabic") << "unreachable" << "ar" << QString::fromUtf8("تعذّر الوصول إلى خدمة Gemini.")
                                       << 0;
  }

  void failures() {
    QFETCH(QString, situation);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(int, requests);
    sl.holder<Localization>()->setLanguage(language);
    m_probe->online = situation != QLatin1String("offline");
    if (situation == QLatin1String("server"))
      m_gemini.setCatalogueReply(Response::json("{}", 500));
    std::optional<FakeGemini> closed;
    if (situation == QLatin1String("unreachable")) {
      // A port that was just free: nothing listens there.
      closed.emplace();
      QVERIFY(closed->start());
      const QByteArray address = closed->baseUrl().toString().toUtf8();
      closed.reset();
      qputenv("PANTROVA_GEMINI_BASE_URL", address);
    }
    const AsyncState *outcome = check(QStringLiteral("good-key"), QStringLiteral("gemini-flash-latest"),
                                      QStringLiteral("gemini-2.5-pro"));
    qputenv("PANTROVA_GEMINI_BASE_URL", m_gemini.baseUrl().toString().toUtf8());
    sl.holder<Localization>()->setLanguage(QStringLiteral("en"));
    QVERIFY(outcome->isFailed());
    QCOMPARE(outcome->errorText(), text);
    QCOMPARE(m_gemini.requestCount(), requests);
  }

private:
  QTemporaryDir m_dir;
  FakeGemini m_gemini;
  std::shared_ptr<FixedProbe> m_probe = std::make_shared<FixedProbe>();
  std::unique_ptr<AiSettings> m_settings;
};

QTEST_GUILESS_MAIN(GeminiAccessCheckTest)
#include "tst_gemini_access_check.moc"
