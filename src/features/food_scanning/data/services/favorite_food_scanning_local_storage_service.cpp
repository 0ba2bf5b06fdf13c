#include "features/food_scanning/data/services/favorite_food_scanning_local_storage_service.h"

#include "core/config/config.h"
#include "core/error/exceptions_without_message.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace pantrova {

namespace {

// Copies in pieces into a file that replaces the target only once it is complete: a copy
// that fails half way leaves the earlier copy as it was.
bool copyOver(const QString &sourcePath, const QString &targetPath) {
  QFile source(sourcePath);
  if (!source.open(QIODevice::ReadOnly))
    return false;
  if (!QDir().mkpath(QFileInfo(targetPath).absolutePath()))
    return false;
  QSaveFile target(targetPath);
  if (!target.open(QIODevice::WriteOnly))
    return false;
  QByteArray chunk;
  while (!source.atEnd()) {
    chunk = source.read(1 << 20);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
      return false;
    if (target.write(chunk) != chunk.size())
      return false;
  }
  if (source.error() != QFileDevice::NoError)
    return false;
  return target.commit();
}

} // namespace

QCoro::Task<QString> FavoriteFoodScanningLocalStorageImpl::save(QString sourcePath, QString relativePath) {
  const QString documents = Config::dataDir();
  if (documents.isEmpty())
    throw LocalStorageException();
  const QString targetPath = documents + QLatin1Char('/') + relativePath;
  // A photograph can be tens of megabytes; the interface keeps running while it is copied.
  // Named, not a temporary of the co_await expression, which g++ 12 may destroy twice.
  QFuture<bool> copying = QtConcurrent::run(copyOver, sourcePath, targetPath);
  const bool copied = co_await std::move(copying);
  if (!copied)
    throw LocalStorageException();
  co_return targetPath;
}

QCoro::Task<void> FavoriteFoodScanningLocalStorageImpl::delete_(QString path) {
  const QFileInfo info(path);
  if (!info.isFile() || !QFile::remove(path))
    throw LocalStorageException();
  co_return;
}

} // namespace pantrova
