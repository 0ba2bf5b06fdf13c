#pragma once

#include "core/config/api_key_store.h"
#include "core/config/config.h"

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
    connect(&ApiKeyStore::instance(), &ApiKeyStore::changed, this, &AppConfig::apiKeyChanged);
  }
  QString storeUrl() const { return Config::storeUrl(); }
  QString privacyUrl() const { return Config::privacyUrl(); }
  QString version() const { return QStringLiteral(PANTROVA_VERSION); }
  bool hasGeminiApiKey() const { return !Config::geminiApiKey().trimmed().isEmpty(); }

Q_SIGNALS:
  void apiKeyChanged();
};

} // namespace pantrova
