/*
 * Puts a provider-neutral Prompt into the wire form of Gemini or of an OpenAI-compatible server,
 * sends it, and gets the answer text back out of the reply. A caller makes the body with
 * bodyFrame(), fills the gap between head and tail if there is a picture, and passes the bytes to
 * ask() or askStreamed(). Those two hold the shared flow of sending, status checks and failures,
 * and call the provider's overrides for the request and for reading the reply. The clients have no
 * fields of their own; model names and the configured key are read from Config at each use.
 */
#include "features/meals/data/services/model_client.h"

#include "core/error/exceptions_without_message.h"
#include "core/network/gemini_address.h"
#include "core/network/gemini_request.h"
#include "core/network/http_client.h"
#include "core/network/event_stream.h"
#include "core/network/openai_address.h"
#include "features/meals/data/models/json_access.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pantrova {

namespace {

using Json = nlohmann::ordered_json;

// A name with a lone surrogate is still sent; the replacement character stands for it.
std::string dump(const Json &json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The reply arrives as text already decoded from its declared character set, so it is encoded
// again as the UTF-8 bytes the parser reads. A body such as "[]" parses but is refused, because
// the callers look up keys in it.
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
  // Without a picture the marker is absent and the whole text becomes the head.
  const std::size_t at = text.find(marker);
  if (at == std::string::npos)
    return {QByteArray(text.data(), qsizetype(text.size())), {}};
  // The split falls after the marker, so the head ends with the opening quote and the tail starts
  // with the closing one. With "data":"" the Base64 lands between the two quotes.
  const std::size_t split = at + marker.size();
  return {QByteArray(text.data(), qsizetype(split)), QByteArray(text.data() + split, qsizetype(text.size() - split))};
}

// Called before the body is parsed, since an error reply need not hold JSON. A refused key gets
// its own exception so that it can be told apart from other server failures.
void requireListed(const HttpReply &reply) {
  if (reply.status == 401 || reply.status == 403)
    throw KeyRefusedException();
  if (reply.status != 200)
    throw ServerException();
}

// Takes the event's bytes straight to the parser as UTF-8, without the character set step that
// whole replies go through.
Json parseEvent(const QByteArray &data) {
  Json event = Json::parse(data.begin(), data.end());
  if (!event.is_object())
    throw JsonTypeError("type error: the event is not a map");
  return event;
}

// Both providers end a stream that failed on the way with an event holding "error".
void throwOnErrorEvent(const Json &event) {
  // IncompleteAnswerException derives from ServerException, so a handler for ServerException
  // catches this too.
  if (event.contains("error"))
    throw IncompleteAnswerException();
}

QByteArray jsonContentType() {
  // What a text body gets from most HTTP clients; the server reads the charset.
  return QByteArrayLiteral("application/json; charset=utf-8");
}

} // namespace

// The status is checked before the body is read, so an error reply ends as ServerException and not
// as a parse failure.
QCoro::Task<QString> ModelClient::ask(Prompt::Model model, QByteArray body) const {
  const HttpReply reply = co_await sendHttpRequest(request(model), "POST", std::move(body));
  if (reply.status != 200)
    throw ServerException();
  co_return answerFromReplyBody(reply.text());
}

