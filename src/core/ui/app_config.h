#pragma once

#include "core/config/api_key_store.h"
#include "core/config/config.h"
#include "core/di/service_locator.h"

#include "pantrova_version.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pantrova {

// The settings screens may show or open (never the secrets).
class AppConfig : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString storeUrl READ storeUrl CONSTANT)
  Q_PROPERTY(QString privacyUrl READ privacyUrl CONSTANT)
  Q_PROPERTY(QString version READ version CONSTANT)
  // Whether requests to the AI go out with a key; screens that ask the AI offer the way to
  // the settings when they do not.
  Q_PROPERTY(bool hasGeminiApiKey READ hasGeminiApiKey NOTIFY apiKeyChanged)

public:
  explicit AppConfig(QObject *parent = nullptr) : QObject(parent) {
    connect(&sl.holder<ApiKeyStores>()->of(), &ApiKeyStore::changed, this, &AppConfig::apiKeyChanged);
  }
  QString storeUrl() const { return Config::storeUrl(); }
  QString privacyUrl() const { return Config::privacyUrl(); }
  QString version() const { return QStringLiteral(PANTROVA_VERSION); }
  bool hasGeminiApiKey() const { return !Config::geminiApiKey().trimmed().isEmpty(); }
  // Whether the configured provider has what a request needs (Gemini its key, an
  // OpenAI-compatible server the model for text or for photos), asked when a request failed
  // to tell "nothing was sent" from a failure on the way.
  Q_INVOKABLE bool readyToAsk(bool vision) const {
    if (!usesOpenAi())
      return hasGeminiApiKey();
    return !(vision ? Config::openAiVisionModel() : Config::openAiTextModel()).trimmed().isEmpty();
  }
  Q_INVOKABLE bool usesOpenAi() const { return Config::provider() == Config::Provider::OpenAi; }

Q_SIGNALS:
  void apiKeyChanged();
};

} // namespace pantrova
