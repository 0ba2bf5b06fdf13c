#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <stdexcept>

namespace pantrova {

// Where the Gemini API key is kept between runs: the system's keyring (the Secret Service
// on Linux desktops, KWallet, the Windows credential store) through QtKeychain, or, where
// no keyring answers, the settings file, made readable by its owner alone. Never a box
// file, never a log. The environment variable PANTROVA_GEMINI_API_KEY overrides both; that
// is Config's business, not this store's.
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

  static ApiKeyStore &instance();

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

  // The name the key is kept under in the keyring (service, then account).
  static QString keyringService() { return QStringLiteral("ai-pantrova"); }
  static QString keyringAccount() { return QStringLiteral("gemini-api-key"); }
  static bool keyringDisabled();

Q_SIGNALS:
  // After load() finished and after every store().
  void changed();

private:
  ApiKeyStore() = default;
  QCoro::Task<void> loadFromKeyring();

  bool m_loaded = false;
  bool m_loading = false;
  bool m_keyringAvailable = false;
  // The keyring's entry, when it has one.
  QString m_keyringKey;
  bool m_inKeyring = false;
};

// Nothing may go to Gemini without a key. Waits for the keyring's answer, then throws
// MissingApiKeyException when no key is set anywhere (environment, keyring, settings file).
// Every view model that talks to Gemini awaits this first, so a first run without a key
// sends nothing and the screens can say what to do instead.
QCoro::Task<void> requireGeminiApiKey();

} // namespace pantrova
