#include "core/config/api_key_store.h"

#include "core/config/config.h"
#include "core/di/service_locator.h"
#include "core/error/exceptions_without_message.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

#include <qt6keychain/keychain.h>

#include <memory>

namespace pantrova {

namespace {

QString keyInSettingsFile(const QString &fileKey) {
  const QSettings settings(Config::settingsFilePath(), QSettings::IniFormat);
  return settings.value(fileKey).toString().trimmed();
}

void removeKeyFromSettingsFile(const QString &fileKey) {
  QSettings settings(Config::settingsFilePath(), QSettings::IniFormat);
  if (!settings.contains(fileKey))
    return;
  settings.remove(fileKey);
  settings.sync();
  if (settings.status() != QSettings::NoError)
    throw std::runtime_error("the settings file could not be written");
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file is made private while it is still without the key; QSettings then replaces it by
// a copy with the same permissions, which is made private once more in case it did not.
void writeKeyToSettingsFile(const QString &fileKey, const QString &key) {
  const QString path = Config::settingsFilePath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw std::runtime_error("the settings folder could not be made");
  QFile file(path);
  if (!file.exists()) {
    if (!file.open(QIODevice::WriteOnly))
      throw std::runtime_error("the settings file could not be made");
    file.close();
  }
  if (!file.setPermissions(ownerOnly))
    throw std::runtime_error("the settings file could not be made private");
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(fileKey, key);
    settings.sync();
    if (settings.status() != QSettings::NoError)
      throw std::runtime_error("the settings file could not be written");
  }
  if (!QFile::setPermissions(path, ownerOnly))
    throw std::runtime_error("the settings file could not be made private");
}

struct DeleteLater {
  void operator()(QObject *object) const { object->deleteLater(); }
};

// Runs one keychain job to its end. The job is freed later: it is still inside its own
// signal when the caller resumes.
template <class Job>
QCoro::Task<std::unique_ptr<Job, DeleteLater>> run(std::unique_ptr<Job, DeleteLater> job, QString account) {
  job->setAutoDelete(false);
  job->setKey(account);
  // QtKeychain's own fallback would keep the key in plain text beside its settings; ours
  // is the settings file, made private, and the settings card says so.
  job->setInsecureFallback(false);
  auto finished = qCoro(job.get(), &QKeychain::Job::finished);
  job->start();
  co_await std::move(finished);
  co_return job;
}

enum class KeyringAnswer { Done, Refused, Unavailable };

KeyringAnswer answerOf(QKeychain::Error error) {
  switch (error) {
  case QKeychain::NoError:
  case QKeychain::EntryNotFound:
    return KeyringAnswer::Done;
  case QKeychain::AccessDeniedByUser:
  case QKeychain::AccessDenied:
    return KeyringAnswer::Refused;
  default:
    // No keyring on the bus, no bus at all, a backend that is not there.
    return KeyringAnswer::Unavailable;
  }
}

} // namespace

ApiKeyStores::ApiKeyStores()
    : m_gemini(new ApiKeyStore(QStringLiteral("gemini-api-key"), QStringLiteral("gemini/apiKey"))),
      m_openAi(new ApiKeyStore(QStringLiteral("openai-api-key"), QStringLiteral("openai/apiKey"))) {}

bool ApiKeyStore::keyringDisabled() { return qgetenv("PANTROVA_KEYRING") == "off"; }

QCoro::Task<void> ApiKeyStore::load() {
  if (m_loaded)
    co_return;
  if (m_loading) {
    co_await qCoro(this, &ApiKeyStore::changed);
    co_return;
  }
  m_loading = true;
  // The registry disposes of the stores at exit, when a keyring may not have answered yet.
  const QPointer<ApiKeyStore> alive(this);
  co_await loadFromKeyring();
  if (!alive)
    co_return;
  m_loading = false;
  m_loaded = true;
  Q_EMIT changed();
}

QCoro::Task<void> ApiKeyStore::loadFromKeyring() {
  if (keyringDisabled()) {
    m_keyringAvailable = false;
    co_return;
  }
  const QPointer<ApiKeyStore> alive(this);
  const auto job = co_await run(std::unique_ptr<QKeychain::ReadPasswordJob, DeleteLater>(
      new QKeychain::ReadPasswordJob(keyringService())), m_account);
  if (!alive)
    co_return;
  m_inKeyring = job->error() == QKeychain::NoError && !job->textData().trimmed().isEmpty();
  m_keyringKey = m_inKeyring ? job->textData().trimmed() : QString();
  // A refused unlock still means a keyring is there.
  m_keyringAvailable = answerOf(job->error()) != KeyringAnswer::Unavailable;
}

QString ApiKeyStore::key() const { return m_inKeyring ? m_keyringKey : keyInSettingsFile(m_fileKey); }

ApiKeyStore::Location ApiKeyStore::location() const {
  if (m_inKeyring)
    return Location::Keyring;
  return keyInSettingsFile(m_fileKey).isEmpty() ? Location::Nowhere : Location::SettingsFile;
}

QCoro::Task<ApiKeyStore::Location> ApiKeyStore::store(QString key) {
  const QPointer<ApiKeyStore> alive(this);
  co_await load();
  if (!alive)
    throw std::runtime_error("the key store was closed");
  key = key.trimmed();
  KeyringAnswer answer = KeyringAnswer::Unavailable;
  if (!keyringDisabled()) {
    if (key.isEmpty()) {
      const auto job = co_await run(std::unique_ptr<QKeychain::DeletePasswordJob, DeleteLater>(
          new QKeychain::DeletePasswordJob(keyringService())), m_account);
      answer = answerOf(job->error());
    } else {
      std::unique_ptr<QKeychain::WritePasswordJob, DeleteLater> write(new QKeychain::WritePasswordJob(keyringService()));
      write->setTextData(key);
      const auto job = co_await run(std::move(write), m_account);
      answer = answerOf(job->error());
    }
  }
  if (!alive)
    throw std::runtime_error("the key store was closed");
  if (answer == KeyringAnswer::Refused)
    throw Refused("the keyring refused to keep the key");

  std::exception_ptr failure;
  try {
    if (answer == KeyringAnswer::Done) {
      m_keyringAvailable = true;
      m_inKeyring = !key.isEmpty();
      m_keyringKey = key;
      // The keyring has it now; a copy in plain text would only be a risk.
      removeKeyFromSettingsFile(m_fileKey);
    } else {
      m_keyringAvailable = false;
      m_inKeyring = false;
      m_keyringKey.clear();
      if (key.isEmpty())
        removeKeyFromSettingsFile(m_fileKey);
      else
        writeKeyToSettingsFile(m_fileKey, key);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  Q_EMIT changed();
  if (failure)
    std::rethrow_exception(failure);
  co_return location();
}

QCoro::Task<void> requireModelSettings(bool vision) {
  if (Config::provider() == Config::Provider::OpenAi) {
    co_await sl.holder<ApiKeyStores>()->of(Config::Provider::OpenAi).load();
    const QString model = vision ? Config::openAiVisionModel() : Config::openAiTextModel();
    if (model.trimmed().isEmpty())
      throw MissingModelException();
    co_return;
  }
  co_await sl.holder<ApiKeyStores>()->of().load();
  if (Config::geminiApiKey().trimmed().isEmpty())
    throw MissingApiKeyException();
}

} // namespace pantrova
