#pragma once

#include "features/meals/data/services/model_client.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QNetworkRequest>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace pantrova {

// The text after the last "." of `path` (letter case kept), or the whole path when it has
// no ".". It names the picture's MIME type and the extension of a favourite's copy.
QString getImageFormatOrExtention(const QString &path);

// Asks the vision model about a food picture.
class FoodScanningService {
public:
  virtual ~FoodScanningService() = default;

  // The model's answer about the picture at `imagePath`, given the instruction, the
  // picture and, when given, `firstText` and then `secondText`. Fails with ServerException
  // for a status other than 200, FilterException when the reply has no candidates,
  // TransportError when no answer came, FileReadError for a picture that cannot be read,
  // and JsonTypeError or nlohmann::json::exception for a reply without the answer text.
  // Does not check connectivity. With `stream`, the answer is streamed: it fails then as
  // ModelClient::askStreamed does, and gives the same whole answer.
  virtual QCoro::Task<QString> getResult(QString imagePath, std::optional<QString> firstText = std::nullopt,
                                         std::optional<QString> secondText = std::nullopt,
                                         std::optional<AnswerStream> stream = std::nullopt) = 0;
};

// A picture file that could not be read. Its text names the path and the reason.
class FileReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One request to the configured model (modelClient()) with the picture inline, as Base64.
class FoodScanningGeminiProVisionImpl : public FoodScanningService {
public:
  // The provider refuses larger requests. A request that would be larger carries a
  // downscaled copy of the picture instead.
  static constexpr qint64 maxRequestBytes = 20'000'000;

  QCoro::Task<QString> getResult(QString imagePath, std::optional<QString> firstText = std::nullopt,
                                 std::optional<QString> secondText = std::nullopt,
                                 std::optional<AnswerStream> stream = std::nullopt) override;

  // The instruction in the interface language current now.
  static QString instruction();
  static QString instruction(const QString &languageCode);

  // The conversation, the same for every provider: one turn of the instruction, the picture
  // and the texts given.
  static Prompt prompt(const QString &instruction, const QString &imagePath, const std::optional<QString> &firstText,
                       const std::optional<QString> &secondText, bool stream = false);
  // The request body with `picture` (the file's bytes) inline: compact JSON, keys in a
  // fixed order. The picture goes as it is, whatever the resulting size.
  static QByteArray requestBody(const QString &instruction, const QString &imagePath, const QByteArray &picture,
                                const std::optional<QString> &firstText, const std::optional<QString> &secondText,
                                const ModelClient &client = modelClient(Config::Provider::Gemini));
  // Reads the picture and builds the body as it goes on the wire: the file's bytes when the
  // request fits maxRequestBytes, else a downscaled copy in the same format. Blocking and
  // free of shared state, so it runs on a worker thread. Throws FileReadError.
  static QByteArray buildRequestBody(const QString &instruction, const QString &imagePath,
                                     const std::optional<QString> &firstText,
                                     const std::optional<QString> &secondText,
                                     const ModelClient &client = modelClient(Config::Provider::Gemini),
                                     bool stream = false);
  // The same for any conversation with one picture, from its body frame.
  static QByteArray buildRequestBody(const BodyFrame &frame, const QString &imagePath);
  // The same on a worker thread: a large picture never holds up the interface while it is
  // read, encoded or downscaled. Its failures are rethrown here.
  static QCoro::Task<QByteArray> prepareRequestBody(BodyFrame frame, QString imagePath);
  // The picture bytes to send: `picture` itself when at most `maxPictureBytes`, else a
  // copy in the format named by `extension` whose longest side is reduced until it fits.
  // A picture that cannot be decoded or written in that format is returned unchanged.
  static QByteArray fitPicture(const QByteArray &picture, const QString &extension, qint64 maxPictureBytes);

  // Gemini's request, to the address from the base-address and vision-model settings, with
  // the key in its header.
  static QNetworkRequest newRequest();
  // The answer text in a whole Gemini reply body of status 200.
  static QString answerFromReplyBody(const QString &body);
};

} // namespace pantrova
