#pragma once

#include "core/state/async_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// What a person needs to use the AI at all: the provider (Gemini, or an OpenAI-compatible
// server and its address), its API key and its text and vision models, as the settings card
// shows and changes them. Key and models are those of the provider chosen now: switching
// the provider shows the other one's, each kept apart. The key is kept by ApiKeyStore (the
// system's keyring, else the settings file made private); the rest goes in the settings
// file. Environment variables override each, and the card says when one does.
// No property or method hands the key itself to QML, where any binding could show it: the
// card gets whether there is one, where it is kept and its last four characters.
class AiSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // False until the keyring has answered; the card waits before it shows the key.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  // The last four characters of the key requests carry (stored or from the environment),
  // for the card's "••••abcd"; empty without a key, and for a key too short to keep
  // anything hidden once four characters are shown.
  Q_PROPERTY(QString apiKeyEnding READ apiKeyEnding NOTIFY changed)
  // Whether requests go out with a key at all (stored or from the environment).
  Q_PROPERTY(bool hasApiKey READ hasApiKey NOTIFY changed)
  Q_PROPERTY(KeyLocation keyLocation READ keyLocation NOTIFY changed)
  Q_PROPERTY(bool keyringAvailable READ keyringAvailable NOTIFY changed)
  Q_PROPERTY(bool apiKeyFromEnvironment READ apiKeyFromEnvironment NOTIFY changed)
  Q_PROPERTY(QString apiKeyVariable READ apiKeyVariable NOTIFY changed)
  Q_PROPERTY(QString textModel READ textModel NOTIFY changed)
  Q_PROPERTY(QString visionModel READ visionModel NOTIFY changed)
  Q_PROPERTY(bool textModelFromEnvironment READ textModelFromEnvironment NOTIFY changed)
  Q_PROPERTY(bool visionModelFromEnvironment READ visionModelFromEnvironment NOTIFY changed)
  Q_PROPERTY(QString textModelVariable READ textModelVariable NOTIFY changed)
  Q_PROPERTY(QString visionModelVariable READ visionModelVariable NOTIFY changed)
  Q_PROPERTY(QStringList modelSuggestions READ modelSuggestions NOTIFY changed)
  Q_PROPERTY(QString defaultModel READ defaultModel NOTIFY changed)
  // "gemini" or "openai".
  Q_PROPERTY(QString provider READ provider NOTIFY changed)
  Q_PROPERTY(bool providerFromEnvironment READ providerFromEnvironment NOTIFY changed)
  Q_PROPERTY(QString providerVariable READ providerVariable CONSTANT)
  // The OpenAI-compatible server's address, up to its /v1.
  Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY changed)
  Q_PROPERTY(bool baseUrlFromEnvironment READ baseUrlFromEnvironment NOTIFY changed)
  Q_PROPERTY(QString baseUrlVariable READ baseUrlVariable CONSTANT)

public:
  enum class KeyLocation { Nowhere, Keyring, SettingsFile };
  Q_ENUM(KeyLocation)

  // No default argument: QML would then build its own instance instead of calling create().
  explicit AiSettings(QObject *parent);

  bool loaded() const;
  QString apiKeyEnding() const;
  bool hasApiKey() const;
  KeyLocation keyLocation() const;
  bool keyringAvailable() const;
  bool apiKeyFromEnvironment() const;
  QString apiKeyVariable() const;
  QString textModel() const;
  QString visionModel() const;
  bool textModelFromEnvironment() const;
  bool visionModelFromEnvironment() const;
  QString textModelVariable() const;
  QString visionModelVariable() const;
  // Gemini: current models first, then the ones the app was designed with (retired by the
  // provider, still selectable). An OpenAI-compatible server: none; its Check lists them.
  static QStringList modelSuggestions();
  QString defaultModel() const;
  QString provider() const;
  bool providerFromEnvironment() const;
  QString providerVariable() const;
  QString baseUrl() const;
  bool baseUrlFromEnvironment() const;
  QString baseUrlVariable() const;

  // Writes the provider ("gemini" or "openai") into the settings file; false for another word.
  Q_INVOKABLE bool setProvider(const QString &provider);
  // Writes the server's address; false (and nothing written) for one that is not an http or
  // https address.
  Q_INVOKABLE bool setBaseUrl(const QString &address);

  // Keeps the key (see ApiKeyStore::store); an empty one removes it. `outcome` (the
  // screen's) ends done with where it went ("keyring", "settingsFile", "nowhere") or failed
  // with the text to show.
  Q_INVOKABLE void setApiKey(const QString &key, pantrova::AsyncState *outcome);
  // Writes the chosen provider's model into the settings file; false (and nothing written)
  // for a text that is not a model name.
  Q_INVOKABLE bool setTextModel(const QString &name);
  Q_INVOKABLE bool setVisionModel(const QString &name);
  Q_INVOKABLE static bool isModelName(const QString &name);

  // Asks the chosen provider's service whether it takes `key` (empty: the key requests carry)
  // and knows the two models (an OpenAI-compatible server: lists its models); `outcome` ends
  // done with GeminiAccessReport::toVariantMap(), or failed (offline, no answer, server
  // error).
  Q_INVOKABLE void check(const QString &key, const QString &textModel, const QString &visionModel,
                         pantrova::AsyncState *outcome);

  static AiSettings *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();
};

} // namespace pantrova
