#pragma once

#include "fakes/fake_model_server.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pantrova::testing {

// An OpenAI-compatible server on 127.0.0.1, under /v1 as the local model servers have it
// (point the app at apiBaseUrl()). POST /v1/chat/completions gets the reply set with
// setReply (by default a chat completion whose answer is the Koshari recipe as a bare JSON
// object); GET /v1/models lists the models of setModels. Any other path gets 404. Without
// setRequiredKey every request is taken, with or without a key, as a local server does;
// with it, a request without `Authorization: Bearer KEY` gets 401. A chat completion asked
// with "stream": true gets the stream set with setStream, else the answer as server-sent
// events (setAnswer's text cut into streamEventCount events, then [DONE]; a reply set with
// setReply as it is when it is no 200).
class FakeOpenAi : public FakeModelServer {
  Q_OBJECT

public:
  explicit FakeOpenAi(QObject *parent = nullptr);

  QUrl apiBaseUrl() const; // "http://127.0.0.1:<port>/v1"

  // setAnswer puts the answer in choices[0].message.content.
  // `answer` as a chat completion stream: a first event with the role, `count` events of
  // about equal length, one with finish_reason "stop", and "data: [DONE]"; one string per
  // event, lines ending in LF as the local servers write them.
  static QList<QByteArray> streamEvents(const QString &answer, int count);
  static QByteArray replyBodyWithAnswer(const QString &answer);

  void setModels(QStringList models) { m_models = std::move(models); }
  void setRequiredKey(QByteArray key) { m_requiredKey = std::move(key); }

  // A fixture from tests/data/openai.
  static QByteArray fixture(const QString &name);

private:
  QByteArray wholeReply(const QString &answer) const override { return replyBodyWithAnswer(answer); }
  QList<QByteArray> answerEvents(const QString &answer, int count) const override {
    return streamEvents(answer, count);
  }

  QStringList m_models;
  QByteArray m_requiredKey;
};

} // namespace pantrova::testing
