#pragma once

#include <QDebug>
#include <QHash>
#include <QString>
#include <QTextStream>

#include <concepts>
#include <type_traits>
#include <utility>

namespace pantrova {

namespace detail {

// The textual form of a pair member: strings as they are, numbers and anything with a
// toString() through it, everything else through Qt's debug stream.
template <typename V>
QString pairMemberText(const V &value) {
  if constexpr (std::is_convertible_v<const V &, QString>) {
    return QString(value);
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
  } else if constexpr (std::is_arithmetic_v<V>) {
    return QString::number(value);
  } else if constexpr (requires { { value.toString() } -> std::convertible_to<QString>; }) {
    return value.toString();
  } else {
    QString text;
    QDebug(&text).noquote().nospace() << value;
    return text;
  }
}

} // namespace detail

// Two values fixed at construction: a match with its kind, code with its language name.
template <typename A, typename B>
class Pair {
public:
  Pair(A first, B second) : m_first(std::move(first)), m_second(std::move(second)) {}

  const A &first() const { return m_first; }
  const B &second() const { return m_second; }

  friend bool operator==(const Pair &a, const Pair &b) {
    return a.m_first == b.m_first && a.m_second == b.m_second;
  }

  // Hashes the two texts joined with nothing between, so ("ab", "c") and ("a", "bc") share a
  // hash while staying unequal; equality above keeps them apart.
  size_t hashCode(size_t seed = 0) const {
    return qHash(detail::pairMemberText(m_first) + detail::pairMemberText(m_second), seed);
  }

  QString toString() const {
    return QStringLiteral("Pair(") + detail::pairMemberText(m_first) + QStringLiteral(", ") +
           detail::pairMemberText(m_second) + QLatin1Char(')');
  }

private:
  A m_first;
  B m_second;
};

template <typename A, typename B>
size_t qHash(const Pair<A, B> &pair, size_t seed = 0) {
  return pair.hashCode(seed);
}

} // namespace pantrova

template <typename A, typename B>
struct std::hash<pantrova::Pair<A, B>> {
  size_t operator()(const pantrova::Pair<A, B> &pair) const noexcept { return pair.hashCode(); }
};
