/*
 * Reads requests from loopback sockets, records them and writes back what the handler returns,
 * driven by Qt signals and timers. onReadyRead cuts whole requests out of a per-socket buffer and
 * passes each to dispatch, which asks the handler and then stalls, holds, delays or answers.
 * answer sends a plain reply in one write, or the head of a stream whose pieces continueStream
 * sends one by one. A disconnect drops what the sets and the buffer hold for that socket. start()
 * has to come before baseUrl(), since the port is chosen there.
 */
#include "fake_http_server.h"

#include <QTimer>

namespace pantrova::testing {

QByteArray FakeHttpServer::Request::header(const QByteArray &name) const {
  for (const auto &[key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0)
      return value;
  // A missing header and a header with an empty value look the same to the caller.
  return {};
}

FakeHttpServer::Response FakeHttpServer::Response::json(QByteArray body, int status) {
  Response response;
  response.status = status;
  response.contentType = "application/json; charset=UTF-8";
  response.body = std::move(body);
  return response;
}

FakeHttpServer::Response FakeHttpServer::Response::html(QByteArray body, int status) {
  Response response;
  response.status = status;
  response.contentType = "text/html; charset=UTF-8";
  response.body = std::move(body);
  return response;
}

FakeHttpServer::Response FakeHttpServer::Response::stream(QList<QByteArray> pieces, int delayMs,
                                                          QByteArray contentType) {
  Response response;
  response.kind = Kind::Stream;
  response.contentType = std::move(contentType);
  response.delayMs = delayMs;
  response.pieces = std::move(pieces);
  return response;
}

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent) {
  connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() {
  // Sockets are children of the server; stop their signals reaching a half-destroyed us.
  for (QTcpSocket *socket : m_buffers.keys())
    socket->disconnect(this);
}

bool FakeHttpServer::start() {
  // The clock runs before the first connection can arrive, because dispatch stamps each request
  // with its elapsed time.
  m_clock.start();
  return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl FakeHttpServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

void FakeHttpServer::setReplyForBodyWith(const QByteArray &marker, Response reply) {
  m_repliesByBody.removeIf([&marker](const auto &entry) { return entry.first == marker; });
  // drop() and stall() carry status 0 as well, so the kind is checked too: they are stored as
  // replies, and only a plain answer of status 0 just removes the marker.
  if (reply.status != 0 || reply.kind != Response::Kind::Answer)
    m_repliesByBody.prepend({marker, std::move(reply)});
}

std::optional<FakeHttpServer::Response> FakeHttpServer::replyForBody(const Request &request) const {
  for (const auto &[marker, reply] : m_repliesByBody)
    if (request.body.contains(marker))
      return reply;
  return std::nullopt;
}

void FakeHttpServer::holdUntilInFlight(int count, int timeoutMs) {
  m_holdCount = count;
  QTimer::singleShot(timeoutMs, this, &FakeHttpServer::releaseHeld);
}

void FakeHttpServer::clear() {
  m_requests.clear();
  // Requests still unanswered stay in m_inFlight, as settle will take them off later, so the new
  // maximum starts from them and not from 0.
  m_maxInFlight = m_inFlight;
  m_connections = 0;
  m_piecesSent = 0;
  m_streamsCut = 0;
}

void FakeHttpServer::releaseStreams() {
  // The limit is lifted first, or continueStream would park each stream again.
  m_holdStreamsAfter = -1;
  const auto held = std::exchange(m_heldStreams, {});
  for (const auto &stream : held)
    continueStream(stream);
}

// Sends one piece and sets a timer for the next call; the timer's copy of the shared pointer keeps
// the stream's position alive. Three pieces with a delay of 10 ms go out at about 0, 10 and 20 ms,
// and the connection closes at 30.
void FakeHttpServer::continueStream(const std::shared_ptr<Streaming> &stream) {
  if (!stream->socket)
    return;
  if (stream->next >= stream->pieces.size()) {
    // Taken out before the connection closes, so that the disconnected handler does not count a
    // finished stream as cut.
    m_streaming.remove(stream->socket);
    stream->socket->disconnectFromHost();
    return;
  }
  // m_piecesSent counts the pieces of all streams together. With a limit of 2, a stream about to
  // send the third piece is parked; with 0, a stream gets no further than its head.
  if (m_holdStreamsAfter >= 0 && m_piecesSent >= m_holdStreamsAfter) {
    m_heldStreams.append(stream);
    return;
  }
  stream->socket->write(stream->pieces.at(stream->next++));
  stream->socket->flush();
  ++m_piecesSent;
  QTimer::singleShot(stream->delayMs, this, [this, stream] { continueStream(stream); });
}

void FakeHttpServer::onNewConnection() {
  while (QTcpSocket *socket = m_server.nextPendingConnection()) {
    ++m_connections;
    m_buffers.insert(socket, {});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      if (m_streaming.remove(socket))
        ++m_streamsCut;
      // A request that was stalled, held or delayed when its client left gives back its place in
      // m_inFlight here; after an answer this changes nothing.
      settle(socket);
      m_closeWhenAnswered.remove(socket);
      m_buffers.remove(socket);
      // The socket is still emitting its signal here, so it is deleted later, from the event loop.
      socket->deleteLater();
    });
  }
}

void FakeHttpServer::onReadyRead(QTcpSocket *socket) {
  m_buffers[socket] += socket->readAll();
  // An answer may close the socket (and forget its buffer) before the loop comes round.
  while (m_buffers.contains(socket)) {
    QByteArray &buffer = m_buffers[socket];
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // The head is incomplete: the bytes stay in the buffer until the next readyRead adds to them.
    if (headerEnd < 0)
      return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.version = requestLine.value(2);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines.at(i).trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0)
        continue;
      const QByteArray name = line.left(colon).trimmed();
      const QByteArray value = line.mid(colon + 1).trimmed();
      request.headers.append({name, value});
      if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
        contentLength = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headerEnd at 50 and a body of 10 bytes, the
    // request takes 64 bytes; anything after that belongs to the next one.
    const qsizetype total = headerEnd + 4 + contentLength;
    if (buffer.size() < total)
      return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    // The request leaves the buffer before dispatch, which may close the socket and remove the
    // buffer this reference points to.
    buffer.remove(0, total);
    dispatch(socket, std::move(request));
  }
}

