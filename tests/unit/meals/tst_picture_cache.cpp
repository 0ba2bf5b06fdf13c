// Pictures loaded over the network are kept on disk and read from there afterwards, by a
// later run too, however old they are, with the server gone.

#include "fakes/fake_http_server.h"
#include "features/meals/views/picture_cache.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace pantrova;
using namespace pantrova::testing;

namespace {

QByteArray fetch(QNetworkAccessManager *manager, const QUrl &url, QNetworkReply::NetworkError *error = nullptr) {
  QNetworkReply *reply = manager->get(QNetworkRequest(url));
  QSignalSpy finished(reply, &QNetworkReply::finished);
  if (!reply->isFinished() && !finished.wait(10000))
    return {};
  if (error)
    *error = reply->error();
  const QByteArray body = reply->readAll();
  reply->deleteLater();
  return body;
}

} // namespace

class PictureCacheTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void keptAcrossRunsAndOffline_data() {
    QTest::addColumn<QByteArray>("cacheControl");
    QTest::newRow("server allows keeping it") << QByteArray("max-age=31536000");
    QTest::newRow("already stale when it came") << QByteArray("max-age=0");
    // Kept all the same: what the app keeps, it shows offline.
    QTest::newRow("no cache headers at all") << QByteArray();
  }

  void keptAcrossRunsAndOffline() {
    QFETCH(QByteArray, cacheControl);
    QTemporaryDir cacheDir;
    std::optional<FakeHttpServer> server;
    server.emplace();
    const QByteArray picture = QByteArray("\x89PNG picture bytes ") + cacheControl;
    server->setHandler([&](const FakeHttpServer::Request &) {
      FakeHttpServer::Response response;
      response.contentType = cacheControl.isEmpty() ? QByteArray("image/png") : "image/png\r\nCache-Control: " + cacheControl;
      response.body = picture;
      return response;
    });
    QVERIFY(server->start());
    const QUrl url(server->baseUrl().toString() + QStringLiteral("/koshari.png"));

    {
      QQmlEngine engine;
      installPictureCache(engine, cacheDir.path());
      QCOMPARE(pictureCacheDirectory(), cacheDir.path());
      QCOMPARE(fetch(engine.networkAccessManager(), url), picture);
      // Asked again in the same run: from the disk, the server is not asked twice.
      QCOMPARE(fetch(engine.networkAccessManager(), url), picture);
      QCOMPARE(server->requestCount(), 1);
    }

    // A later run with the server gone still has it.
    server.reset();
    QQmlEngine engine;
    installPictureCache(engine, cacheDir.path());
    QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
    QCOMPARE(fetch(engine.networkAccessManager(), url, &error), picture);
    QCOMPARE(error, QNetworkReply::NoError);

    // A picture never loaded is not made up.
    QVERIFY(fetch(engine.networkAccessManager(), QUrl(url.toString() + QStringLiteral("?other")), &error).isEmpty());
    QVERIFY(error != QNetworkReply::NoError);
  }

  // One folder, named like the settings folder, under the platform's cache folder.
  void defaultFolder() {
    QQmlEngine engine;
    installPictureCache(engine);
    QCOMPARE(pictureCacheDirectory(),
             QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/ai-pantrova/pictures"));
    QVERIFY(QFileInfo(pictureCacheDirectory()).isDir());
  }
};

QTEST_MAIN(PictureCacheTest)
#include "tst_picture_cache.moc"
