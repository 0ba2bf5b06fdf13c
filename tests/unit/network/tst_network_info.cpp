// The connectivity probe with a resolver the test controls: what counts as online, the time
// limit, no caching, and which failures are errors rather than "offline".
#include "core/network/network_info.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QScopeGuard>
#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace pantrova;

namespace {

// Records every lookup; answers at once when told to, else when the test says.
class FakeResolver : public HostResolver {
public:
  struct Lookup {
    int id;
    QString hostName;
    Callback done;
  };

  std::optional<QHostInfo> immediateAnswer;
  QList<Lookup> lookups;
  QList<int> aborted;

  int lookup(const QString &hostName, Callback done) override {
    const int id = int(lookups.size()) + 1;
    lookups.append({id, hostName, done});
    if (immediateAnswer)
      done(*immediateAnswer);
    return id;
  }
  void abort(int lookupId) override { aborted.append(lookupId); }
};

QHostInfo answer(QHostInfo::HostInfoError error, const QList<QHostAddress> &addresses) {
  QHostInfo info;
  info.setError(error);
  info.setAddresses(addresses);
  return info;
}

bool probe(NetworkInfo &info) { return QCoro::waitFor(info.isConnected()); }

// What a caller awaiting isNotConnected catches, as text; empty when nothing was thrown.
QCoro::Task<QString> invalidArgumentFrom(NetworkInfo &info) {
  try {
    co_await info.isNotConnected();
  } catch (const std::invalid_argument &error) {
    co_return QString::fromUtf8(error.what());
  }
  co_return QString();
}

} // namespace

