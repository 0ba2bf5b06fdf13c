#include "features/food_scanning/data/services/food_scanning_service.h"

#include "core/config/config.h"
#include "core/di/service_locator.h"
#include "core/error/exceptions_without_message.h"
#include "features/meals/data/services/model_client.h"
#include "l10n/localization.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace pantrova {

namespace {

// The instruction goes out byte for byte as written (the Arabic has no space after its
// first full stop); it is what the answers were tuned against, so it is not a translation
// the catalogue may change.
constexpr char englishInstruction[] =
    "Act as a nutritionist with 30 years of experience in the field. What is in this image? And how many calories are in it?\n\n";
constexpr char arabicInstruction[] =
    "تصرف كخبير تغذية بخبرة 30 عامًا في هذا المجال.ماذا يوجد في هذه الصورة؟ وكم عدد السعرات الحرارية فيه؟\n";

// Base64 grows every started group of three bytes to four characters.
qint64 base64Length(qint64 bytes) { return (bytes + 2) / 3 * 4; }

// The request without the picture, in the words of `client`: the Base64 needs no escaping,
// so the picture goes into the gap as it is, without passing through the JSON writer.
BodyFrame bodyFrame(const ModelClient &client, const QString &instruction, const QString &imagePath,
                    const std::optional<QString> &firstText, const std::optional<QString> &secondText,
                    bool stream = false) {
  return client.bodyFrame(FoodScanningGeminiProVisionImpl::prompt(instruction, imagePath, firstText, secondText, stream));
}

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) written straight into
// `out`, which has room for base64Length(size) characters.
void encodeBase64(const uchar *in, qsizetype size, char *out) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  qsizetype i = 0;
  for (; i + 3 <= size; i += 3) {
    const quint32 group = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | quint32(in[i + 2]);
    *out++ = alphabet[group >> 18];
    *out++ = alphabet[(group >> 12) & 63];
    *out++ = alphabet[(group >> 6) & 63];
    *out++ = alphabet[group & 63];
  }
  if (i < size) {
    const bool two = i + 1 < size;
    const quint32 group = quint32(in[i]) << 16 | (two ? quint32(in[i + 1]) << 8 : 0);
    *out++ = alphabet[group >> 18];
    *out++ = alphabet[(group >> 12) & 63];
    *out++ = two ? alphabet[(group >> 6) & 63] : '=';
    *out++ = '=';
  }
}

// One allocation of the final size, the picture encoded in place: a photograph's Base64 is
// tens of megabytes, and a second buffer of that size costs as much as the encoding.
QByteArray assemble(const BodyFrame &frame, const QByteArray &picture) {
  const qsizetype encoded = base64Length(picture.size());
  QByteArray body(frame.head.size() + encoded + frame.tail.size(), Qt::Uninitialized);
  char *out = body.data();
  std::memcpy(out, frame.head.constData(), std::size_t(frame.head.size()));
  encodeBase64(reinterpret_cast<const uchar *>(picture.constData()), picture.size(), out + frame.head.size());
  std::memcpy(out + frame.head.size() + encoded, frame.tail.constData(), std::size_t(frame.tail.size()));
  return body;
}

// The body for a picture of `size` bytes read from `file` piece by piece, each piece
// encoded straight into the body: besides the body itself only one small buffer is used,
// which the whole file would otherwise need. Empty when the file turns out to have another
// size than `size`.
std::optional<QByteArray> streamedBody(const BodyFrame &frame, QFile &file, qint64 size) {
  // A multiple of three, so every piece but the last encodes without padding.
  constexpr qint64 pieceBytes = 3 * 256 * 1024;
  const qint64 encoded = base64Length(size);
  QByteArray body(frame.head.size() + encoded + frame.tail.size(), Qt::Uninitialized);
  char *out = body.data();
  std::memcpy(out, frame.head.constData(), std::size_t(frame.head.size()));
  out += frame.head.size();
  const auto piece = std::make_unique<char[]>(std::size_t(std::min(pieceBytes, std::max<qint64>(size, 1))));
  for (qint64 done = 0; done < size;) {
    const qint64 wanted = std::min(pieceBytes, size - done);
    qint64 got = 0;
    while (got < wanted) {
      const qint64 n = file.read(piece.get() + got, wanted - got);
      if (n < 0)
        throw FileReadError("Cannot read the picture " + file.fileName().toStdString() + ": " +
                            file.errorString().toStdString());
      if (n == 0)
        return std::nullopt;
      got += n;
    }
    encodeBase64(reinterpret_cast<const uchar *>(piece.get()), got, out);
    out += base64Length(got);
    done += got;
  }
  char probe;
  if (file.read(&probe, 1) != 0)
    return std::nullopt;
  std::memcpy(out, frame.tail.constData(), std::size_t(frame.tail.size()));
  return body;
}

