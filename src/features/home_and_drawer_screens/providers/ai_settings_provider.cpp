#include "features/home_and_drawer_screens/providers/ai_settings_provider.h"

#include "core/config/api_key_store.h"
#include "core/config/config.h"
#include "core/di/service_locator.h"
#include "core/error/error_exceptions_with_message.h"
#include "core/error/exceptions_without_message.h"
#include "core/network/network_info.h"
#include "core/state/async_state.h"
#include "features/home_and_drawer_screens/services/gemini_access_check.h"
#include "core/network/http_client.h"

#include <QCoreApplication>

namespace pantrova {

namespace {

ApiKeyStore &keyStore() { return ApiKeyStore::instance(); }

ErrorMessage checkErrorMessage(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const OfflineException &) {
    return ErrorMessage(ErrorTexts::offline());
  } catch (const TransportError &) {
    return ErrorMessage(QCoreApplication::translate("AiSettings", "The Gemini service could not be reached."));
  } catch (const ServerException &) {
    return ErrorMessage(ErrorTexts::server());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

ErrorMessage storeErrorMessage(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiKeyStore::Refused &) {
    return ErrorMessage(QCoreApplication::translate("AiSettings", "The keyring refused to keep the key."));
  } catch (...) {
    return ErrorMessage(QCoreApplication::translate("AiSettings", "The key could not be saved."));
  }
}

QString locationWord(ApiKeyStore::Location location) {
  switch (location) {
  case ApiKeyStore::Location::Keyring:
    return QStringLiteral("keyring");
  case ApiKeyStore::Location::SettingsFile:
    return QStringLiteral("settingsFile");
  case ApiKeyStore::Location::Nowhere:
    break;
  }
  return QStringLiteral("nowhere");
}

QCoro::Task<QString> storeKey(QString key) { co_return locationWord(co_await keyStore().store(std::move(key))); }

} // namespace

AiSettings::AiSettings(QObject *parent) : QObject(parent) {
  connect(&keyStore(), &ApiKeyStore::changed, this, &AiSettings::changed);
  // Whoever shows the card first starts the keyring's answer; the app has usually asked
  // already at start-up.
  auto loading = keyStore().load();
  Q_UNUSED(loading);
}

bool AiSettings::loaded() const { return keyStore().isLoaded(); }
QString AiSettings::apiKeyEnding() const {
  const QString key = Config::geminiApiKey().trimmed();
  // Google's keys have 39 characters; four of a key under twelve would give too much away.
  if (key.size() < 12)
    return {};
  return key.right(4);
}
bool AiSettings::hasApiKey() const { return !Config::geminiApiKey().trimmed().isEmpty(); }

AiSettings::KeyLocation AiSettings::keyLocation() const {
  switch (keyStore().location()) {
  case ApiKeyStore::Location::Keyring:
    return KeyLocation::Keyring;
  case ApiKeyStore::Location::SettingsFile:
    return KeyLocation::SettingsFile;
  case ApiKeyStore::Location::Nowhere:
    break;
  }
  return KeyLocation::Nowhere;
}

bool AiSettings::keyringAvailable() const { return keyStore().keyringAvailable(); }
bool AiSettings::apiKeyFromEnvironment() const { return Config::isOverridden(Config::Key::GeminiApiKey); }
QString AiSettings::apiKeyVariable() const { return Config::environmentVariable(Config::Key::GeminiApiKey); }
QString AiSettings::textModel() const { return Config::textModel(); }
QString AiSettings::visionModel() const { return Config::visionModel(); }
bool AiSettings::textModelFromEnvironment() const { return Config::isOverridden(Config::Key::TextModel); }
bool AiSettings::visionModelFromEnvironment() const { return Config::isOverridden(Config::Key::VisionModel); }
QString AiSettings::textModelVariable() const { return Config::environmentVariable(Config::Key::TextModel); }
QString AiSettings::visionModelVariable() const { return Config::environmentVariable(Config::Key::VisionModel); }
QString AiSettings::defaultModel() const { return Config::defaultValue(Config::Key::TextModel); }

QStringList AiSettings::modelSuggestions() {
  return {QStringLiteral("gemini-flash-latest"), QStringLiteral("gemini-flash-lite-latest"),
          QStringLiteral("gemini-2.5-flash"),    QStringLiteral("gemini-2.5-pro"),
          QStringLiteral("gemini-2.5-flash-lite"), QStringLiteral("gemini-pro"),
          QStringLiteral("gemini-pro-vision")};
}

void AiSettings::setApiKey(const QString &key, AsyncState *outcome) {
  if (!outcome)
    return;
  outcome->start(storeKey(key), storeErrorMessage);
}

bool AiSettings::isModelName(const QString &name) { return isGeminiModelName(name.trimmed()); }

namespace {

// A file that cannot be written leaves the setting as it was; the card shows what is stored.
bool storeModel(Config::Key key, const QString &name) {
  if (!isGeminiModelName(name.trimmed()))
    return false;
  try {
    Config::store(key, name.trimmed());
  } catch (const std::exception &) {
    return false;
  }
  return true;
}

} // namespace

bool AiSettings::setTextModel(const QString &name) {
  const bool stored = storeModel(Config::Key::TextModel, name);
  Q_EMIT changed();
  return stored;
}

bool AiSettings::setVisionModel(const QString &name) {
  const bool stored = storeModel(Config::Key::VisionModel, name);
  Q_EMIT changed();
  return stored;
}

void AiSettings::check(const QString &key, const QString &textModel, const QString &visionModel,
                       AsyncState *outcome) {
  if (!outcome)
    return;
  auto networkInfo = sl.get<NetworkInfo>();
  // With the variable set, that key is the one requests carry, so that is the one to check;
  // otherwise the key being typed, or, with none typed, the stored one.
  const QString checkedKey = apiKeyFromEnvironment() || key.trimmed().isEmpty() ? Config::geminiApiKey() : key;
  outcome->start(
      checkGeminiAccess(checkedKey, textModel, visionModel, [networkInfo] { return networkInfo->isNotConnected(); }),
      [](GeminiAccessReport report) { return QVariant(report.toVariantMap()); }, checkErrorMessage);
}

AiSettings *AiSettings::create(QQmlEngine *, QJSEngine *) { return sl.holder<AiSettings>(); }

} // namespace pantrova
