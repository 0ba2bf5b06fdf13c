/*
 * Plays the Gemini API in-process for tests: canned answers and recorded error bodies stand in for
 * the service. The constructor installs one handler that checks query and key before it looks at
 * the path, then answers with a stream, a whole reply, a model's catalogue entry or a 404. Text
 * answers share one candidate JSON shape, and streams wrap that JSON as server-sent events. The
 * default answer and the recorded errors are read from disk through the fixture loader.
 */
#include "fakes/fake_gemini.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <algorithm>

namespace pantrova::testing {

// The first folder of the path picks the root: "real/..." and "synthetic/..." come from the shared
// fixtures, anything else, such as "meals/answer_koshari.md", from the test data. A file that
// can't be opened ends the process through qFatal, so it can't pass for an empty reply.
QByteArray FakeGemini::fixture(const QString &path) {
  const bool shared = path.startsWith(QLatin1String("real/")) || path.startsWith(QLatin1String("synthetic/"));
  QFile file(QStringLiteral("%1/%2").arg(QLatin1String(shared ? PANTROVA_FIXTURES : PANTROVA_TEST_DATA), path));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(file.fileName()));
  return file.readAll();
}

QByteArray FakeGemini::replyBodyWithAnswer(const QString &answer) {
  // The brace depth matters: nlohmann turns a list of string-led pairs into an object, and the
  // extra layer round the candidate and round the part makes each a one-element array.
  const nlohmann::ordered_json reply = {
      {"candidates",
       {{{"content", {{"parts", {{{"text", answer.toStdString()}}}}, {"role", "model"}}},
         {"finishReason", "STOP"},
         {"index", 0}}}}};
  const std::string text = reply.dump(2);
  return QByteArray(text.data(), qsizetype(text.size()));
}

FakeGemini::FakeGemini(QObject *parent) : FakeModelServer(parent) {
  setAnswer(QString::fromUtf8(fixture(QStringLiteral("meals/answer_koshari.md"))));
  const QStringList writes{QStringLiteral("generateContent"), QStringLiteral("countTokens")};
  // The embedding model lists no generateContent, so its entry differs from the others in the
  // methods it offers.
  m_models = {{QStringLiteral("gemini-flash-latest"), writes},
              {QStringLiteral("gemini-flash-lite-latest"), writes},
              {QStringLiteral("gemini-2.5-flash"), writes},
              {QStringLiteral("gemini-2.5-pro"), writes},
              {QStringLiteral("text-embedding-004"), {QStringLiteral("embedContent")}}};
  setHandler([this](const Request &request) {
    const QByteArray prefix = "/v1beta/models/";
    // Stricter than the service, which also takes `?key=`: the app must never put the key
    // in an address, so any query at all is refused, and so is a request without the header.
    const bool streamed = request.method == "POST" && request.path().startsWith(prefix) &&
                          request.path().endsWith(":streamGenerateContent") && request.query() == "alt=sse";
    // Only a streaming POST with exactly "alt=sse" gets past this. "alt=sse&key=x" leaves
    // `streamed` false and ends here with a 400; a streaming call without a query passes here but
    // matches no route below and gets the 404.
    if (!request.query().isEmpty() && !streamed)
      return serviceError(400, "INVALID_ARGUMENT", "This fake takes no query: the key belongs in x-goog-api-key.");
    const QByteArray key = request.header("x-goog-api-key");
    if (key.isEmpty())
      return serviceError(403, "PERMISSION_DENIED",
                          "Method doesn't allow unregistered callers (callers without established identity). "
                          "Please use API Key or other form of API consumer identity to call this API.");
    // With no accepted key set, any non-empty key passes.
    if (!m_acceptedKey.isEmpty() && key != m_acceptedKey)
      return Response::json(fixture(QStringLiteral("real/gemini-json/fb-googleai-error-400-api-key-invalid.json")), 400);
    if (streamed)
      return streamReply();
    if (request.method == "POST" && request.path().startsWith(prefix) && request.path().endsWith(":generateContent")) {
      return replyForBody(request).value_or(reply());
    }
    if (request.method == "GET" && request.path().startsWith(prefix) && !request.path().contains(':'))
      return catalogue(request.path().mid(prefix.size()));
    return Response::json(fixture(QStringLiteral("real/gemini-json/fb-googleai-error-404-unknown-model.json")), 404);
  });
}

