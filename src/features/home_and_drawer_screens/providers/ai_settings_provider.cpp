/*
 * Answers the settings card's questions about the AI provider and carries out its changes, keeping
 * no values of its own: the getters ask Config or the key store at each call. Small helpers turn
 * the provider chosen now into the matching key store or setting, so one change of provider
 * redirects the getters built on them. The model, provider and address setters validate, store and
 * then emit changed() even on a refusal, so that bindings read the stored value again. Storing a
 * key and checking access run asynchronously and end in the caller's AsyncState, with exceptions
 * turned into texts to show.
 */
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
#include <QUrl>

#include <algorithm>

namespace pantrova {

namespace {

bool openAi() { return Config::provider() == Config::Provider::OpenAi; }

// The chosen provider's own key, models and the settings they are kept under.
ApiKeyStore &keyStore() { return sl.holder<ApiKeyStores>()->of(Config::provider()); }
// These three pairs must stay in step: the provider test picks the key, text model and vision
// model setting of the same provider, with Gemini's as the fallback branch.
Config::Key keyKey() { return openAi() ? Config::Key::OpenAiApiKey : Config::Key::GeminiApiKey; }
Config::Key textKey() { return openAi() ? Config::Key::OpenAiTextModel : Config::Key::TextModel; }
Config::Key visionKey() { return openAi() ? Config::Key::OpenAiVisionModel : Config::Key::VisionModel; }

// An exception_ptr can only be told apart by rethrowing it and catching by type, so `error` must
// not be null. Whatever matches none of the named types ends in the general text, and no exception
// leaves this function.
ErrorMessage checkErrorMessage(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const OfflineException &) {
    return ErrorMessage(ErrorTexts::offline());
  } catch (const TransportError &) {
    return ErrorMessage(openAi() ? QCoreApplication::translate("AiSettings", "The AI server could not be reached.")
                                 : QCoreApplication::translate("AiSettings", "The Gemini service could not be reached."));
  } catch (const ServerException &) {
    return ErrorMessage(ErrorTexts::server());
  } catch (...) {
    return ErrorMessage(ErrorTexts::unexpected());
  }
}

// Works as checkErrorMessage does, but for saving a key. Only a refusal by the keyring gets its
// own text; other failures share one, so no details of the exception reach the screen.
ErrorMessage storeErrorMessage(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiKeyStore::Refused &) {
    return ErrorMessage(QCoreApplication::translate("AiSettings", "The keyring refused to keep the key."));
  } catch (...) {
    return ErrorMessage(QCoreApplication::translate("AiSettings", "The key could not be saved."));
  }
}

// These words are what the outcome of setApiKey carries, so the card depends on their spelling.
// Nowhere leaves the switch and shares the final return.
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

// The key is taken by value so that the coroutine owns it: setApiKey returns while the store may
// still be under way, and a reference could dangle by then.
QCoro::Task<QString> storeKey(QString key) { co_return locationWord(co_await keyStore().store(std::move(key))); }

} // namespace

// Both providers' stores are followed, not just the chosen one, so switching the provider needs no
// reconnecting.
AiSettings::AiSettings(QObject *parent) : QObject(parent) {
  for (const auto provider : {Config::Provider::Gemini, Config::Provider::OpenAi}) {
    ApiKeyStore &store = sl.holder<ApiKeyStores>()->of(provider);
    // Connected before load() is called, so a change signalled during that call is not missed.
    connect(&store, &ApiKeyStore::changed, this, &AiSettings::changed);
    // Whoever shows the card first starts the keyring's answer; the app has usually asked
    // already at start-up.
    auto loading = store.load();
    Q_UNUSED(loading);
  }
}

bool AiSettings::loaded() const { return keyStore().isLoaded(); }
// Trimmed first, so trailing blanks do not use up the four places. A key of 11 characters gives an
// empty text; one of 12 shows its last four and keeps eight hidden.
QString AiSettings::apiKeyEnding() const {
  const QString key = Config::value(keyKey()).trimmed();
  // Google's keys have 39 characters; four of a key under twelve would give too much away.
  if (key.size() < 12)
    return {};
  return key.right(4);
}
// A key made of blanks alone counts as no key.
bool AiSettings::hasApiKey() const { return !Config::value(keyKey()).trimmed().isEmpty(); }

// Maps the store's enum to the one QML knows, name by name instead of by a cast, so the two may
// order their values differently.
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
bool AiSettings::apiKeyFromEnvironment() const { return Config::isOverridden(keyKey()); }
// The variable's name depends on the chosen provider, so this property notifies, unlike the
// variable names of the provider and the address.
QString AiSettings::apiKeyVariable() const { return Config::environmentVariable(keyKey()); }
QString AiSettings::textModel() const { return Config::value(textKey()); }
QString AiSettings::visionModel() const { return Config::value(visionKey()); }
bool AiSettings::textModelFromEnvironment() const { return Config::isOverridden(textKey()); }
bool AiSettings::visionModelFromEnvironment() const { return Config::isOverridden(visionKey()); }
QString AiSettings::textModelVariable() const { return Config::environmentVariable(textKey()); }
QString AiSettings::visionModelVariable() const { return Config::environmentVariable(visionKey()); }
// Taken from the text model's setting; a default of the vision model is not consulted.
QString AiSettings::defaultModel() const { return Config::defaultValue(textKey()); }
QString AiSettings::provider() const { return Config::providerWord(Config::provider()); }
bool AiSettings::providerFromEnvironment() const { return Config::isOverridden(Config::Key::AiProvider); }
QString AiSettings::providerVariable() const { return Config::environmentVariable(Config::Key::AiProvider); }
// The address has a single setting, so it can be read and edited whichever provider is chosen.
QString AiSettings::baseUrl() const { return Config::value(Config::Key::OpenAiBaseUrl); }
bool AiSettings::baseUrlFromEnvironment() const { return Config::isOverridden(Config::Key::OpenAiBaseUrl); }
QString AiSettings::baseUrlVariable() const { return Config::environmentVariable(Config::Key::OpenAiBaseUrl); }

