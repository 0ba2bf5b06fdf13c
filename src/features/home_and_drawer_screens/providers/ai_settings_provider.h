#pragma once

#include "core/state/async_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// What a person needs to use the AI at all: the Gemini API key and the text and vision
// models, as the settings card shows and changes them. The key is kept by ApiKeyStore (the
// system's keyring, else the settings file made private); the models go in the settings
// file. Environment variables override all three, and the card says when one does.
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
  Q_PROPERTY(bool apiKeyFromEnvironment READ apiKeyFromEnvironment CONSTANT)
  Q_PROPERTY(QString apiKeyVariable READ apiKeyVariable CONSTANT)
  Q_PROPERTY(QString textModel READ textModel NOTIFY changed)
  Q_PROPERTY(QString visionModel READ visionModel NOTIFY changed)
  Q_PROPERTY(bool textModelFromEnvironment READ textModelFromEnvironment CONSTANT)
  Q_PROPERTY(bool visionModelFromEnvironment READ visionModelFromEnvironment CONSTANT)
  Q_PROPERTY(QString textModelVariable READ textModelVariable CONSTANT)
  Q_PROPERTY(QString visionModelVariable READ visionModelVariable CONSTANT)
  Q_PROPERTY(QStringList modelSuggestions READ modelSuggestions CONSTANT)
  Q_PROPERTY(QString defaultModel READ defaultModel CONSTANT)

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
  // Current models first, then the ones the app was designed with (retired by the provider,
  // still selectable).
  static QStringList modelSuggestions();
  QString defaultModel() const;

  // Keeps the key (see ApiKeyStore::store); an empty one removes it. `outcome` (the
  // screen's) ends done with where it went ("keyring", "settingsFile", "nowhere") or failed
  // with the text to show.
  Q_INVOKABLE void setApiKey(const QString &key, pantrova::AsyncState *outcome);
  // Writes a model into the settings file; false (and nothing written) for a text that is
  // not a model name.
  Q_INVOKABLE bool setTextModel(const QString &name);
  Q_INVOKABLE bool setVisionModel(const QString &name);
  Q_INVOKABLE static bool isModelName(const QString &name);

  // Asks the service whether it takes `key` (empty: the key requests carry) and knows the
  // two models; `outcome` ends done
  // with GeminiAccessReport::toVariantMap(), or failed (offline, no answer, server error).
  Q_INVOKABLE void check(const QString &key, const QString &textModel, const QString &visionModel,
                         pantrova::AsyncState *outcome);

  static AiSettings *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
  void changed();
};

} // namespace pantrova
