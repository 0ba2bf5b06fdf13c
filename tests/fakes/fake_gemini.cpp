#include "fakes/fake_gemini.h"

#include <nlohmann/json.hpp>

#include <QFile>

namespace pantrova::testing {

QByteArray FakeGemini::fixture(const QString &path) {
  const bool shared = path.startsWith(QLatin1String("real/")) || path.startsWith(QLatin1String("synthetic/"));
  QFile file(QStringLiteral("%1/%2").arg(QLatin1String(shared ? PANTROVA_FIXTURES : PANTROVA_TEST_DATA), path));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(file.fileName()));
  return file.readAll();
}

QByteArray FakeGemini::replyBodyWithAnswer(const QString &answer) {
  const nlohmann::ordered_json reply = {
      {"candidates",
       {{{"content", {{"parts", {{{"text", answer.toStdString()}}}}, {"role", "model"}}},
         {"finishReason", "STOP"},
         {"index", 0}}}}};
  const std::string text = reply.dump(2);
  return QByteArray(text.data(), qsizetype(text.size()));
}

FakeGemini::FakeGemini(QObject *parent) : FakeHttpServer(parent) {
  setAnswer(QString::fromUtf8(fixture(QStringLiteral("meals/answer_koshari.md"))));
  setHandler([this](const Request &request) {
    if (request.method == "POST" && request.path().startsWith("/v1beta/models/") &&
        request.path().endsWith(":generateContent"))
      return m_reply;
    return Response::json(fixture(QStringLiteral("real/gemini-json/fb-googleai-error-404-unknown-model.json")), 404);
  });
}

void FakeGemini::setAnswer(const QString &answer) { m_reply = Response::json(replyBodyWithAnswer(answer)); }

} // namespace pantrova::testing
