#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace pantrova::testing {

// A small HTTP/1.1 server on 127.0.0.1 for tests: it parses each request (headers and a
// Content-Length body), records it, and answers with what the handler returns. Answers can
// be delayed, dropped (the connection is closed unanswered), stalled (never answered) or
// held until a number of requests are in flight at the same time. Like a real server it
// keeps a connection open for the next request unless the client asks it to close, and it
// counts the connections it accepts.
class FakeHttpServer : public QObject {
  Q_OBJECT

public:
  struct Request {
    QByteArray method;
    QByteArray target; // the raw request target: path and query exactly as sent
    QByteArray version; // "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 receivedAtMs = 0; // since the server started

    QByteArray header(const QByteArray &name) const; // case-insensitive; first match
    QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    QByteArray query() const { return target.indexOf('?') < 0 ? QByteArray() : target.mid(target.indexOf('?') + 1); }
  };

  struct Response {
    // Stream: the head, then each of `pieces` as its own write, `delayMs` apart, then the
    // connection is closed (the body has no length: it ends with the connection).
    enum class Kind { Answer, Drop, Stall, Stream };
    Kind kind = Kind::Answer;
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    int delayMs = 0;

    static Response json(QByteArray body, int status = 200);
    static Response html(QByteArray body, int status = 200);
    static Response drop() { return Response{Kind::Drop, 0, {}, {}, 0}; }
    static Response stall() { return Response{Kind::Stall, 0, {}, {}, 0}; }
    static Response stream(QList<QByteArray> pieces, int delayMs = 0,
                           QByteArray contentType = "text/event-stream; charset=utf-8");

    QList<QByteArray> pieces;
  };

  using Handler = std::function<Response(const Request &)>;

  explicit FakeHttpServer(QObject *parent = nullptr);
  ~FakeHttpServer() override;

  // Listens on 127.0.0.1 at a free port; false if that failed.
  bool start();
  quint16 port() const { return m_server.serverPort(); }
  QUrl baseUrl() const; // "http://127.0.0.1:<port>"

  void setHandler(Handler handler) { m_handler = std::move(handler); }

  // Requests whose body holds `marker` get `reply` instead, where the handler asks
  // replyForBody (the latest marker set first wins); a reply of status 0 forgets the marker.
  void setReplyForBodyWith(const QByteArray &marker, Response reply);
  void clearRepliesForBodies() { m_repliesByBody.clear(); }

  // Answers are held back until `count` requests are in flight together (or `timeoutMs`
  // passes), then all are released; shows that callers put them on the wire at once.
  void holdUntilInFlight(int count, int timeoutMs = 5000);

  // Streams stop after `count` pieces until releaseStreams(); -1 (the default): never.
  void holdStreamsAfter(int count) { m_holdStreamsAfter = count; }
  void releaseStreams();
  // Pieces written so far by the streams since the start or the last clear().
  int piecesSent() const { return m_piecesSent; }
  // Streams whose client closed the connection before their last piece went out.
  int streamsCut() const { return m_streamsCut; }

  const QList<Request> &requests() const { return m_requests; }
  int requestCount() const { return int(m_requests.size()); }
  int inFlight() const { return m_inFlight; }
  int maxInFlight() const { return m_maxInFlight; }
  // Connections accepted since the start or the last clear().
  int connectionCount() const { return m_connections; }
  void clear();

Q_SIGNALS:
  void requestReceived();

protected:
  // The reply set for the first marker `request`'s body holds, if any.
  std::optional<Response> replyForBody(const Request &request) const;

private:
  struct Pending {
    QPointer<QTcpSocket> socket;
    Response response;
  };

  void onNewConnection();
  void onReadyRead(QTcpSocket *socket);
  void dispatch(QTcpSocket *socket, Request request);
  void answer(const QPointer<QTcpSocket> &socket, const Response &response);
  void releaseHeld();
  void settle(QTcpSocket *socket);
  struct Streaming {
    QPointer<QTcpSocket> socket;
    QList<QByteArray> pieces;
    int delayMs = 0;
    int next = 0;
  };
  void continueStream(const std::shared_ptr<Streaming> &stream);

  QTcpServer m_server;
  QElapsedTimer m_clock;
  Handler m_handler;
  QList<QPair<QByteArray, Response>> m_repliesByBody;
  QList<Request> m_requests;
  int m_inFlight = 0;
  int m_maxInFlight = 0;
  int m_connections = 0;
  int m_holdCount = 0;
  QList<Pending> m_held;
  QHash<QTcpSocket *, QByteArray> m_buffers;
  QSet<QTcpSocket *> m_awaitingAnswer; // counted in m_inFlight
  QSet<QTcpSocket *> m_closeWhenAnswered;
  int m_holdStreamsAfter = -1;
  int m_piecesSent = 0;
  int m_streamsCut = 0;
  QList<std::shared_ptr<Streaming>> m_heldStreams;
  QSet<QTcpSocket *> m_streaming;
};

} // namespace pantrova::testing

Q_DECLARE_METATYPE(pantrova::testing::FakeHttpServer::Response)
