#include "features/meals/data/services/model_client.h"

#include "core/error/exceptions_without_message.h"
#include "core/network/gemini_address.h"
#include "core/network/gemini_request.h"
#include "core/network/http_client.h"
#include "core/network/openai_address.h"
#include "features/meals/data/models/json_access.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace pantrova {

namespace {

using Json = nlohmann::ordered_json;

// A name with a lone surrogate is still sent; the replacement character stands for it.
std::string dump(const Json &json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json parseReply(const QString &body) {
  const QByteArray utf8 = body.toUtf8();
  Json reply = Json::parse(utf8.begin(), utf8.end());
  if (!reply.is_object())
    throw JsonTypeError("type error: the reply is not a map");
  return reply;
}

// Cuts `text` at the picture's gap: right after `marker`, whose last character is the
// opening quote of the picture's string. Inside a JSON string every quote is escaped, so
// no text part can hold the marker.
BodyFrame cut(const std::string &text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos)
    return {QByteArray(text.data(), qsizetype(text.size())), {}};
  const std::size_t split = at + marker.size();
  return {QByteArray(text.data(), qsizetype(split)), QByteArray(text.data() + split, qsizetype(text.size() - split))};
}

void requireListed(const HttpReply &reply) {
  if (reply.status == 401 || reply.status == 403)
    throw KeyRefusedException();
  if (reply.status != 200)
    throw ServerException();
}

QByteArray jsonContentType() {
  // What a text body gets from most HTTP clients; the server reads the charset.
  return QByteArrayLiteral("application/json; charset=utf-8");
}

} // namespace

QCoro::Task<QString> ModelClient::ask(Prompt::Model model, QByteArray body) const {
  const HttpReply reply = co_await sendHttpRequest(request(model), "POST", std::move(body));
  if (reply.status != 200)
    throw ServerException();
  co_return answerFromReplyBody(reply.text());
}

// Gemini

QString GeminiModelClient::modelName(Prompt::Model model) const {
  return model == Prompt::Model::Vision ? Config::visionModel() : Config::textModel();
}

BodyFrame GeminiModelClient::bodyFrame(const Prompt &prompt) const {
  Json contents = Json::array();
  for (const Prompt::Turn &turn : prompt.turns) {
    Json parts = Json::array();
    for (const Prompt::Part &part : turn.parts) {
      if (part.pictureMimeType.isEmpty()) {
        parts.push_back(Json::object({{"text", part.text.toStdString()}}));
        continue;
      }
      Json inlineData = Json::object();
      inlineData["mimeType"] = part.pictureMimeType.toStdString();
      inlineData["data"] = "";
      parts.push_back(Json::object({{"inlineData", std::move(inlineData)}}));
    }
    Json t = Json::object();
    if (turn.speaker != Prompt::Turn::Speaker::Unnamed)
      t["role"] = turn.speaker == Prompt::Turn::Speaker::Model ? "model" : "user";
    t["parts"] = std::move(parts);
    contents.push_back(std::move(t));
  }
  Json body = Json::object();
  body["contents"] = std::move(contents);
  addGeminiGenerationSettings(body, prompt.temperature, prompt.topK, prompt.maxOutputTokens);
  return cut(dump(body), "\"data\":\"");
}

QNetworkRequest GeminiModelClient::request(Prompt::Model model) const {
  QNetworkRequest request = geminiRequest(modelName(model), u"generateContent", Config::geminiApiKey());
  request.setRawHeader("Content-Type", jsonContentType());
  return request;
}

QString GeminiModelClient::answerFromReplyBody(const QString &body) const {
  using namespace json_access;
  const Json reply = parseReply(body);
  const auto candidates = reply.find("candidates");
  if (candidates == reply.end() || candidates->is_null())
    throw FilterException();
  const Json &text = member(element(member(member(element(*candidates, 0), "content"), "parts"), 0), "text");
  if (!text.is_string())
    throw JsonTypeError("type error: the answer text is not a string");
  return toQString(text);
}

