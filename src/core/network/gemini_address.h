#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace pantrova {

// The one place a Gemini address is made: the configured base, then /v1beta/models/MODEL,
// then ":METHOD" when one is named; without a model, the catalogue's list at
// /v1beta/models. It never has a query: the key goes in a header (see
// geminiRequest), because proxies and server logs record addresses.
QUrl geminiUrl(const QString &model, QStringView method = {});

// A request to geminiUrl(model, method) carrying `key` in the x-goog-api-key header.
QNetworkRequest geminiRequest(const QString &model, QStringView method, const QString &key);

} // namespace pantrova
