/*
 * Turns a picked, dropped or pasted picture into a path to scan, and answers small questions about
 * picture files. The intake methods choose a coroutine and start it on the AsyncState they were
 * given. The coroutines report failure by throwing, and quietly turns what they throw into the
 * error the page receives.
 */
#include "features/food_scanning/views/image_intake.h"

#include "features/food_scanning/data/models/food_scanning_result_model.h"
#include "features/food_scanning/views/convert_image_to_png.h"
#include "features/food_scanning/views/providers/food_scan.h"

#include <QClipboard>
#include <QCoroFuture>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace pantrova {

namespace {

// Why a picture was refused never reaches the user: the page stays as it was. Only the
// app's own failure to take a good picture (its temporary folder cannot be made) is told,
// as an ErrorMessage.
ErrorMessage quietly(const std::exception_ptr &failure) {
  // An exception_ptr reveals its type only when rethrown; an ErrorMessage passes with its text,
  // anything else becomes an empty one.
  try {
    std::rethrow_exception(failure);
  } catch (const ErrorMessage &message) {
    return message;
  } catch (...) {
    return ErrorMessage(QString());
  }
}

QCoro::Task<QString> convertOrThrow(QString path) {
  QCoro::Task<std::optional<QString>> converting = pantrova::convertImageToPng(std::move(path));
  const std::optional<QString> converted = co_await std::move(converting);
  // An empty result is thrown, so the outcome fails instead of finishing without a path.
  if (!converted)
    throw std::runtime_error("no picture that can be read");
  co_return *converted;
}

QCoro::Task<QString> writePastedPicture(QImage image) {
  const QString folder = convertedPicturesFolder();
  if (folder.isEmpty())
    throw ErrorMessage(ErrorTexts::unexpected());
  // The time goes down to milliseconds, so successive pastes get their own files: one at
  // 14:05:09.007 ends in "-140509-007".
  const QString name =
      QStringLiteral("pasted-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QFuture<std::optional<QString>> writing =
      QtConcurrent::run([image, folder, name] { return writePictureAsPng(image, folder, name); });
  const std::optional<QString> written = co_await writing;
  if (!written)
    throw std::runtime_error("the pasted picture could not be written");
  co_return *written;
}

QCoro::Task<QString> nothingUsable() {
  throw std::runtime_error("nothing usable");
  // Never reached, but it makes this function a coroutine: without it the throw would escape at
  // the call, before the outcome has a task to fail.
  co_return QString();
}

// A line of plain text that names a local file, as an address or a path.
QString localFileNamedBy(const QString &text) {
  // The second trim removes a carriage return left by the cut at the line feed.
  const QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
  if (line.isEmpty())
    return QString();
  const QUrl url(line);
  if (url.isLocalFile())
    return url.toLocalFile();
  // A bare path must also exist, so ordinary text that starts with a slash is not taken for a
  // file.
  return line.startsWith(QLatin1Char('/')) && QFile::exists(line) ? line : QString();
}

} // namespace

ImageIntake::ImageIntake(QObject *parent) : QObject(parent) {}

void ImageIntake::convertImageToPng(const QString &path, AsyncState *outcome) {
  if (outcome)
    outcome->start(convertOrThrow(path), quietly);
}

void ImageIntake::takeDropped(const QList<QUrl> &urls, AsyncState *outcome) {
  if (!outcome)
    return;
  for (const QUrl &url : urls) {
    if (url.isLocalFile()) {
      outcome->start(convertOrThrow(url.toLocalFile()), quietly);
      return;
    }
  }
  // Started even without a local file, so the outcome still ends, as failed.
  outcome->start(nothingUsable(), quietly);
}

void ImageIntake::takeFromClipboard(AsyncState *outcome) {
  if (!outcome)
    return;
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  if (data && data->hasImage()) {
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // A clipboard that offers an image but yields a null one falls through to its addresses or
    // text.
    if (!image.isNull()) {
      outcome->start(writePastedPicture(image), quietly);
      return;
    }
  }
  if (data && data->hasUrls()) {
    takeDropped(data->urls(), outcome);
    return;
  }
  const QString path = data ? localFileNamedBy(data->text()) : QString();
  outcome->start(path.isEmpty() ? nothingUsable() : convertOrThrow(path), quietly);
}

QVariantMap ImageIntake::shareRecord(FoodScan *scan) const {
  if (!scan)
    return {};
  // One moment serves both the id and the record's time, so the two agree.
  const DateTimeMicros now = DateTimeMicros::currentDateTime();
  auto answers = std::make_shared<QuestionsResults>(scan->questionsResults());
  const FoodScanningResultModel record(foodScanIdAt(now), now, scan->imagePath(), scan->resultOverview(), answers,
                                       scan->dietVerdict());
  return record.toQml();
}

bool ImageIntake::canReadPicture(const QString &path) const {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  return reader.canRead();
}

QSize ImageIntake::pictureSize(const QString &path) const {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  QSize size = reader.size();
  if (!size.isValid())
    return {};
  // The quarter-turn bit is set for 90 and 270 degrees, mirrored or not, but not for 180: a stored
  // 4000x3000 is then reported as 3000x4000.
  if (reader.transformation() & QImageIOHandler::TransformationRotate90)
    size.transpose();
  return size;
}

QString ImageIntake::temporaryFolder() const { return convertedPicturesFolder(); }

} // namespace pantrova