// Everything the piece handler touches lives in this coroutine's frame, which stays alive across
// the co_await, so capturing by reference holds. The handler and the request can each fail, and
// the outcome is settled once, after the wait.
QCoro::Task<QString> ModelClient::askStreamed(Prompt::Model model, QByteArray body, AnswerStream stream) const {
  EventStreamReader reader;
  QString text;
  bool finished = false;
  std::exception_ptr failure;
  // Runs inside the network reply's signal, where nothing may be thrown: a failure stops
  // the reading and is thrown below.
  auto onPiece = [this, &reader, &text, &finished, &failure, &stream](const QByteArray &piece) {
    try {
      // onText is called at most once for each network piece, however many events the piece held,
      // and not at all when the text did not grow.
      const qsizetype before = text.size();
      for (const QByteArray &event : reader.feed(piece))
        if (!finished)
          finished = readStreamEvent(event, text);
      if (text.size() != before && stream.onText)
        stream.onText(text);
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  };
  std::optional<HttpReply> reply;
  std::exception_ptr transport;
  try {
    reply = co_await sendStreamingRequest(streamRequest(model), "POST", std::move(body), onPiece, stream.owner);
  } catch (const TransportError &) {
    // Kept rather than thrown, because whether a lost connection matters depends on whether the
    // answer had finished. Other exceptions pass straight through.
    transport = std::current_exception();
  }
  // The order of these checks decides which failure the caller sees. What went wrong while reading
  // comes first, as a transport error may be no more than the result of stopping there.
  if (failure)
    std::rethrow_exception(failure);
  // A server that closes the connection abruptly after the last event still answered.
  if (transport && !finished)
    std::rethrow_exception(transport);
  // There is no reply object when the connection broke after the finished answer, hence the test
  // before its status is read.
  if (reply && reply->status != 200)
    throw ServerException();
  if (!finished)
    throw IncompleteAnswerException();
  // A finished answer without text counts as withheld, not as an empty success.
  if (text.isEmpty())
    throw FilterException();
  co_return text;
}

// Gemini

QString GeminiModelClient::modelName(Prompt::Model model) const {
  return model == Prompt::Model::Vision ? Config::visionModel() : Config::textModel();
}

// Keys go out in the order they are inserted here, so moving an assignment changes the bytes on
// the wire. The stream and jsonAnswer flags are not read: Gemini streaming is chosen by the
// address in streamRequest().
BodyFrame GeminiModelClient::bodyFrame(const Prompt &prompt) const {
  Json contents = Json::array();
  for (const Prompt::Turn &turn : prompt.turns) {
    Json parts = Json::array();
    for (const Prompt::Part &part : turn.parts) {
      // The MIME type decides the kind of part; a picture part's own text is not sent.
      if (part.pictureMimeType.isEmpty()) {
        parts.push_back(Json::object({{"text", part.text.toStdString()}}));
        continue;
      }
      Json inlineData = Json::object();
      inlineData["mimeType"] = part.pictureMimeType.toStdString();
      // The empty string is the gap itself: cut() looks for this key and its opening quote. The
      // search takes the first match, so a prompt can hold one picture.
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

// Missing or null candidates mean that the prompt got no answer, which is reported as
// FilterException. Otherwise the answer is the text of the first part of the first candidate.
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

QNetworkRequest GeminiModelClient::streamRequest(Prompt::Model model) const {
  QNetworkRequest request = geminiRequest(modelName(model), u"streamGenerateContent", Config::geminiApiKey());
  QUrl url = request.url();
  // Server-sent events; without it the reply is one JSON list written bit by bit.
  url.setQuery(QStringLiteral("alt=sse"));
  request.setUrl(url);
  request.setRawHeader("Content-Type", jsonContentType());
  return request;
}

// Text is appended before the finish reason is looked at, because one event can hold both. An
// event with the text "ab" and finishReason "STOP" adds "ab" and returns true.
bool GeminiModelClient::readStreamEvent(const QByteArray &data, QString &text) const {
  using namespace json_access;
  const Json event = parseEvent(data);
  throwOnErrorEvent(event);
  const auto candidates = event.find("candidates");
  // No candidates means a refusal only if the prompt feedback names a block reason; otherwise the
  // event is passed over and the stream goes on.
  if (candidates == event.end() || candidates->is_null() || (candidates->is_array() && candidates->empty())) {
    const auto feedback = event.find("promptFeedback");
    if (feedback != event.end() && feedback->is_object() && feedback->contains("blockReason"))
      throw FilterException();
    return false;
  }
  const Json &candidate = element(*candidates, 0);
  const auto content = candidate.find("content");
  if (content != candidate.end() && content->is_object()) {
    const auto parts = content->find("parts");
    if (parts != content->end() && parts->is_array())
      for (const Json &part : *parts) {
        // Parts that are not text are skipped instead of failing the whole answer.
        if (!part.is_object())
          continue;
        const auto piece = part.find("text");
        if (piece != part.end() && piece->is_string())
          text += toQString(*piece);
      }
  }
  const auto reason = candidate.find("finishReason");
  // Any non-empty reason finishes the answer, including one that says the token limit was reached.
  // A missing or null reason means more is to come.
  return reason != candidate.end() && reason->is_string() && !reason->get_ref<const std::string &>().empty();
}

// Uses the key it is given, not the configured one, so a key can be tried before it is saved. A
// reply without a usable "models" list gives an empty list, and entries without a string name are
// left out.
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

// Here the model's name and the stream flag belong to the body, while Gemini has both in the
// address. A turn with no role of its own is sent as the user's.
BodyFrame OpenAiModelClient::bodyFrame(const Prompt &prompt) const {
  Json messages = Json::array();
  for (const Prompt::Turn &turn : prompt.turns) {
    Json message = Json::object();
    message["role"] = turn.speaker == Prompt::Turn::Speaker::Model ? "assistant" : "user";
    // A single text part becomes a plain string. Any other turn becomes a list of typed parts, as
    // a picture can be sent only in that form.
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
        // The address stops where the Base64 belongs, for example "data:image/png;base64,".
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
  body["stream"] = prompt.stream;
  if (prompt.jsonAnswer)
    body["response_format"] = Json::object({{"type", "json_object"}});
  // The picture's URL is the only string that ends in ";base64," with its closing quote.
  std::string text = dump(body);
  const std::string_view marker = ";base64,\"";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos)
    return {QByteArray(text.data(), qsizetype(text.size())), {}};
  // The marker includes the closing quote, which has to stay behind the picture. Its nine
  // characters less one put the split after the comma, so the tail begins with the quote.
  const std::size_t split = at + marker.size() - 1;
  return {QByteArray(text.data(), qsizetype(split)), QByteArray(text.data() + split, qsizetype(text.size() - split))};
}

// The model parameter goes unused because the address is the same for every model; bodyFrame()
// writes the name into the body.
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

QNetworkRequest OpenAiModelClient::streamRequest(Prompt::Model model) const {
  // The local variable hides the method of the same name, so the call needs "this->".
  QNetworkRequest request = this->request(model);
  request.setRawHeader("Accept", "text/event-stream");
  return request;
}

bool OpenAiModelClient::readStreamEvent(const QByteArray &data, QString &text) const {
  using namespace json_access;
  // The end mark is not JSON and has to be recognised before parseEvent(), which would throw on
  // it.
  if (data.trimmed() == "[DONE]")
    return true;
  const Json event = parseEvent(data);
  throwOnErrorEvent(event);
  const auto choices = event.find("choices");
  // The last events of some servers carry only the token counts.
  if (choices == event.end() || !choices->is_array() || choices->empty())
    return false;
  const Json &choice = element(*choices, 0);
  const auto delta = choice.find("delta");
  // A delta may carry just a role, or null content; such an event adds nothing and is not an
  // error.
  if (delta != choice.end() && delta->is_object()) {
    const auto content = delta->find("content");
    if (content != delta->end() && content->is_string())
      text += toQString(*content);
  }
  const auto reason = choice.find("finish_reason");
  // While the answer is being written finish_reason is null or absent, so a string there marks the
  // end.
  return reason != choice.end() && reason->is_string();
}

// Follows the same rules as Gemini's list, but takes each "id" from "data" unchanged, without a
// prefix to remove.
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

// Both clients are created once, on the first call, and last until the program ends, so callers
// may hold the reference across a co_await. Any provider other than OpenAi gets the Gemini client.
const ModelClient &modelClient(Config::Provider provider) {
  static const GeminiModelClient gemini;
  static const OpenAiModelClient openAi;
  if (provider == Config::Provider::OpenAi)
    return openAi;
  return gemini;
}

const ModelClient &modelClient() { return modelClient(Config::provider()); }

} // namespace pantrova