QByteArray readPicture(const QString &imagePath) {
  QFile file(imagePath);
  if (!file.open(QIODevice::ReadOnly))
    throw FileReadError("Cannot open the picture " + imagePath.toStdString() + ": " +
                        file.errorString().toStdString());
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw FileReadError("Cannot read the picture " + imagePath.toStdString() + ": " +
                        file.errorString().toStdString());
  return bytes;
}

// The format the picture's extension names, in the writer's spelling; empty when the
// writer has none for it.
QByteArray writerFormat(const QString &extension) {
  QByteArray format = extension.toLower().toLatin1();
  if (format == "jpg")
    format = "jpeg";
  if (format == "tif")
    format = "tiff";
  return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}

struct Prepared {
  QByteArray body;
  std::exception_ptr error;
};

} // namespace

QString getImageFormatOrExtention(const QString &path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? path : path.mid(dot + 1);
}

QString FoodScanningGeminiProVisionImpl::instruction(const QString &languageCode) {
  return QString::fromUtf8(languageCode == QLatin1String("ar") ? arabicInstruction : englishInstruction);
}

QString FoodScanningGeminiProVisionImpl::instruction() { return instruction(sl.holder<Localization>()->language()); }

Prompt FoodScanningGeminiProVisionImpl::prompt(const QString &instruction, const QString &imagePath,
                                               const std::optional<QString> &firstText,
                                               const std::optional<QString> &secondText, bool stream) {
  Prompt::Turn turn;
  turn.parts.append({instruction, {}});
  turn.parts.append({{}, QStringLiteral("image/") + getImageFormatOrExtention(imagePath)});
  if (firstText)
    turn.parts.append({*firstText, {}});
  if (secondText)
    turn.parts.append({*secondText, {}});
  Prompt prompt;
  prompt.model = Prompt::Model::Vision;
  prompt.turns = {std::move(turn)};
  prompt.temperature = 0.4;
  prompt.topK = 32;
  prompt.maxOutputTokens = 4096;
  prompt.stream = stream;
  return prompt;
}

QByteArray FoodScanningGeminiProVisionImpl::requestBody(const QString &instruction, const QString &imagePath,
                                                        const QByteArray &picture,
                                                        const std::optional<QString> &firstText,
                                                        const std::optional<QString> &secondText,
                                                        const ModelClient &client) {
  return assemble(bodyFrame(client, instruction, imagePath, firstText, secondText), picture);
}

QByteArray FoodScanningGeminiProVisionImpl::buildRequestBody(const QString &instruction, const QString &imagePath,
                                                             const std::optional<QString> &firstText,
                                                             const std::optional<QString> &secondText,
                                                             const ModelClient &client, bool stream) {
  return buildRequestBody(bodyFrame(client, instruction, imagePath, firstText, secondText, stream), imagePath);
}

QByteArray FoodScanningGeminiProVisionImpl::buildRequestBody(const BodyFrame &frame, const QString &imagePath) {
  // The largest picture whose Base64 still fits beside the rest of the request.
  const qint64 room = maxRequestBytes - frame.head.size() - frame.tail.size();
  const qint64 maxPictureBytes = room < 0 ? 0 : room / 4 * 3;

  QFile file(imagePath);
  if (!file.open(QIODevice::ReadOnly))
    throw FileReadError("Cannot open the picture " + imagePath.toStdString() + ": " +
                        file.errorString().toStdString());
  const qint64 size = file.size();
  if (size <= maxPictureBytes) {
    if (std::optional<QByteArray> body = streamedBody(frame, file, size))
      return std::move(*body);
    // The file changed its size while it was read; take it as it is now.
    file.close();
  }
  QByteArray picture = readPicture(imagePath);
  if (picture.size() > maxPictureBytes)
    picture = fitPicture(picture, getImageFormatOrExtention(imagePath), maxPictureBytes);
  return assemble(frame, picture);
}

