/*
 * Turns the configured base address and a path into URLs and requests for the OpenAI-compatible
 * server, and tells whether that server runs on this machine. The machine test reads only the text
 * of the URL, so no name is looked up and no network is touched.
 */
#include "core/network/openai_address.h"

#include "core/config/config.h"

#include <QHostAddress>

namespace pantrova {

QUrl openAiUrl(QStringView path) {
  QString base = Config::openAiBaseUrl().toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/')))
    base.chop(1);
  return QUrl(base + QLatin1Char('/') + path.toString());
}

QNetworkRequest openAiRequest(QStringView path, const QString &key) {
  QNetworkRequest request(openAiUrl(path));
  // A pasted key can bring a line break along; in a header it would start a header of its own.
  QByteArray value = key.trimmed().toUtf8();
  value.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (!value.isEmpty())
    request.setRawHeader("Authorization", "Bearer " + value);
  return request;
}

bool isOnThisMachine(const QUrl &url) {
  QString host = url.host().toLower();
  // The root dot of a fully qualified name goes, so "localhost." matches just as "localhost" does.
  if (host.endsWith(QLatin1Char('.')))
    host.chop(1);
  if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
    return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

bool modelServerIsOnThisMachine() {
  return Config::provider() == Config::Provider::OpenAi && isOnThisMachine(Config::openAiBaseUrl());
}

} // namespace pantrova
