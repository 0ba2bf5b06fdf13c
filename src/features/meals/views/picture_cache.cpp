#include "picture_cache.h"

#include "core/config/config.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QStandardPaths>

namespace pantrova {

namespace {

QString g_directory;

// Room for a few hundred generated recipes' pictures.
constexpr qint64 maximumCacheSize = 250LL * 1024 * 1024;

class CachingNetworkAccessManager : public QNetworkAccessManager {
public:
  explicit CachingNetworkAccessManager(QObject *parent) : QNetworkAccessManager(parent) {
    auto *cache = new QNetworkDiskCache(this);
    cache->setCacheDirectory(g_directory);
    cache->setMaximumCacheSize(maximumCacheSize);
    setCache(cache);
    // A connection that stalls (a TLS handshake a server never answers) ends as a failed
    // picture, which shows the placeholder, rather than waiting for ever.
    setTransferTimeout(Config::transferTimeoutSeconds() * 1000);
  }

protected:
  // A picture once kept is shown from the disk, however old and whatever the server said
  // about keeping it: an address does not change its picture, and the point is to show it
  // without a network. HTTP's own rules would go to the network for a picture that came
  // without cache headers, and fail offline.
  QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override {
    QNetworkRequest request = original;
    if (op == GetOperation) {
      const bool kept = cache() && cache()->metaData(request.url()).isValid();
      request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                           kept ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferCache);
    }
    return QNetworkAccessManager::createRequest(op, request, data);
  }
};

class Factory : public QQmlNetworkAccessManagerFactory {
public:
  // The engine asks for one per thread that loads (pictures load on a thread of their own);
  // they share the folder, which the disk cache allows (it writes through temporary files).
  QNetworkAccessManager *create(QObject *parent) override { return new CachingNetworkAccessManager(parent); }
};

QString defaultDirectory() {
  // Named like the settings folder (`ai-pantrova`), not after the application's display
  // name, which the platform's own cache location would use.
  const QString cacheRoot = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  const QString directory = cacheRoot + QStringLiteral("/ai-pantrova/pictures");
  // Pictures kept by versions that used the display name's folder move along.
  const QString earlier = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
  if (earlier != directory && QDir(earlier).exists() && !QDir(directory).exists()) {
    QDir().mkpath(cacheRoot + QStringLiteral("/ai-pantrova"));
    QDir().rename(earlier, directory);
  }
  return directory;
}

} // namespace

void installPictureCache(QQmlEngine &engine, const QString &directory) {
  g_directory = directory.isEmpty() ? defaultDirectory() : directory;
  QDir().mkpath(g_directory);
  // The engine does not own its factory; one serves every engine of the process.
  static Factory factory;
  engine.setNetworkAccessManagerFactory(&factory);
}

QString pictureCacheDirectory() { return g_directory; }

} // namespace pantrova