FakeHttpServer::Response FakeGemini::serviceError(int status, const char *state, const char *message) {
  const nlohmann::ordered_json error = {{"error", {{"code", status}, {"message", message}, {"status", state}}}};
  const std::string text = error.dump(2);
  return Response::json(QByteArray(text.data(), qsizetype(text.size())), status);
}

FakeHttpServer::Response FakeGemini::catalogue(const QByteArray &model) const {
  // A preset reply with a body wins for every model, listed or not; an empty body counts as no
  // preset.
  if (!m_catalogueReply.body.isEmpty())
    return m_catalogueReply;
  const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(model));
  const auto found = m_models.find(name);
  if (found == m_models.end())
    return Response::json(fixture(QStringLiteral("real/gemini-json/fb-googleai-error-404-unknown-model.json")), 404);
  // The members of a catalogue entry the service sends; only the methods matter here.
  nlohmann::ordered_json methods = nlohmann::ordered_json::array();
  for (const QString &method : *found)
    methods.push_back(method.toStdString());
  const nlohmann::ordered_json entry = {{"name", "models/" + name.toStdString()},
                                        {"version", "001"},
                                        {"displayName", name.toStdString()},
                                        {"inputTokenLimit", 1048576},
                                        {"outputTokenLimit", 65536},
                                        {"supportedGenerationMethods", methods}};
  const std::string text = entry.dump(2);
  return Response::json(QByteArray(text.data(), qsizetype(text.size())));
}

QByteArray FakeGemini::event(const QByteArray &json) {
  QByteArray event;
  // Each line needs its own "data: " prefix, since indented JSON spans several lines; the blank
  // line added at the end closes the event.
  for (const QByteArray &line : json.split('\n'))
    event += "data: " + line + "\r\n";
  return event + "\r\n";
}

QList<QByteArray> FakeGemini::streamEvents(const QString &answer, int count) {
  QList<QByteArray> events;
  count = std::max(count, 1);
  qsizetype from = 0;
  for (int k = 1; k <= count; ++k) {
    // Cuts fall at even shares, and the last event takes the rest: 5 characters in 2 events give 2
    // and 3. With more events than characters, some carry empty text.
    qsizetype to = k == count ? answer.size() : answer.size() * k / count;
    // A surrogate pair stays in one event: the text of each is a string of its own.
    to = std::max(to, from);
    if (to > from && to < answer.size() && answer.at(to - 1).isHighSurrogate())
      ++to;
    nlohmann::ordered_json candidate = {
        {"content", {{"parts", {{{"text", answer.mid(from, to - from).toStdString()}}}}, {"role", "model"}}}};
    if (k == count)
      candidate["finishReason"] = "STOP";
    candidate["index"] = 0;
    nlohmann::ordered_json reply = {{"candidates", {candidate}}};
    if (k == count)
      reply["usageMetadata"] = {{"promptTokenCount", 10}, {"candidatesTokenCount", 20}, {"totalTokenCount", 30}};
    reply["modelVersion"] = "gemini-flash-latest";
    const std::string text = reply.dump();
    events.append(event(QByteArray(text.data(), qsizetype(text.size()))));
    from = to;
  }
  return events;
}

FakeHttpServer::Response FakeGemini::replyAsStream(const Response &reply) const {
  // Errors and other kinds of reply go out unchanged. The longer delay wins: 3000 ms on the reply
  // against a stream delay of 100 gives 3000.
  if (reply.kind == Response::Kind::Answer && reply.status == 200)
    // A comment first, then the reply after the reply's own delay: a slow answer stays slow.
    return Response::stream({": waiting\r\n\r\n", event(reply.body)}, std::max(reply.delayMs, streamDelayMs()));
  return reply;
}

} // namespace pantrova::testing
