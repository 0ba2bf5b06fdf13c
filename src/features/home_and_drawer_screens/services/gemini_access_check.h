#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace pantrova {

// What the settings card's "Check" button learns from the service: whether it takes the
// key, and whether each chosen model is there and writes answers. It asks the model
// catalogue (GET /v1beta/models/NAME), which costs no tokens, once per distinct model.
struct GeminiAccessReport {
  enum class Key {
    Missing,   // no key given: nothing was sent
    Unchecked, // no model worth asking about: nothing was sent
    Accepted,  // the service answered a request made with it
    Refused,   // invalid, disabled for this API or not allowed (400 API_KEY_INVALID, 401, 403)
    OverQuota, // accepted, but its quota is used up for now (429)
  };
  enum class Model {
    Unchecked,     // not asked: no key, or the key was refused
    Works,         // known, and it answers generateContent
    NotFound,      // unknown to the service (404), or retired
    NotForContent, // known, but it does not write answers (an embedding model, say)
    NotAName,      // not a model name at all; nothing was sent for it
  };
  struct ModelResult {
    QString name;
    Model verdict = Model::Unchecked;
  };

  Key key = Key::Missing;
  // The service's own words about a refused key (English), the key itself taken out.
  QString serviceMessage;
  ModelResult text;
  ModelResult vision;
  // What an OpenAI-compatible server listed (GET {base}/models); Gemini's check asks for each
  // model instead and leaves it empty.
  QStringList serverModels;

  // {key, serviceMessage, text: {name, verdict}, vision: {name, verdict}, serverModels} with
  // the verdicts
  // as lower-camel-case words ("accepted", "notFound", ...), for the screen.
  QVariantMap toVariantMap() const;
};

// A model name as the service writes them: letters, digits, ".", "-" and "_", starting
// with a letter or digit. Anything else could change the address it goes into.
bool isGeminiModelName(const QString &name);

// Checks `key` with the two models against the Gemini service of the settings. Sends
// nothing without a key. Fails with OfflineException when the probe finds no connection,
// TransportError when the service does not answer, and ServerException for any other
// status it does not expect.
QCoro::Task<GeminiAccessReport> checkGeminiAccess(QString key, QString textModel, QString visionModel,
                                                  std::function<QCoro::Task<bool>()> isNotConnected);

// Checks an OpenAI-compatible server of the settings: lists its models with `key` (none is
// fine: a local server wants none) and says for each named model whether it is among them.
// A model left empty stays Unchecked. The key is Missing without one and the list came,
// Accepted with one, Refused on 401 or 403. Fails as checkGeminiAccess does.
QCoro::Task<GeminiAccessReport> checkOpenAiAccess(QString key, QString textModel, QString visionModel,
                                                  std::function<QCoro::Task<bool>()> isNotConnected);

} // namespace pantrova
