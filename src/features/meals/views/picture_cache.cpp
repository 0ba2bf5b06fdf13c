#include "picture_cache.h"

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
  }

protected:
  // A picture once kept is shown from the disk, however old: an address does not change
  // its picture, and the point is to show it without a network.
  QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override {
    QNetworkRequest request = original;
    if (op == GetOperation)
      request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    return QNetworkAccessManager::createRequest(op, request, data);
  }
};

class Factory : public QQmlNetworkAccessManagerFactory {
public:
  // The engine asks for one per thread that loads (pictures load on a thread of their own);
  // they share the folder, which the disk cache allows (it writes through temporary files).
  QNetworkAccessManager *create(QObject *parent) override { return new CachingNetworkAccessManager(parent); }
};

} // namespace

void installPictureCache(QQmlEngine &engine, const QString &directory) {
  g_directory = directory.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures")
                    : directory;
  QDir().mkpath(g_directory);
  // The engine does not own its factory; one serves every engine of the process.
  static Factory factory;
  engine.setNetworkAccessManagerFactory(&factory);
}

QString pictureCacheDirectory() { return g_directory; }

} // namespace pantrova
