#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <stdexcept>

class QNetworkAccessManager;

namespace pantrova {

// A request that got no HTTP answer: no route, a reset connection, or the transfer timeout
// running out. Its text names the failure only, never the address, which may carry the
// API key.
class TransportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct HttpReply {
  int status = 0;
  QByteArray body;
  QByteArray contentType;

  // The body decoded by the character set the reply declares (UTF-8 when it names none or
  // one we do not know).
  QString text() const;
};

// The thread's one network client, made at its first use and shared by every request sent
// from that thread, so requests to one host reuse its connections (and their TLS sessions)
// instead of opening new ones: a recipe's picture lookups go over at most six connections
// to the encyclopaedia, kept open for the next recipe. Deleted with the application (on its
// thread) or when its thread finishes.
QNetworkAccessManager &networkClient();

// Sends one request through networkClient(). The transfer-timeout setting, read at each
// call, ends a stalled request with a TransportError. A reply with any status is returned;
// only a missing reply throws.
QCoro::Task<HttpReply> sendHttpRequest(QNetworkRequest request, QByteArray verb, QByteArray body = {});

// Sends one request whose answer is read as it arrives: `onPiece` gets each piece of a
// status-200 body (the returned reply's body is then empty); a reply of another status is
// returned whole. onPiece returns false to stop reading, which aborts the request and ends
// in a TransportError. Two limits, read at each call, replace the transfer timeout: no
// first byte of the answer within the first-byte timeout (a local model may load first),
// and no new byte within the transfer timeout. The request is also aborted, with a
// TransportError, when `owner` is destroyed (the screen that asked went), so the server
// sees the connection close.
QCoro::Task<HttpReply> sendStreamingRequest(QNetworkRequest request, QByteArray verb, QByteArray body,
                                            std::function<bool(const QByteArray &)> onPiece,
                                            QPointer<QObject> owner = {});

} // namespace pantrova
