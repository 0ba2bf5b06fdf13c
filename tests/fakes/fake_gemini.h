#pragma once

#include "fakes/fake_model_server.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pantrova::testing {

// Gemini's generateContent on 127.0.0.1. Every POST to /v1beta/models/<model>:generateContent
// gets the reply set with setReply (by default a recipe for Koshari); other paths get 404.
// A POST to :streamGenerateContent?alt=sse gets the stream set with setStream, else the same
// answer as server-sent events (setAnswer's text cut into streamEventCount events; a reply
// set with setReply goes as one event when it is a 200, as it is otherwise).
// The model catalogue answers GET /v1beta/models/<model>: 200 for a known model (see
// setModels), 404 for any other. The key is read from the x-goog-api-key header only: a
// request without it gets the service's 403, one with any query a 400, so every test that
// gets an answer shows the key went in the header and not in the address. With
// setAcceptedKey, a request carrying another key gets the service's 400 API_KEY_INVALID
// instead, whatever it asked.
class FakeGemini : public FakeModelServer {
  Q_OBJECT

public:
  explicit FakeGemini(QObject *parent = nullptr);

  // setAnswer puts the answer in candidates[0].content.parts[0].text.

  // `answer` as `count` events of about equal length, the last with finishReason STOP: the
  // whole stream as its server writes it, one string per event.
  static QList<QByteArray> streamEvents(const QString &answer, int count);
  // One event whose data is `json` (written over several data: lines when it has several).
  static QByteArray event(const QByteArray &json);

  static QByteArray replyBodyWithAnswer(const QString &answer);

  // Known models and the methods each supports (by default a few current Flash and Pro
  // models that write answers, and an embedding model that does not).
  void setModels(QHash<QString, QStringList> models) { m_models = std::move(models); }
  // Empty (the default): every key is taken.
  void setAcceptedKey(QByteArray key) { m_acceptedKey = std::move(key); }
  // The reply for a catalogue request whose key was taken, before the model is looked up
  // (a 429 or a 500, say); an empty body (the default) looks the model up.
  void setCatalogueReply(Response reply) { m_catalogueReply = std::move(reply); }
  // A fixture file: "real/..." and "synthetic/..." from tests/fixtures, anything else
  // from tests/data.
  static QByteArray fixture(const QString &path);

private:
  // An error body shaped as the service's: {"error": {code, message, status}}.
  static Response serviceError(int status, const char *state, const char *message);
  Response catalogue(const QByteArray &model) const;

  QByteArray wholeReply(const QString &answer) const override { return replyBodyWithAnswer(answer); }
  QList<QByteArray> answerEvents(const QString &answer, int count) const override {
    return streamEvents(answer, count);
  }
  Response replyAsStream(const Response &reply) const override;

  Response m_catalogueReply;
  QHash<QString, QStringList> m_models;
  QByteArray m_acceptedKey;
};

} // namespace pantrova::testing
