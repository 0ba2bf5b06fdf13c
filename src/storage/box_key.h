#pragma once

#include <QString>

namespace pantrova::storage {

// A key of a box: an unsigned 32-bit integer or a string of at most 255 UTF-8 bytes.
// Integer keys sort before string keys; strings sort by UTF-16 code units.
class BoxKey {
public:
  BoxKey(quint32 key) : m_int(key) {}
  BoxKey(int key) : m_int(quint32(key)) {}
  BoxKey(const QString &key) : m_string(key), m_isString(true) {}
  BoxKey(QString &&key) : m_string(std::move(key)), m_isString(true) {}
  BoxKey(const char *utf8) : m_string(QString::fromUtf8(utf8)), m_isString(true) {}

  bool isString() const { return m_isString; }
  quint32 toInt() const { return m_int; }
  const QString &toString() const { return m_string; }
  // A readable form for messages and tools: the number or the string itself.
  QString display() const { return m_isString ? m_string : QString::number(m_int); }

  friend bool operator==(const BoxKey &a, const BoxKey &b) {
    return a.m_isString == b.m_isString && (a.m_isString ? a.m_string == b.m_string : a.m_int == b.m_int);
  }
  friend bool operator<(const BoxKey &a, const BoxKey &b) {
    if (a.m_isString != b.m_isString)
      return !a.m_isString;
    // QString's ordering is by UTF-16 code units, which is the order the index promises.
    return a.m_isString ? a.m_string < b.m_string : a.m_int < b.m_int;
  }

private:
  QString m_string;
  quint32 m_int = 0;
  bool m_isString = false;
};

} // namespace pantrova::storage
