/*
 * Resolves each setting from an ordered chain of sources: the environment variable, then the key
 * store for the two API keys or the INI settings file for the rest, then a built-in default. The
 * table in entries() ties a key to its names in those sources, and value() walks the chain that
 * the typed getters build on. Nothing read is cached here: the environment and the file are
 * consulted again at each call, so a change shows at the next lookup.
 */
#include "core/config/config.h"

#include "core/config/api_key_store.h"
#include "core/di/service_locator.h"

#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace pantrova {

const QList<Config::Entry> &Config::entries() {
  // Built at the first call and kept for the rest of the process, so the returned reference and
  // the entries' addresses stay valid.
  static const QList<Entry> list{
      {Key::GeminiBaseUrl, "gemini/baseUrl", "PANTROVA_GEMINI_BASE_URL",
       "scheme and host of the Gemini REST service", false},
      {Key::GeminiApiKey, "gemini/apiKey", "PANTROVA_GEMINI_API_KEY",
       "the Gemini API key (never logged, never shown in full)", true},
      {Key::TextModel, "gemini/textModel", "PANTROVA_TEXT_MODEL", "model that writes recipes", false},
      {Key::VisionModel, "gemini/visionModel", "PANTROVA_VISION_MODEL", "model that reads food photos",
       false},
      {Key::WikipediaEnUrl, "wikipedia/enUrl", "PANTROVA_WIKIPEDIA_EN_URL",
       "English Wikipedia (scheme and host)", false},
      {Key::WikipediaArUrl, "wikipedia/arUrl", "PANTROVA_WIKIPEDIA_AR_URL",
       "Arabic Wikipedia (scheme and host)", false},
      {Key::WikipediaReferer, "wikipedia/referer", "PANTROVA_WIKIPEDIA_REFERER",
       "referring address sent to Wikipedia", false},
      {Key::ProbeHost, "network/probeHost", "PANTROVA_PROBE_HOST",
       "host name resolved to tell whether we are online", false},
      {Key::StoreUrl, "links/storeUrl", "PANTROVA_STORE_URL", "the app's store page (shared text)", false},
      {Key::PrivacyUrl, "links/privacyUrl", "PANTROVA_PRIVACY_URL", "privacy policy page", false},
      {Key::DataDir, "paths/dataDir", "PANTROVA_DATA_DIR",
       "home of the box files and picture copies (default: documents folder)", false},
      {Key::DesktopDir, "paths/desktopDir", "PANTROVA_DESKTOP_DIR",
       "where reports are saved (default: desktop folder)", false},
      {Key::TransferTimeout, "network/transferTimeout", "PANTROVA_TRANSFER_TIMEOUT",
       "seconds without a new byte before a request is given up", false},
      {Key::AiProvider, "ai/provider", "PANTROVA_AI_PROVIDER",
       "who answers: gemini, or openai for any OpenAI-compatible server", false},
      {Key::OpenAiBaseUrl, "openai/baseUrl", "PANTROVA_OPENAI_BASE_URL",
       "address of the OpenAI-compatible server, up to /v1", false},
      {Key::OpenAiApiKey, "openai/apiKey", "PANTROVA_OPENAI_API_KEY",
       "the OpenAI-compatible server's key, if it wants one (never logged, never shown in full)", true},
      {Key::OpenAiTextModel, "openai/textModel", "PANTROVA_OPENAI_TEXT_MODEL",
       "the OpenAI-compatible server's model that writes recipes", false},
      {Key::OpenAiVisionModel, "openai/visionModel", "PANTROVA_OPENAI_VISION_MODEL",
       "the OpenAI-compatible server's model that reads food photos", false},
      {Key::FirstByteTimeout, "network/firstByteTimeout", "PANTROVA_FIRST_BYTE_TIMEOUT",
       "seconds a streamed answer may take to begin", false},
  };
  return list;
}

// Finds the row by linear search. A Key without a row would reach Q_UNREACHABLE, which is
// undefined behaviour in a release build, so a new enumerator needs a row in entries() as well as
// a case in defaultValue().
static const Config::Entry &entryOf(Config::Key key) {
  for (const auto &entry : Config::entries())
    if (entry.key == key)
      return entry;
  Q_UNREACHABLE();
}

// The last source in the chain. The switch has no default label, so a compiler can warn when a new
// Key is left out.
QString Config::defaultValue(Key key) {
  switch (key) {
  case Key::GeminiBaseUrl:
    return QStringLiteral("https://generativelanguage.googleapis.com");
  case Key::GeminiApiKey:
    return {};
  // The provider has retired the models the app was designed with (gemini-pro and
  // gemini-pro-vision): a fresh install would fail every request. This alias follows the
  // provider's newest stable Flash model, which reads text and pictures alike.
  case Key::TextModel:
  case Key::VisionModel:
    return QStringLiteral("gemini-flash-latest");
  case Key::WikipediaEnUrl:
    return QStringLiteral("https://en.wikipedia.org");
  case Key::WikipediaArUrl:
    return QStringLiteral("https://ar.wikipedia.org");
  case Key::WikipediaReferer:
    return QStringLiteral("https://www.wikipedia.org/");
  case Key::ProbeHost:
    return QStringLiteral("www.google.com");
  case Key::StoreUrl:
    return QStringLiteral("https://play.google.com/store/apps/details?id=com.aipantrova.app");
  case Key::PrivacyUrl:
    return QStringLiteral("https://aipantrova.github.io/privacy-policy/");
  case Key::DataDir:
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  case Key::DesktopDir:
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  case Key::TransferTimeout:
  case Key::FirstByteTimeout:
    // Has to stay a positive whole number: positiveSeconds() falls back to this text and converts
    // it without a second check.
    return QStringLiteral("120");
  case Key::AiProvider:
    return QStringLiteral("gemini");
  // Where the common local model servers listen.
  case Key::OpenAiBaseUrl:
    return QStringLiteral("http://localhost:11434/v1");
  // No model is right for every server: the person names the ones they have.
  case Key::OpenAiApiKey:
  case Key::OpenAiTextModel:
  case Key::OpenAiVisionModel:
    return {};
  }
  Q_UNREACHABLE();
}

