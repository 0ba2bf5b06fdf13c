#pragma once

#include <QString>

#include <stdexcept>

namespace pantrova::storage {

// Every failure the store reports. The message is the text callers and users see; the kind
// lets code react without parsing it.
class BoxError : public std::runtime_error {
public:
  enum class Kind {
    Closed,      // the box has been closed
    Corrupted,   // a checksummed frame that cannot be decoded
    UnknownType, // no adapter for a type or tag
    Locked,      // another process holds the box
    Io,          // the operating system refused a file operation
    Usage,       // a call the store does not allow (no home, not open, bad type id, ...)
  };

  BoxError(Kind kind, const QString &message)
      : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}

  Kind kind() const { return m_kind; }
  const QString &message() const { return m_message; }

private:
  Kind m_kind;
  QString m_message;
};

} // namespace pantrova::storage
