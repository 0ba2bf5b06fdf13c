#pragma once

#include <QString>

#include <exception>

namespace pantrova {

// A failure already turned into the text to show. Its text form is the message alone.
class ErrorMessage : public std::exception {
public:
  explicit ErrorMessage(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
  const QString &message() const { return m_message; }
  QString toString() const { return m_message; }
  const char *what() const noexcept override { return m_utf8.constData(); }

private:
  QString m_message;
  QByteArray m_utf8;
};

// The standard texts, looked up in the language current at the moment of the call.
namespace ErrorTexts {
QString offline();
QString server();
QString filtered();
QString localDataRead();
QString localDataSave();
QString localStorageSave();
QString localStorageDelete();
QString unexpected();
// No key yet: what to do instead of a server error.
QString missingApiKey();
// The OpenAI-compatible server's model is not named yet.
QString missingModel();
} // namespace ErrorTexts

// Which local-storage text an operation uses when it fails.
enum class LocalOperation { Read, Save, Delete };

// The message a state holder shows for a failure: the standard text for the shared error
// types (the operation picks among the local-storage texts), ErrorMessage's own text, and
// "An unexpected error happened." for anything else.
ErrorMessage errorMessageFor(const std::exception_ptr &error,
                             LocalOperation operation = LocalOperation::Read);

// The tables the state holders' operations read from. Only the exact kinds listed have a
// text of their own; anything else, an ErrorMessage from below included, is "An unexpected
// error happened.".
// Remote operations (a recipe, a scan answer): offline, server, filtered, and no API key.
ErrorMessage remoteErrorMessageFor(const std::exception_ptr &error);
// Local operations (saving or deleting a favourite): the local-data and local-storage texts
// of `operation`.
ErrorMessage localErrorMessageFor(const std::exception_ptr &error, LocalOperation operation);

} // namespace pantrova
