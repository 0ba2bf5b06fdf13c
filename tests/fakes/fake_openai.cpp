/*
 * Plays a chat completions service by building its JSON and event streams and choosing between
 * them in one handler. The handler checks the key, then the route, then for a completion any reply
 * tied to the body's content, and only then whether a stream was asked for. The base class keeps
 * the configured reply and calls back into replyBodyWithAnswer and streamEvents to wrap an answer
 * whole or in events.
 */
#include "fakes/fake_openai.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <algorithm>

namespace pantrova::testing {

QByteArray FakeOpenAi::fixture(const QString &name) {
  QFile file(QStringLiteral("%1/openai/%2").arg(QLatin1String(PANTROVA_TEST_DATA), name));
  // A missing fixture ends the test program; since the constructor loads one, that can happen as
  // soon as a fake is created.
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

QList<QByteArray> FakeOpenAi::streamEvents(const QString &answer, int count) {
  const auto chunk = [](const nlohmann::ordered_json &delta, const nlohmann::ordered_json &finish) {
    const nlohmann::ordered_json event = {{"id", "chatcmpl-1"},
                                          {"object", "chat.completion.chunk"},
                                          {"created", 1765850000},
                                          {"model", "fake"},
                                          {"choices", {{{"index", 0}, {"delta", delta}, {"finish_reason", finish}}}}};
    const std::string text = event.dump();
    return "data: " + QByteArray(text.data(), qsizetype(text.size())) + "\n\n";
  };
  QList<QByteArray> events{chunk({{"role", "assistant"}, {"content", ""}}, nullptr)};
  count = std::max(count, 1);
  qsizetype from = 0;
  for (int k = 1; k <= count; ++k) {
    // Cuts fall at even fractions of the length: 10 characters in 4 events end at 2, 5, 7 and 10.
    // A text shorter than count gives some events with empty content.
    qsizetype to = k == count ? answer.size() : answer.size() * k / count;
    // The surrogate step below may have moved the last cut past this one; without the max the
    // piece's length would be negative.
    to = std::max(to, from);
    // Each piece is converted to UTF-8 by itself, so a cut inside a surrogate pair would spoil the
    // character; the cut moves past its second half.
    if (to > from && to < answer.size() && answer.at(to - 1).isHighSurrogate())
      ++to;
    events.append(chunk({{"content", answer.mid(from, to - from).toStdString()}}, nullptr));
    from = to;
  }
  events.append(chunk(nlohmann::ordered_json::object(), "stop"));
  events.append("data: [DONE]\n\n");
  return events;
}

QUrl FakeOpenAi::apiBaseUrl() const { return QUrl(baseUrl().toString() + QStringLiteral("/v1")); }

FakeOpenAi::FakeOpenAi(QObject *parent) : FakeModelServer(parent) {
  // setAnswer calls the virtual wholeReply, which already resolves to this class's version in this
  // constructor.
  setAnswer(QString::fromUtf8(fixture(QStringLiteral("recipe_koshari.json"))));
  m_models = {QStringLiteral("llama3.2:3b"), QStringLiteral("llava:7b"), QStringLiteral("qwen2.5vl:7b")};
  setHandler([this](const Request &request) {
    // The key is checked before the path, so a wrong key gets 401 even on an unknown route.
    if (!m_requiredKey.isEmpty() && request.header("Authorization") != "Bearer " + m_requiredKey)
      return Response::json(fixture(QStringLiteral("error_401_invalid_key.json")), 401);
    if (request.method == "POST" && request.path() == "/v1/chat/completions") {
      if (std::optional<Response> reply = replyForBody(request))
        return *reply;
      // With exceptions turned off, a body that is not JSON parses to a discarded value, which is
      // no object and so gets the plain reply.
      const auto body = nlohmann::json::parse(request.body.begin(), request.body.end(), nullptr, false);
      const bool streamed = body.is_object() && body.contains("stream") && body["stream"] == true;
      return streamed ? streamReply() : reply();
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