class TestNetworkInfo : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void answerDecides_data() {
    QTest::addColumn<QHostInfo>("info");
    QTest::addColumn<bool>("connected");
    QTest::newRow("an address") << answer(QHostInfo::NoError, {QHostAddress(QStringLiteral("142.250.74.36"))}) << true;
    QTest::newRow("an IPv6 address") << answer(QHostInfo::NoError, {QHostAddress(QStringLiteral("2a00:1450::1"))}) << true;
    QTest::newRow("no address") << answer(QHostInfo::NoError, {}) << false;
    QTest::newRow("first address empty") << answer(QHostInfo::NoError, {QHostAddress(), QHostAddress(QStringLiteral("1.2.3.4"))}) << false;
    QTest::newRow("host not found") << answer(QHostInfo::HostNotFound, {}) << false;
    QTest::newRow("resolver failure") << answer(QHostInfo::UnknownError, {QHostAddress(QStringLiteral("1.2.3.4"))}) << false;
  }

  // Both ways of answering: later from the event loop, and at once inside lookup().
  void answerDecides() {
    QFETCH(QHostInfo, info);
    QFETCH(bool, connected);

    auto later = std::make_shared<FakeResolver>();
    MyNetworkInfoImpl laterProbe(later, QStringLiteral("probe.example"));
    auto task = laterProbe.isConnected();
    QCOMPARE(later->lookups.size(), 1);
    QCOMPARE(later->lookups.first().hostName, QStringLiteral("probe.example"));
    QTimer::singleShot(10, [later, info] { later->lookups.first().done(info); });
    QCOMPARE(QCoro::waitFor(std::move(task)), connected);

    auto atOnce = std::make_shared<FakeResolver>();
    atOnce->immediateAnswer = info;
    MyNetworkInfoImpl atOnceProbe(atOnce, QStringLiteral("probe.example"));
    QCOMPARE(probe(atOnceProbe), connected);
    QCOMPARE(QCoro::waitFor(atOnceProbe.isNotConnected()), !connected);
  }

  void silentResolverMeansOfflineAfterTheTimeLimit() {
    auto resolver = std::make_shared<FakeResolver>();
    MyNetworkInfoImpl probeImpl(resolver, QStringLiteral("probe.example"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(QCoro::waitFor(probeImpl.isNotConnected()), true);
    const qint64 elapsed = clock.elapsed();
    // The limit is 5 s: not given up early, and not waited for much longer.
    QVERIFY2(elapsed >= 4900, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 8000, qPrintable(QString::number(elapsed)));
    QCOMPARE(resolver->aborted, QList<int>{1});
    // A late answer after giving up changes nothing and does not crash.
    resolver->lookups.first().done(answer(QHostInfo::NoError, {QHostAddress(QStringLiteral("1.2.3.4"))}));
  }

  void everyCallLooksUpAgain() {
    auto resolver = std::make_shared<FakeResolver>();
    MyNetworkInfoImpl probeImpl(resolver, QStringLiteral("probe.example"));
    auto first = probeImpl.isConnected();
    auto second = probeImpl.isConnected();
    QCOMPARE(resolver->lookups.size(), 2);
    // Answered out of order, each call gets its own answer.
    resolver->lookups.at(1).done(answer(QHostInfo::HostNotFound, {}));
    resolver->lookups.at(0).done(answer(QHostInfo::NoError, {QHostAddress(QStringLiteral("1.2.3.4"))}));
    QCOMPARE(QCoro::waitFor(std::move(first)), true);
    QCOMPARE(QCoro::waitFor(std::move(second)), false);
    QVERIFY(resolver->aborted.isEmpty());

    // Settled calls leave nothing behind: a third one asks again.
    QVERIFY(!QCoro::waitFor([&]() -> QCoro::Task<bool> {
      auto third = probeImpl.isConnected();
      resolver->lookups.last().done(answer(QHostInfo::HostNotFound, {}));
      co_return co_await std::move(third);
    }()));
    QCOMPARE(resolver->lookups.size(), 3);
  }

  void malformedHostNameIsAnError_data() {
    QTest::addColumn<QString>("host");
    QTest::newRow("blank") << QStringLiteral("   ");
    QTest::newRow("space inside") << QStringLiteral("www.goo gle.com");
    QTest::newRow("empty label") << QStringLiteral("www..com");
    QTest::newRow("leading hyphen") << QStringLiteral("-bad.example");
    QTest::newRow("label over 63") << QString(64, QLatin1Char('a')) + QStringLiteral(".com");
    QTest::newRow("slash") << QStringLiteral("example.com/path");
  }

  void malformedHostNameIsAnError() {
    QFETCH(QString, host);
    auto resolver = std::make_shared<FakeResolver>();
    MyNetworkInfoImpl probeImpl(resolver, host);
    const QString error = QCoro::waitFor(invalidArgumentFrom(probeImpl));
    QVERIFY2(error.contains(QStringLiteral("Malformed")), qPrintable(error));
    QVERIFY(resolver->lookups.isEmpty());
  }

  void wellFormedNamesReachTheResolver_data() {
    QTest::addColumn<QString>("host");
    QTest::newRow("plain") << QStringLiteral("www.google.com");
    QTest::newRow("trailing dot") << QStringLiteral("example.com.");
    QTest::newRow("IPv4 literal") << QStringLiteral("8.8.8.8");
    QTest::newRow("IPv6 literal") << QStringLiteral("::1");
    QTest::newRow("international") << QStringLiteral("مثال.example");
  }

  void wellFormedNamesReachTheResolver() {
    QFETCH(QString, host);
    auto resolver = std::make_shared<FakeResolver>();
    resolver->immediateAnswer = answer(QHostInfo::NoError, {QHostAddress(QStringLiteral("1.2.3.4"))});
    MyNetworkInfoImpl probeImpl(resolver, host);
    QVERIFY(probe(probeImpl));
    QCOMPARE(resolver->lookups.size(), 1);
  }

  // The probe host comes from the settings (environment first) at every call.
  void probeHostFollowsTheSetting() {
    auto resolver = std::make_shared<FakeResolver>();
    resolver->immediateAnswer = answer(QHostInfo::NoError, {QHostAddress(QStringLiteral("1.2.3.4"))});
    MyNetworkInfoImpl probeImpl(resolver);
    qputenv("PANTROVA_PROBE_HOST", "first.example");
    QVERIFY(probe(probeImpl));
    qputenv("PANTROVA_PROBE_HOST", "second.example");
    QVERIFY(probe(probeImpl));
    qunsetenv("PANTROVA_PROBE_HOST");
    QCOMPARE(resolver->lookups.at(0).hostName, QStringLiteral("first.example"));
    QCOMPARE(resolver->lookups.at(1).hostName, QStringLiteral("second.example"));
  }

  // Offline, a model server on this machine still answers: the probe is not asked for it,
  // and is for any other server or for Gemini.
  void modelServerOnThisMachineNeedsNoInternet_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<bool>("probed");
    const QString openai = QStringLiteral("openai");
    QTest::newRow("localhost") << openai << QStringLiteral("http://localhost:11434/v1") << false;
    QTest::newRow("LOCALHOST with a dot") << openai << QStringLiteral("http://LOCALHOST.:8080/v1") << false;
    QTest::newRow("a localhost subdomain") << openai << QStringLiteral("http://models.localhost/v1") << false;
    QTest::newRow("127.0.0.1") << openai << QStringLiteral("http://127.0.0.1:8080/v1") << false;
    QTest::newRow("127.1.2.3") << openai << QStringLiteral("https://127.1.2.3/v1") << false;
    QTest::newRow("::1") << openai << QStringLiteral("http://[::1]:1234/v1") << false;
    QTest::newRow("IPv4-mapped loopback") << openai << QStringLiteral("http://[::ffff:127.0.0.1]/v1") << false;
    QTest::newRow("a LAN address") << openai << QStringLiteral("http://192.168.1.20:8080/v1") << true;
    QTest::newRow("128.0.0.1") << openai << QStringLiteral("http://128.0.0.1/v1") << true;
    QTest::newRow("a name ending in localhost") << openai << QStringLiteral("http://notlocalhost/v1") << true;
    QTest::newRow("localhost.example") << openai << QStringLiteral("http://localhost.example/v1") << true;
    QTest::newRow("a remote server") << openai << QStringLiteral("https://api.example.com/v1") << true;
    QTest::newRow("Gemini with a local OpenAI address") << QStringLiteral("gemini") << QStringLiteral("http://127.0.0.1/v1") << true;
  }

  void modelServerOnThisMachineNeedsNoInternet() {
    QFETCH(QString, provider);
    QFETCH(QString, baseUrl);
    QFETCH(bool, probed);
    qputenv("PANTROVA_AI_PROVIDER", provider.toUtf8());
    qputenv("PANTROVA_OPENAI_BASE_URL", baseUrl.toUtf8());
    const auto restore = qScopeGuard([] {
      qunsetenv("PANTROVA_AI_PROVIDER");
      qunsetenv("PANTROVA_OPENAI_BASE_URL");
    });
    auto resolver = std::make_shared<FakeResolver>();
    resolver->immediateAnswer = answer(QHostInfo::HostNotFound, {});
    MyNetworkInfoImpl offline(resolver, QStringLiteral("probe.example"));
    QCOMPARE(QCoro::waitFor(offline.isNotConnected()), probed);
    QCOMPARE(resolver->lookups.size(), probed ? 1 : 0);
  }

  // The system's resolver: a name every machine resolves, and one no machine does.
  void systemResolver() {
    MyNetworkInfoImpl local(std::make_shared<SystemHostResolver>(), QStringLiteral("localhost"));
    QVERIFY(probe(local));
    MyNetworkInfoImpl nowhere(std::make_shared<SystemHostResolver>(), QStringLiteral("no-such-host.invalid"));
    QVERIFY(!probe(nowhere));
  }
};

QTEST_GUILESS_MAIN(TestNetworkInfo)
#include "tst_network_info.moc"
