#pragma once

#include "core/config/config.h"
#include "core/error/exceptions_without_message.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pantrova {

// What the recipe and scan services say to a model, in no provider's words: turns of text
// and at most one picture, and the sampling numbers. Each provider's client writes it in
// its own wire form, sends it and reads the answer text out of the reply.
struct Prompt {
  enum class Model { Text, Vision };

  struct Part {
    QString text;
    // Not empty: this part is the picture, of this MIME type. Its Base64 is not held here;
    // the body leaves a gap for it (see BodyFrame).
    QString pictureMimeType;
  };

  struct Turn {
    // Unnamed: Gemini gets the turn without a role (a scan is sent so); an OpenAI-compatible
    // server takes it as the user's.
    enum class Speaker { Unnamed, User, Model };
    Speaker speaker = Speaker::Unnamed;
    QList<Part> parts;
  };

  Model model = Model::Text;
  QList<Turn> turns;
  // Gemini's generationConfig numbers; topP is always 1.
  double temperature = 1;
  int topK = 1;
  int maxOutputTokens = 2048;
  // The answer is a JSON object (a recipe): servers that can promise one are asked to.
  bool jsonAnswer = false;
  // The answer is sent as it is written (see ModelClient::askStreamed); Gemini says so in
  // the address, an OpenAI-compatible server in the body.
  bool stream = false;
};

// What a streamed request tells its caller while the answer arrives, and how long it is
// wanted.
struct AnswerStream {
  // The whole answer so far, each time it grew. Must not throw.
  std::function<void(const QString &)> onText;
  // When this object is destroyed (the screen that asked was left), the request is aborted.
  QPointer<QObject> owner;
};

// A stream that ended before the model said the answer was finished: an error event, a
// closed connection, a cut-off event. What arrived is not an answer.
struct IncompleteAnswerException : ServerException {
  const char *what() const noexcept override { return "IncompleteAnswerException"; }
};

// A request body cut where the picture's Base64 goes (the picture is encoded straight into
// the body, which for a photograph is tens of megabytes). Without a picture, `head` is the
// whole body and `tail` is empty.
struct BodyFrame {
  QByteArray head;
  QByteArray tail;
};

// One provider's side of a conversation with its model. The configured one is
// modelClient(); the services ask it at every call, so a change of provider in the
// settings holds from the next request on.
class ModelClient {
public:
  virtual ~ModelClient() = default;

  virtual Config::Provider provider() const = 0;
  // The configured model's name for `model`.
  virtual QString modelName(Prompt::Model model) const = 0;
  // The body as it goes on the wire: compact JSON, keys in a fixed order.
  virtual BodyFrame bodyFrame(const Prompt &prompt) const = 0;
  // The request the body is posted with, carrying the configured key.
  virtual QNetworkRequest request(Prompt::Model model) const = 0;
  // The answer text in a reply body of status 200. Fails with FilterException when the reply
  // holds no answer at all, JsonTypeError or nlohmann::json::exception when it is not a
  // reply.
  virtual QString answerFromReplyBody(const QString &body) const = 0;
  // The names of the models the server offers to a request with `key`. Fails with
  // KeyRefusedException for 401 or 403, ServerException for another status than 200 and
  // TransportError when no answer came.
  virtual QCoro::Task<QStringList> modelNames(QString key) const = 0;

  // The request a streamed answer is asked with (its body is made with Prompt::stream).
  virtual QNetworkRequest streamRequest(Prompt::Model model) const = 0;
  // Reads one event of a streamed answer: appends the text it continues the answer with to
  // `text` and says whether the answer is finished. Events without text are fine. Fails
  // with ServerException for an error event, FilterException for a refused prompt,
  // JsonTypeError or nlohmann::json::exception for data that is no reply.
  virtual bool readStreamEvent(const QByteArray &data, QString &text) const = 0;

  // Posts `body` and returns the answer text, failing as answerFromReplyBody does, with
  // ServerException for a status other than 200 and TransportError when no answer came.
  QCoro::Task<QString> ask(Prompt::Model model, QByteArray body) const;
  // The same for a body made with Prompt::stream: the answer is read as it arrives and
  // stream.onText sees it grow. The whole answer is the same text as ask() would give.
  // Fails as ask() does, with IncompleteAnswerException for a stream that ends before the
  // answer is finished, FilterException for a finished answer without text, and
  // TransportError for a timeout (see sendStreamingRequest) or when stream.owner went.
  QCoro::Task<QString> askStreamed(Prompt::Model model, QByteArray body, AnswerStream stream) const;
};

class GeminiModelClient : public ModelClient {
public:
  Config::Provider provider() const override { return Config::Provider::Gemini; }
  QString modelName(Prompt::Model model) const override;
  BodyFrame bodyFrame(const Prompt &prompt) const override;
  QNetworkRequest request(Prompt::Model model) const override;
  QString answerFromReplyBody(const QString &body) const override;
  QCoro::Task<QStringList> modelNames(QString key) const override;
  QNetworkRequest streamRequest(Prompt::Model model) const override;
  bool readStreamEvent(const QByteArray &data, QString &text) const override;
};

// Any server that speaks the OpenAI chat completions API: POST {base}/chat/completions.
class OpenAiModelClient : public ModelClient {
public:
  Config::Provider provider() const override { return Config::Provider::OpenAi; }
  QString modelName(Prompt::Model model) const override;
  BodyFrame bodyFrame(const Prompt &prompt) const override;
  QNetworkRequest request(Prompt::Model model) const override;
  QString answerFromReplyBody(const QString &body) const override;
  QCoro::Task<QStringList> modelNames(QString key) const override;
  QNetworkRequest streamRequest(Prompt::Model model) const override;
  bool readStreamEvent(const QByteArray &data, QString &text) const override;
};

// The client of the provider the settings name now.
const ModelClient &modelClient();
const ModelClient &modelClient(Config::Provider provider);

} // namespace pantrova
