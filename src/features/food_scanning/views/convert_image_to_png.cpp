#include "features/food_scanning/views/convert_image_to_png.h"

#include "core/error/error_exceptions_with_message.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace pantrova {

namespace {

bool isAcceptedExtension(const QString &path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? path : path.mid(dot + 1);
  // Case-sensitive on purpose: the request's MIME type is made of these very letters.
  return extension == QLatin1String("png") || extension == QLatin1String("jpeg") ||
         extension == QLatin1String("webp") || extension == QLatin1String("heic");
}

} // namespace

std::optional<QString> writePictureAsPng(const QImage &image, const QString &folder, const QString &baseName) {
  // No folder is no licence to write beside the working directory.
  if (image.isNull() || folder.isEmpty() || !QDir().mkpath(folder))
    return std::nullopt;
  const QString target = QDir(folder).filePath(baseName + QStringLiteral(".png"));
  // Written beside the target and renamed over it, so a half-written file is never scanned.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly))
    return std::nullopt;
  QImageWriter writer(&file, "png");
  if (!writer.write(image) || !file.commit())
    return std::nullopt;
  return target;
}

std::optional<QString> convertImageToPngNow(const QString &path, const QString &folder) {
  if (isAcceptedExtension(path))
    return path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  QByteArray bytes = file.readAll();
  file.close();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // A PNG has no orientation tag: the picture is turned now, as a viewer shows it.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull())
    return std::nullopt;
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString baseName = dot < 0 ? name : name.left(dot);
  const QString target = QDir(folder).filePath(baseName + QStringLiteral(".png"));
  // Only a name that ends in exactly ".png" could lead back to the picked file, and such a
  // name is taken as it is above; this keeps a picked file in the folder itself safe too.
  if (QFileInfo(target) == QFileInfo(path))
    return path;
  return writePictureAsPng(image, folder, baseName);
}

QCoro::Task<std::optional<QString>> convertImageToPng(QString path) {
  if (isAcceptedExtension(path))
    co_return path;
  const QString folder = convertedPicturesFolder();
  if (folder.isEmpty())
    throw ErrorMessage(ErrorTexts::unexpected());
  // Named, not a temporary of the co_await expression, which g++ 12 may destroy twice.
  QFuture<std::optional<QString>> converting =
      QtConcurrent::run([path, folder] { return convertImageToPngNow(path, folder); });
  co_return co_await converting;
}

QString convertedPicturesFolder() {
  static QMutex mutex;
  static std::unique_ptr<QTemporaryDir> folder;
  const QMutexLocker lock(&mutex);
  if (!folder || !folder->isValid())
    folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ai-pantrova-XXXXXX"));
  // Never the shared temporary folder itself: names made from the picked file's would be
  // predictable there, and anyone could put a file (or a link) in their place first.
  return folder->isValid() ? folder->path() : QString();
}

} // namespace pantrova
