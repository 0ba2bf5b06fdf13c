#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace pantrova {

// Every address, name and path the app reaches for is a setting: one settings file in the
// platform's configuration folder, each key overridable by an environment variable. That
// lets tests point the real app at fake servers on 127.0.0.1.
class Config {
public:
  enum class Key {
    GeminiBaseUrl,
    GeminiApiKey,
    TextModel,
    VisionModel,
    WikipediaEnUrl,
    WikipediaArUrl,
    WikipediaReferer,
    ProbeHost,
    StoreUrl,
    PrivacyUrl,
    DataDir,
    DesktopDir,
    TransferTimeout,
    AiProvider,
    OpenAiBaseUrl,
    OpenAiApiKey,
    OpenAiTextModel,
    OpenAiVisionModel,
    FirstByteTimeout,
  };

  // Who answers the recipe and scan questions: Gemini, or any server that speaks the OpenAI
  // chat completions API (a model on this machine, or another service).
  enum class Provider { Gemini, OpenAi };

  struct Entry {
    Key key;
    const char *settingsKey; // key in the settings file
    const char *environment; // variable that overrides it
    const char *description;
    bool secret;
  };

  static const QList<Entry> &entries();

  // The effective value: the environment variable if set, else the settings file, else the
  // default. DataDir and DesktopDir default to the user's documents and desktop folders.
  // The API key comes from the keyring instead of the file when it is kept there
  // (ApiKeyStore); an empty variable does not override it.
  static QString value(Key key);
  // Whether the environment variable decides the value.
  static bool isOverridden(Key key);
  static QString environmentVariable(Key key);
  // Writes a value into the settings file (not for secrets: see ApiKeyStore). Throws
  // std::runtime_error when the file cannot be written.
  static void store(Key key, const QString &value);
  static QString defaultValue(Key key);

  // Where the settings file lies (PANTROVA_CONFIG_FILE overrides it).
  static QString settingsFilePath();

  // A printable form: secrets only say whether they are set, how long they are and where
  // they come from.
  static QString displayValue(Key key);

  static QUrl geminiBaseUrl() { return QUrl(value(Key::GeminiBaseUrl)); }
  static QString geminiApiKey() { return value(Key::GeminiApiKey); }
  static QString textModel() { return value(Key::TextModel); }
  static QString visionModel() { return value(Key::VisionModel); }
  static QUrl wikipediaEnUrl() { return QUrl(value(Key::WikipediaEnUrl)); }
  static QUrl wikipediaArUrl() { return QUrl(value(Key::WikipediaArUrl)); }
  static QString wikipediaReferer() { return value(Key::WikipediaReferer); }
  static QString probeHost() { return value(Key::ProbeHost); }
  static QString storeUrl() { return value(Key::StoreUrl); }
  static QString privacyUrl() { return value(Key::PrivacyUrl); }
  static QString dataDir() { return value(Key::DataDir); }
  static QString desktopDir() { return value(Key::DesktopDir); }
  // Seconds; a value that is not a positive number falls back to the default.
  static int transferTimeoutSeconds();
  // Seconds a streamed answer may take to begin (a local model may first have to load);
  // falls back to the default like the transfer timeout.
  static int firstByteTimeoutSeconds();

  // "openai" names the OpenAI-compatible server; anything else, Gemini.
  static Provider provider();
  static QString providerWord(Provider provider);
  static QUrl openAiBaseUrl() { return QUrl(value(Key::OpenAiBaseUrl)); }
  static QString openAiApiKey() { return value(Key::OpenAiApiKey); }
  static QString openAiTextModel() { return value(Key::OpenAiTextModel); }
  static QString openAiVisionModel() { return value(Key::OpenAiVisionModel); }
  // The key the configured provider's requests carry.
  static QString apiKey(Provider provider) {
    return value(provider == Provider::Gemini ? Key::GeminiApiKey : Key::OpenAiApiKey);
  }
};

} // namespace pantrova
