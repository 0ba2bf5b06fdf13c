#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace pantrova {

// The one place an address on the OpenAI-compatible server is made: the configured base
// (which names the API version itself, as ".../v1"), then "/" and `path`.
QUrl openAiUrl(QStringView path);

// A request to openAiUrl(path) with `Authorization: Bearer KEY` when a key is given; a local
// server wants none, and then no such header goes out.
QNetworkRequest openAiRequest(QStringView path, const QString &key);

// Whether `url` names this machine: localhost (and its subdomains), 127.0.0.0/8 or ::1 (also
// as an IPv4-mapped address). A model served there needs no internet.
bool isOnThisMachine(const QUrl &url);

// The configured provider is an OpenAI-compatible server on this machine.
bool modelServerIsOnThisMachine();

} // namespace pantrova
