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

// Whether the real path of `path` lies inside the real path of `folder`. Both are resolved
// first, so a link placed among the copies, or "..", cannot lead out; the folder is
// compared with its separator, so a sibling folder whose name only starts the same way is
// outside too.
bool liesInside(const QString &path, const QString &folder) {
  const QString file = QFileInfo(path).canonicalFilePath();
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (file.isEmpty() || root.isEmpty())
    return false;
#ifdef Q_OS_WIN
  constexpr Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
  constexpr Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
  return file.startsWith(root + QLatin1Char('/'), sensitivity);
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
  // A copy already deleted by hand leaves nothing to do.
  if (!QFileInfo::exists(path))
    co_return;
  // The path comes from the box, which anyone who can write the data folder can edit: only
  // our own copies are ever deleted, whatever it names. The path stays out of the log.
  const QString documents = Config::dataDir();
  const QString folder = documents + QLatin1Char('/') + QLatin1String(favoriteFoodScanningImagesFolder);
  if (documents.isEmpty() || !liesInside(path, folder)) {
    qWarning("A removed favourite scan named a picture outside the scan copies; the file was left alone.");
    co_return;
  }
  const QString copy = QFileInfo(path).canonicalFilePath();
  if (!QFileInfo(copy).isFile()) {
    qWarning("A removed favourite scan named something other than a picture copy; it was left alone.");
    co_return;
  }
  if (!QFile::remove(copy))
    throw LocalStorageException();
}

} // namespace pantrova
