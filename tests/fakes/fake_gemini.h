#pragma once

#include "fakes/fake_http_server.h"

#include <QString>

namespace pantrova::testing {

// Gemini's generateContent on 127.0.0.1. Every POST to /v1beta/models/<model>:generateContent
// gets the reply set with setReply (by default a recipe for Koshari); other paths get 404.
class FakeGemini : public FakeHttpServer {
  Q_OBJECT

public:
  explicit FakeGemini(QObject *parent = nullptr);

  void setReply(Response reply) { m_reply = std::move(reply); }
  // Status 200 with `answer` as candidates[0].content.parts[0].text.
  void setAnswer(const QString &answer);

  static QByteArray replyBodyWithAnswer(const QString &answer);
  // A fixture file: "real/..." and "synthetic/..." from tests/fixtures, anything else
  // from tests/data.
  static QByteArray fixture(const QString &path);

private:
  Response m_reply;
};

} // namespace pantrova::testing
