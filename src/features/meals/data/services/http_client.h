#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

#include <stdexcept>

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

// One request on a client of its own, closed after it: a picture lookup then never waits
// behind the per-host connection limit of a shared client, and all of a recipe's lookups
// are on the wire at once. The transfer-timeout setting ends a stalled request with a
// TransportError. A reply with any status is returned; only a missing reply throws.
QCoro::Task<HttpReply> sendHttpRequest(QNetworkRequest request, QByteArray verb, QByteArray body = {});

} // namespace pantrova