QCoro::Task<QStringList> GeminiModelClient::modelNames(QString key) const {
  // The first page (fifty models) is plenty: the service offers fewer that write answers.
  const HttpReply reply = co_await sendHttpRequest(geminiRequest({}, {}, key), "GET");
  requireListed(reply);
  const Json list = parseReply(reply.text());
  QStringList names;
  const auto models = list.find("models");
  if (models != list.end() && models->is_array())
    for (const Json &model : *models) {
      if (!model.is_object())
        continue;
      const auto name = model.find("name");
      if (name != model.end() && name->is_string()) {
        QString text = json_access::toQString(*name);
        // The catalogue writes "models/NAME"; requests take NAME alone.
        if (text.startsWith(QLatin1String("models/")))
          text.remove(0, 7);
        names << text;
      }
    }
  co_return names;
}

// OpenAI-compatible

QString OpenAiModelClient::modelName(Prompt::Model model) const {
  return (model == Prompt::Model::Vision ? Config::openAiVisionModel() : Config::openAiTextModel()).trimmed();
}

BodyFrame OpenAiModelClient::bodyFrame(const Prompt &prompt) const {
  Json messages = Json::array();
  for (const Prompt::Turn &turn : prompt.turns) {
    Json message = Json::object();
    message["role"] = turn.speaker == Prompt::Turn::Speaker::Model ? "assistant" : "user";
    if (turn.parts.size() == 1 && turn.parts.first().pictureMimeType.isEmpty()) {
      message["content"] = turn.parts.first().text.toStdString();
    } else {
      Json content = Json::array();
      for (const Prompt::Part &part : turn.parts) {
        if (part.pictureMimeType.isEmpty()) {
          content.push_back(Json::object({{"type", "text"}, {"text", part.text.toStdString()}}));
          continue;
        }
        Json imageUrl = Json::object();
        imageUrl["url"] = "data:" + part.pictureMimeType.toStdString() + ";base64,";
        content.push_back(Json::object({{"type", "image_url"}, {"image_url", std::move(imageUrl)}}));
      }
      message["content"] = std::move(content);
    }
    messages.push_back(std::move(message));
  }
  Json body = Json::object();
  body["model"] = modelName(prompt.model).toStdString();
  body["messages"] = std::move(messages);
  body["temperature"] = prompt.temperature;
  body["top_p"] = 1;
  body["max_tokens"] = prompt.maxOutputTokens;
  body["stream"] = false;
  if (prompt.jsonAnswer)
    body["response_format"] = Json::object({{"type", "json_object"}});
  // The picture's URL is the only string that ends in ";base64," with its closing quote.
  std::string text = dump(body);
  const std::string_view marker = ";base64,\"";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos)
    return {QByteArray(text.data(), qsizetype(text.size())), {}};
  const std::size_t split = at + marker.size() - 1;
  return {QByteArray(text.data(), qsizetype(split)), QByteArray(text.data() + split, qsizetype(text.size() - split))};
}

QNetworkRequest OpenAiModelClient::request(Prompt::Model) const {
  QNetworkRequest request = openAiRequest(u"chat/completions", Config::openAiApiKey());
  request.setRawHeader("Content-Type", jsonContentType());
  return request;
}

QString OpenAiModelClient::answerFromReplyBody(const QString &body) const {
  using namespace json_access;
  const Json reply = parseReply(body);
  const auto choices = reply.find("choices");
  // No choice at all is the server holding its answer back, as Gemini's missing candidates.
  if (choices == reply.end() || choices->is_null() || (choices->is_array() && choices->empty()))
    throw FilterException();
  const Json &text = member(member(element(*choices, 0), "message"), "content");
  if (!text.is_string())
    throw JsonTypeError("type error: the answer text is not a string");
  return toQString(text);
}

QCoro::Task<QStringList> OpenAiModelClient::modelNames(QString key) const {
  const HttpReply reply = co_await sendHttpRequest(openAiRequest(u"models", key), "GET");
  requireListed(reply);
  const Json list = parseReply(reply.text());
  QStringList names;
  const auto data = list.find("data");
  if (data != list.end() && data->is_array())
    for (const Json &model : *data) {
      if (!model.is_object())
        continue;
      const auto id = model.find("id");
      if (id != model.end() && id->is_string())
        names << json_access::toQString(*id);
    }
  co_return names;
}

const ModelClient &modelClient(Config::Provider provider) {
  static const GeminiModelClient gemini;
  static const OpenAiModelClient openAi;
  if (provider == Config::Provider::OpenAi)
    return openAi;
  return gemini;
}

const ModelClient &modelClient() { return modelClient(Config::provider()); }

} // namespace pantrova