QString Config::settingsFilePath() {
  const QString overridden = qEnvironmentVariable("PANTROVA_CONFIG_FILE");
  // An empty variable counts as unset here, so the path is never empty because of it.
  if (!overridden.isEmpty())
    return overridden;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/ai-pantrova/settings.ini");
}

bool Config::isOverridden(Key key) {
  const Entry &entry = entryOf(key);
  // An empty variable does not take a key away from the keyring.
  if (entry.secret)
    return !qEnvironmentVariableIsEmpty(entry.environment);
  // For a setting that is not secret, being set is enough, even when empty: an empty
  // PANTROVA_STORE_URL makes value() return an empty string, not the default link.
  return qEnvironmentVariableIsSet(entry.environment);
}

QString Config::environmentVariable(Key key) { return QLatin1String(entryOf(key).environment); }

QString Config::value(Key key) {
  const Entry &entry = entryOf(key);
  // The environment is asked first, so an override is returned without touching the key store or
  // the file.
  if (isOverridden(key))
    return qEnvironmentVariable(entry.environment);
  // The key lives in the keyring, or in the settings file where there is none.
  if (key == Key::GeminiApiKey)
    return sl.holder<ApiKeyStores>()->of(Provider::Gemini).key();
  if (key == Key::OpenAiApiKey)
    return sl.holder<ApiKeyStores>()->of(Provider::OpenAi).key();
  const QSettings settings(settingsFilePath(), QSettings::IniFormat);
  const QVariant stored = settings.value(QLatin1String(entry.settingsKey));
  // A stored empty string is still a valid QVariant and wins over the default; only a key absent
  // from the file falls through.
  if (stored.isValid())
    return stored.toString();
  return defaultValue(key);
}

// Writes to the file only. While the environment variable overrides the key, value() keeps
// returning the variable's text whatever is stored here. The check against secrets is an
// assertion, so it acts in debug builds alone.
void Config::store(Key key, const QString &value) {
  Q_ASSERT(!entryOf(key).secret);
  QSettings settings(settingsFilePath(), QSettings::IniFormat);
  settings.setValue(QLatin1String(entryOf(key).settingsKey), value);
  // Forces the write now, so that status() below reports its outcome. Without it QSettings would
  // write later and a failure would go unseen by the caller.
  settings.sync();
  if (settings.status() != QSettings::NoError)
    throw std::runtime_error("the settings file could not be written");
}

// For a secret, only its length and source leave this method. A three-character key taken from the
// environment gives "(set, 3 characters, from PANTROVA_GEMINI_API_KEY)".
QString Config::displayValue(Key key) {
  const QString v = value(key);
  if (!entryOf(key).secret)
    return v;
  if (v.isEmpty())
    return QStringLiteral("(not set)");
  QString where;
  // Follows the same order as value(), so the source named is the one the key was read from.
  if (isOverridden(key))
    where = QLatin1String(entryOf(key).environment);
  else if (sl.holder<ApiKeyStores>()->of(key == Key::GeminiApiKey ? Provider::Gemini : Provider::OpenAi).location() ==
           ApiKeyStore::Location::Keyring)
    where = QStringLiteral("the system keyring");
  else
    where = QStringLiteral("the settings file");
  return QStringLiteral("(set, %1 characters, from %2)").arg(v.size()).arg(where);
}

// Accepts only a whole number above zero: "90" gives 90, while "0", "-5", "1.5", "abc" and an
// empty text all give the default, 120. A number too large for an int fails the conversion and
// also ends in the default.
static int positiveSeconds(Config::Key key) {
  bool ok = false;
  const int seconds = Config::value(key).toInt(&ok);
  return ok && seconds > 0 ? seconds : Config::defaultValue(key).toInt();
}

int Config::transferTimeoutSeconds() { return positiveSeconds(Key::TransferTimeout); }

int Config::firstByteTimeoutSeconds() { return positiveSeconds(Key::FirstByteTimeout); }

// Case and surrounding spaces do not matter, so " OpenAI " selects OpenAi. An empty or misspelled
// word quietly selects Gemini.
Config::Provider Config::provider() {
  return value(Key::AiProvider).trimmed().compare(QLatin1String("openai"), Qt::CaseInsensitive) == 0
             ? Provider::OpenAi
             : Provider::Gemini;
}

// The inverse of provider(): the word returned here, once stored under AiProvider, is read back as
// the same provider.
QString Config::providerWord(Provider provider) {
  return provider == Provider::OpenAi ? QStringLiteral("openai") : QStringLiteral("gemini");
}

} // namespace pantrova