QStringList AiSettings::modelSuggestions() {
  if (openAi())
    return {};
  return {QStringLiteral("gemini-flash-latest"), QStringLiteral("gemini-flash-lite-latest"),
          QStringLiteral("gemini-2.5-flash"),    QStringLiteral("gemini-2.5-pro"),
          QStringLiteral("gemini-2.5-flash-lite"), QStringLiteral("gemini-pro"),
          QStringLiteral("gemini-pro-vision")};
}

// Without an outcome the key is not stored at all. There is no changed() here: the key store's own
// signal, forwarded in the constructor, tells the bindings.
void AiSettings::setApiKey(const QString &key, AsyncState *outcome) {
  if (!outcome)
    return;
  outcome->start(storeKey(key), storeErrorMessage);
}

// A Gemini model goes into an address, so it is held to the service's spelling; a model on
// an OpenAI-compatible server only goes into the body ("llama3.2:3b", "org/model"), so any
// one-line name will do.
bool AiSettings::isModelName(const QString &name) {
  // The setters trim in the same way before storing, so the text judged here is the text that is
  // kept.
  const QString trimmed = name.trimmed();
  if (!openAi())
    return isGeminiModelName(trimmed);
  // Length is 1 to 200 after trimming. " llama3.2:3b " is trimmed to 11 characters and passes; a
  // name with a tab or line break inside fails, while an inner space is allowed.
  return !trimmed.isEmpty() && trimmed.size() <= 200 &&
         std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

namespace {

// A file that cannot be written leaves the setting as it was; the card shows what is stored.
bool storeSetting(Config::Key key, const QString &value) {
  // Turned into a bool here, because the callers are invoked from QML and an exception must not
  // travel through Qt's call machinery.
  try {
    Config::store(key, value);
  } catch (const std::exception &) {
    return false;
  }
  return true;
}

} // namespace

bool AiSettings::setTextModel(const QString &name) {
  // The name is tested first, so a refused one never reaches the settings file.
  const bool stored = isModelName(name) && storeSetting(textKey(), name.trimmed());
  Q_EMIT changed();
  return stored;
}

bool AiSettings::setVisionModel(const QString &name) {
  const bool stored = isModelName(name) && storeSetting(visionKey(), name.trimmed());
  Q_EMIT changed();
  return stored;
}

bool AiSettings::setProvider(const QString &provider) {
  // Case and outer blanks are forgiven: " OpenAI " is stored as "openai".
  const QString word = provider.trimmed().toLower();
  const bool stored = (word == QLatin1String("gemini") || word == QLatin1String("openai")) &&
                      storeSetting(Config::Key::AiProvider, word);
  Q_EMIT changed();
  return stored;
}

bool AiSettings::setBaseUrl(const QString &address) {
  // Strict mode rejects malformed text that QUrl would otherwise repair. The host test also
  // matters: "localhost:8080" parses with "localhost" as its scheme and no host, so it is refused.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const bool web = url.isValid() && !url.host().isEmpty() &&
                   (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
  // Stores the trimmed text as typed, not QUrl's rewritten form of it.
  const bool stored = web && storeSetting(Config::Key::OpenAiBaseUrl, address.trimmed());
  Q_EMIT changed();
  return stored;
}

// Works on the values passed in, so models and a key can be tried before they are saved. A key of
// blanks counts as none typed.
void AiSettings::check(const QString &key, const QString &textModel, const QString &visionModel,
                       AsyncState *outcome) {
  if (!outcome)
    return;
  auto networkInfo = sl.get<NetworkInfo>();
  // With the variable set, that key is the one requests carry, so that is the one to check;
  // otherwise the key being typed, or, with none typed, the stored one.
  const QString checkedKey = apiKeyFromEnvironment() || key.trimmed().isEmpty() ? Config::value(keyKey()) : key;
  // Captured by value, since the check may ask after this method has returned.
  auto isNotConnected = [networkInfo] { return networkInfo->isNotConnected(); };
  // The provider is picked once, at the start, so switching it during a check does not change
  // which service is asked. Both checks give the same report type, so one conversion to a map
  // serves both.
  outcome->start(openAi() ? checkOpenAiAccess(checkedKey, textModel, visionModel, isNotConnected)
                          : checkGeminiAccess(checkedKey, textModel, visionModel, isNotConnected),
                 [](GeminiAccessReport report) { return QVariant(report.toVariantMap()); }, checkErrorMessage);
}

// Gives QML the instance the service locator holds, so C++ and QML work on the same object.
AiSettings *AiSettings::create(QQmlEngine *, QJSEngine *) { return sl.holder<AiSettings>(); }

} // namespace pantrova
