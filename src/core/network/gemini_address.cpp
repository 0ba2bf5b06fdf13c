#include "core/network/gemini_address.h"

#include "core/config/config.h"

#include <QUrl>

namespace pantrova {

QUrl geminiUrl(const QString &model, QStringView method) {
  QString base = Config::geminiBaseUrl().toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/')))
    base.chop(1);
  QString path = base + QStringLiteral("/v1beta/models");
  if (!model.isEmpty())
    path += QLatin1Char('/') + model;
  if (!method.isEmpty()) {
    path += QLatin1Char(':');
    path += method;
  }
  return QUrl(path);
}

QNetworkRequest geminiRequest(const QString &model, QStringView method, const QString &key) {
  QNetworkRequest request(geminiUrl(model, method));
  // A pasted key can bring a line break along; in a header it would start a header of its own.
  QByteArray value = key.trimmed().toUtf8();
  value.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  request.setRawHeader("x-goog-api-key", value);
  return request;
}

} // namespace pantrova
