#pragma once

#include "fakes/fake_http_server.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace pantrova::testing {

// An OpenAI-compatible server on 127.0.0.1, under /v1 as the local model servers have it
// (point the app at apiBaseUrl()). POST /v1/chat/completions gets the reply set with
// setReply (by default a chat completion whose answer is the Koshari recipe as a bare JSON
// object); GET /v1/models lists the models of setModels. Any other path gets 404. Without
// setRequiredKey every request is taken, with or without a key, as a local server does;
// with it, a request without `Authorization: Bearer KEY` gets 401.
class FakeOpenAi : public FakeHttpServer {
  Q_OBJECT

public:
  explicit FakeOpenAi(QObject *parent = nullptr);

  QUrl apiBaseUrl() const; // "http://127.0.0.1:<port>/v1"

  void setReply(Response reply) { m_reply = std::move(reply); }
  // Requests whose body holds `marker` get `reply` instead (the latest marker set first
  // wins); a reply of status 0 forgets the marker.
  void setReplyForBodyWith(const QByteArray &marker, Response reply) {
    m_repliesByBody.removeIf([&marker](const auto &entry) { return entry.first == marker; });
    if (reply.status != 0 || reply.kind != Response::Kind::Answer)
      m_repliesByBody.prepend({marker, std::move(reply)});
  }
  void clearRepliesForBodies() { m_repliesByBody.clear(); }
  // Status 200 with `answer` as choices[0].message.content.
  void setAnswer(const QString &answer);
  static QByteArray replyBodyWithAnswer(const QString &answer);

  void setModels(QStringList models) { m_models = std::move(models); }
  void setRequiredKey(QByteArray key) { m_requiredKey = std::move(key); }

  // A fixture from tests/data/openai.
  static QByteArray fixture(const QString &name);

private:
  Response m_reply;
  QList<QPair<QByteArray, Response>> m_repliesByBody;
  QStringList m_models;
  QByteArray m_requiredKey;
};

} // namespace pantrova::testing