void FakeHttpServer::dispatch(QTcpSocket *socket, Request request) {
  request.receivedAtMs = m_clock.elapsed();
  const QByteArray connection = request.header("Connection").toLower();
  // HTTP/1.0 closes unless asked to keep the connection, later versions keep it unless asked to
  // close.
  if (connection == "close" || (request.version == "HTTP/1.0" && connection != "keep-alive"))
    m_closeWhenAnswered.insert(socket);
  m_requests.append(request);
  m_awaitingAnswer.insert(socket);
  m_maxInFlight = std::max(m_maxInFlight, ++m_inFlight);
  Q_EMIT requestReceived();

  Response response = m_handler ? m_handler(request) : Response::html("not found", 404);
  if (response.kind == Response::Kind::Stall)
    return; // in flight until the client gives up
  QPointer<QTcpSocket> guarded(socket);
  // The hold comes before the delay, so a held plain answer goes out on release without its
  // delayMs. With a count of 3, two requests wait and the third releases all three.
  if (m_holdCount > 0) {
    m_held.append({guarded, std::move(response)});
    if (m_inFlight >= m_holdCount)
      releaseHeld();
    return;
  }
  // For a stream, delayMs is the pause between pieces, which continueStream applies.
  if (response.delayMs > 0 && response.kind != Response::Kind::Stream) {
    QTimer::singleShot(response.delayMs, this, [this, guarded, response] { answer(guarded, response); });
    return;
  }
  answer(guarded, response);
}

void FakeHttpServer::releaseHeld() {
  // A hold works once: requests after the release are answered normally.
  m_holdCount = 0;
  const QList<Pending> held = std::exchange(m_held, {});
  for (const Pending &pending : held)
    answer(pending.socket, pending.response);
}

// The set makes this harmless to call twice: the count drops only when the socket was still
// waiting.
void FakeHttpServer::settle(QTcpSocket *socket) {
  if (m_awaitingAnswer.remove(socket))
    --m_inFlight;
}

void FakeHttpServer::answer(const QPointer<QTcpSocket> &socket, const Response &response) {
  if (!socket)
    return;
  // A stream stops counting as in flight here, when its head goes out, not when its last piece
  // does.
  settle(socket);
  if (response.kind == Response::Kind::Drop) {
    socket->abort();
    return;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Fake\r\n";
  if (response.kind == Response::Kind::Stream) {
    m_closeWhenAnswered.remove(socket);
    m_streaming.insert(socket);
    if (!response.contentType.isEmpty())
      head += "Content-Type: " + response.contentType + "\r\n";
    socket->write(head + "Cache-Control: no-cache\r\nConnection: close\r\n\r\n");
    socket->flush();
    continueStream(std::make_shared<Streaming>(Streaming{socket, response.pieces, response.delayMs, 0}));
    return;
  }
  if (!response.contentType.isEmpty())
    head += "Content-Type: " + response.contentType + "\r\n";
  const bool close = m_closeWhenAnswered.remove(socket);
  // On a connection that stays open, the length is how the client knows where the body ends.
  head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  socket->write(head + response.body);
  if (close)
    socket->disconnectFromHost();
}

} // namespace pantrova::testing
