#pragma once

#include "fakes/fake_http_server.h"

#include <QList>
#include <QString>

#include <optional>

namespace pantrova::testing {

// What the fakes of the two model services share: the reply or answer a request gets, and
// how an answer streams. Each service says how it wraps an answer, whole and in events.
class FakeModelServer : public FakeHttpServer {
  Q_OBJECT

public:
  using FakeHttpServer::FakeHttpServer;

  void setReply(Response reply) {
    m_reply = std::move(reply);
    m_answer.reset();
  }
  // Status 200 with `answer` where the service puts it.
  void setAnswer(const QString &answer) {
    m_reply = Response::json(wholeReply(answer));
    m_answer = answer;
  }
  // None (the default): the stream follows the reply.
  void setStream(std::optional<Response> stream) { m_stream = std::move(stream); }
  // How many events the answer is cut into when it streams, and the pause between them.
  void setStreamEventCount(int count, int delayMs = 0) {
    m_streamEventCount = count;
    m_streamDelayMs = delayMs;
  }

protected:
  // The service's reply holding `answer` whole, and `answer` as `count` stream events.
  virtual QByteArray wholeReply(const QString &answer) const = 0;
  virtual QList<QByteArray> answerEvents(const QString &answer, int count) const = 0;
  // A reply set with setReply, for a request that asked for a stream.
  virtual Response replyAsStream(const Response &reply) const { return reply; }

  const Response &reply() const { return m_reply; }
  int streamDelayMs() const { return m_streamDelayMs; }

  // The stream set with setStream, else the answer in events, else the reply.
  Response streamReply() const {
    if (m_stream)
      return *m_stream;
    if (m_answer)
      return Response::stream(answerEvents(*m_answer, m_streamEventCount), m_streamDelayMs);
    return replyAsStream(m_reply);
  }

private:
  Response m_reply;
  std::optional<QString> m_answer;
  std::optional<Response> m_stream;
  int m_streamEventCount = 4;
  int m_streamDelayMs = 0;
};

} // namespace pantrova::testing
