#include "fakes/fake_openai.h"

#include <nlohmann/json.hpp>

#include <QFile>

namespace pantrova::testing {

QByteArray FakeOpenAi::fixture(const QString &name) {
  QFile file(QStringLiteral("%1/openai/%2").arg(QLatin1String(PANTROVA_TEST_DATA), name));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(file.fileName()));
  return file.readAll();
}

QByteArray FakeOpenAi::replyBodyWithAnswer(const QString &answer) {
  const nlohmann::ordered_json reply = {
      {"id", "chatcmpl-1"},
      {"object", "chat.completion"},
      {"created", 1765850000},
      {"model", "fake"},
      {"choices",
       {{{"index", 0},
         {"message", {{"role", "assistant"}, {"content", answer.toStdString()}}},
         {"finish_reason", "stop"}}}},
      {"usage", {{"prompt_tokens", 10}, {"completion_tokens", 20}, {"total_tokens", 30}}}};
  const std::string text = reply.dump(2);
  return QByteArray(text.data(), qsizetype(text.size()));
}

void FakeOpenAi::setAnswer(const QString &answer) { m_reply = Response::json(replyBodyWithAnswer(answer)); }

QUrl FakeOpenAi::apiBaseUrl() const { return QUrl(baseUrl().toString() + QStringLiteral("/v1")); }

FakeOpenAi::FakeOpenAi(QObject *parent) : FakeHttpServer(parent) {
  setAnswer(QString::fromUtf8(fixture(QStringLiteral("recipe_koshari.json"))));
  m_models = {QStringLiteral("llama3.2:3b"), QStringLiteral("llava:7b"), QStringLiteral("qwen2.5vl:7b")};
  setHandler([this](const Request &request) {
    if (!m_requiredKey.isEmpty() && request.header("Authorization") != "Bearer " + m_requiredKey)
      return Response::json(fixture(QStringLiteral("error_401_invalid_key.json")), 401);
    if (request.method == "POST" && request.path() == "/v1/chat/completions") {
      for (const auto &[marker, reply] : m_repliesByBody)
        if (request.body.contains(marker))
          return reply;
      return m_reply;
    }
    if (request.method == "GET" && request.path() == "/v1/models") {
      nlohmann::ordered_json data = nlohmann::ordered_json::array();
      for (const QString &model : m_models)
        data.push_back({{"id", model.toStdString()}, {"object", "model"}, {"created", 1765850000}, {"owned_by", "library"}});
      const std::string text = nlohmann::ordered_json{{"object", "list"}, {"data", data}}.dump(2);
      return Response::json(QByteArray(text.data(), qsizetype(text.size())));
    }
    return Response::json(fixture(QStringLiteral("error_404_not_found.json")), 404);
  });
}

} // namespace pantrova::testing