QByteArray FoodScanningGeminiProVisionImpl::fitPicture(const QByteArray &picture, const QString &extension,
                                                       qint64 maxPictureBytes) {
  if (picture.size() <= maxPictureBytes)
    return picture;
  const QByteArray format = writerFormat(extension);
  if (format.isEmpty())
    return picture;
  QBuffer source;
  source.setData(picture);
  source.open(QIODevice::ReadOnly);
  QImageReader reader(&source);
  // The copy carries no orientation tag, so the turn the tag asks for is made here.
  reader.setAutoTransform(true);
  // A photograph of any size the provider could take is allowed (the default stops at
  // 256 MB of pixels).
  reader.setAllocationLimit(0);
  const QImage image = reader.read();
  if (image.isNull())
    return picture;

  const int longest = qMax(image.width(), image.height());
  double side = longest;
  qint64 size = picture.size();
  QByteArray fitted;
  // The encoded size falls roughly with the pixel count; aim a little below the limit and
  // shrink by at least a tenth per round, so this ends after a few rounds.
  for (int round = 0; round < 20 && side > 1; ++round) {
    const double factor = qMin(0.9, std::sqrt(double(maxPictureBytes) / double(size)) * 0.95);
    side = qMax(1.0, std::floor(side * factor));
    const QImage scaled = image.width() >= image.height()
                              ? image.scaledToWidth(int(side), Qt::SmoothTransformation)
                              : image.scaledToHeight(int(side), Qt::SmoothTransformation);
    fitted.clear();
    QBuffer target(&fitted);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, format);
    if (format == "jpeg" || format == "webp")
      writer.setQuality(90);
    if (!writer.write(scaled))
      return picture;
    size = fitted.size();
    if (size <= maxPictureBytes)
      return fitted;
  }
  return fitted.isEmpty() ? picture : fitted;
}

QNetworkRequest FoodScanningGeminiProVisionImpl::newRequest() {
  return modelClient(Config::Provider::Gemini).request(Prompt::Model::Vision);
}

QString FoodScanningGeminiProVisionImpl::answerFromReplyBody(const QString &body) {
  return modelClient(Config::Provider::Gemini).answerFromReplyBody(body);
}

QCoro::Task<QByteArray> FoodScanningGeminiProVisionImpl::prepareRequestBody(BodyFrame frame, QString imagePath) {
  // The future is named: g++ 12 destroys a lambda's captures twice when the lambda is a
  // temporary inside the co_await expression.
  QFuture<Prepared> preparing = QtConcurrent::run([frame = std::move(frame), imagePath] {
    Prepared result;
    try {
      result.body = buildRequestBody(frame, imagePath);
    } catch (...) {
      result.error = std::current_exception();
    }
    return result;
  });
  const Prepared prepared = co_await std::move(preparing);
  if (prepared.error)
    std::rethrow_exception(prepared.error);
  co_return prepared.body;
}

QCoro::Task<QString> FoodScanningGeminiProVisionImpl::getResult(QString imagePath, std::optional<QString> firstText,
                                                                std::optional<QString> secondText,
                                                                std::optional<AnswerStream> stream) {
  // The language and the provider are the ones current at the call; the client keeps no state.
  const ModelClient *client = &modelClient();
  // Named, not a temporary in the co_await: g++ 12 destroys some of those twice.
  BodyFrame frame = bodyFrame(*client, instruction(), imagePath, firstText, secondText, stream.has_value());
  const QByteArray body = co_await prepareRequestBody(std::move(frame), imagePath);
  if (stream)
    co_return co_await client->askStreamed(Prompt::Model::Vision, body, std::move(*stream));
  co_return co_await client->ask(Prompt::Model::Vision, body);
}

} // namespace pantrova
