#include "core/network/http_client.h"

#include "core/config/config.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

namespace pantrova {

QString HttpReply::text() const {
  QByteArray charset;
  for (const QByteArray &parameter : contentType.split(';')) {
    const QByteArray trimmed = parameter.trimmed();
    if (trimmed.toLower().startsWith("charset="))
      charset = trimmed.mid(8).trimmed().replace('"', QByteArray());
  }
  if (!charset.isEmpty()) {
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid())
      return decoder.decode(body);
  }
  return QString::fromUtf8(body);
}

QNetworkAccessManager &networkClient() {
  thread_local QPointer<QNetworkAccessManager> client;
  if (!client) {
    client = new QNetworkAccessManager;
    QCoreApplication *app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
      client->setParent(app);
    else
      QObject::connect(QThread::currentThread(), &QThread::finished, client.data(), &QObject::deleteLater,
                       Qt::DirectConnection);
  }
  return *client;
}

namespace {

// What a finished reply brought: its status, type and the body not read yet. Throws
// TransportError when no HTTP answer came.
HttpReply finishedReply(QNetworkReply &reply) {
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Codes below 200 are connection and proxy failures; a timeout after the headers
  // arrived is one of them and leaves only part of the body.
  const QNetworkReply::NetworkError error = reply.error();
  if (!status.isValid() || (error != QNetworkReply::NoError && error < 200)) {
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    throw TransportError(std::string("No answer from the server (") + (name ? name : "UnknownNetworkError") + ")");
  }
  HttpReply result;
  result.status = status.toInt();
  result.contentType = reply.header(QNetworkRequest::ContentTypeHeader).toByteArray();
  if (result.contentType.isEmpty())
    result.contentType = reply.rawHeader("Content-Type");
  result.body = reply.readAll();
  return result;
}

} // namespace

QCoro::Task<HttpReply> sendHttpRequest(QNetworkRequest request, QByteArray verb, QByteArray body) {
  request.setTransferTimeout(Config::transferTimeoutSeconds() * 1000);
  const QPointer<QNetworkReply> reply = networkClient().sendCustomRequest(request, verb, body);
  // The reply goes with the request, however it ends (a caller that drops the task aborts
  // it); the client, its parent, may have gone first when the application is shutting down.
  const auto dispose = qScopeGuard([&reply] { delete reply.data(); });
  co_await qCoro(reply.data()).waitForFinished();

  co_return finishedReply(*reply);
}

QCoro::Task<HttpReply> sendStreamingRequest(QNetworkRequest request, QByteArray verb, QByteArray body,
                                            std::function<bool(const QByteArray &)> onPiece,
                                            QPointer<QObject> owner) {
  // The limits below watch the answer instead.
  request.setTransferTimeout(0);
  const QPointer<QNetworkReply> reply = networkClient().sendCustomRequest(request, verb, body);
  const auto dispose = qScopeGuard([&reply] { delete reply.data(); });
  QNetworkReply *const watched = reply.data();

  QTimer limit;
  limit.setSingleShot(true);
  bool begun = false;
  QByteArray otherBody;
  QObject::connect(&limit, &QTimer::timeout, watched, &QNetworkReply::abort);
  // While the picture still goes out, the answer cannot have begun.
  QObject::connect(watched, &QNetworkReply::uploadProgress, &limit, [&limit, &begun] {
    if (!begun)
      limit.start();
  });
  QObject::connect(watched, &QNetworkReply::readyRead, watched, [&, watched] {
    begun = true;
    limit.start(Config::transferTimeoutSeconds() * 1000);
    const QByteArray piece = watched->readAll();
    if (watched->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
      otherBody += piece;
    else if (!piece.isEmpty() && !onPiece(piece))
      watched->abort();
  });
  if (owner)
    QObject::connect(owner.data(), &QObject::destroyed, watched, &QNetworkReply::abort);
  limit.start(Config::firstByteTimeoutSeconds() * 1000);
  if (!watched->isFinished())
    co_await qCoro(watched).waitForFinished();
  limit.stop();
  HttpReply result = finishedReply(*reply);
  result.body = otherBody + result.body;
  co_return result;
}

} // namespace pantrova
