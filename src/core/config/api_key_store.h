#pragma once

#include "core/config/config.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

namespace pantrova {

class ApiKeyStores;

// Where a provider's API key is kept between runs: the system's keyring (the Secret Service
// on Linux desktops, KWallet, the Windows credential store) through QtKeychain, or, where
// no keyring answers, the settings file, made readable by its owner alone. Never a box
// file, never a log. Each provider has its own store, under its own keyring entry and
// settings-file key, so a key meant for one server is never sent to another. The
// provider's environment variable (PANTROVA_GEMINI_API_KEY, PANTROVA_OPENAI_API_KEY)
// overrides both; that is Config's business, not this store's.
//
// PANTROVA_KEYRING=off makes the store behave as if no keyring answered (tests, and
// machines where asking one would hang).
class ApiKeyStore : public QObject {
  Q_OBJECT

public:
  enum class Location { Nowhere, Keyring, SettingsFile };
  Q_ENUM(Location)

  // The keyring refused to keep the key because the person said no (a locked keyring's
  // prompt cancelled). Nothing is written elsewhere then: they chose not to store it.
  class Refused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  // Asks the keyring once per run; afterwards key() answers without waiting. Any number of
  // callers may await it, before, during or after the first asking.
  QCoro::Task<void> load();
  bool isLoaded() const { return m_loaded; }

  // The stored key: the keyring's once it has answered, else the settings file's.
  QString key() const;
  Location location() const;
  // Whether the keyring answered the last time it was asked (false until it has).
  bool keyringAvailable() const { return m_keyringAvailable; }

  // Keeps `key` (trimmed) in the keyring and takes it out of the settings file; where no
  // keyring answers, writes it to the settings file with owner-only permissions. An empty
  // key is removed from both. Returns where the key now is. Throws Refused (see above) or
  // std::runtime_error when the settings file cannot be written.
  QCoro::Task<Location> store(QString key);

  // The name the key is kept under in the keyring (service, then account), and its key in
  // the settings file.
  static QString keyringService() { return QStringLiteral("ai-pantrova"); }
  QString keyringAccount() const { return m_account; }
  QString settingsFileKey() const { return m_fileKey; }
  static bool keyringDisabled();

Q_SIGNALS:
  // After load() finished and after every store().
  void changed();

private:
  friend class ApiKeyStores;
  ApiKeyStore(QString account, QString fileKey) : m_account(std::move(account)), m_fileKey(std::move(fileKey)) {}
  QCoro::Task<void> loadFromKeyring();

  const QString m_account;
  const QString m_fileKey;
  bool m_loaded = false;
  bool m_loading = false;
  bool m_keyringAvailable = false;
  // The keyring's entry, when it has one.
  QString m_keyringKey;
  bool m_inKeyring = false;
};

// The store of each provider, one object in the registry
// (sl.holder<ApiKeyStores>()->of(provider)), made on its first lookup.
class ApiKeyStores {
public:
  static constexpr bool madeOnFirstLookup = true;
  ApiKeyStores();
  ApiKeyStore &of(Config::Provider provider = Config::Provider::Gemini) {
    return provider == Config::Provider::OpenAi ? *m_openAi : *m_gemini;
  }

private:
  const std::unique_ptr<ApiKeyStore> m_gemini;
  const std::unique_ptr<ApiKeyStore> m_openAi;
};

// Nothing may go to the model before the settings it needs are there: for Gemini a key, for
// an OpenAI-compatible server the name of the model `vision` (or not) asks for (a local
// server needs no key). Waits for the keyring's answer, then throws MissingApiKeyException
// when something is missing. Every view model that talks to the model awaits this first,
// so a first run sends nothing and the screens can say what to do instead.
QCoro::Task<void> requireModelSettings(bool vision);

} // namespace pantrova
