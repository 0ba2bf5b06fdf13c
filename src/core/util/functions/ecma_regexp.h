#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace pantrova {

// A regular expression with ECMAScript's meaning, run by PCRE2 on UTF-16 code units.
//
// The answers we split are full of things where the two engines part ways: "\r\n" and
// U+2028 line ends, U+00A0 and other non-ASCII blanks, emoji next to "[^\s]". Rather than
// trust PCRE2's reading of the syntax, the pattern is rewritten so PCRE2 gets ECMAScript's
// `.`, `^`, `$`, `\s`, `\d`, `\w` and `\b` spelled out, and matching runs without PCRE2's
// UTF mode so that a surrogate pair is two units, as in JavaScript.
//
// Supported: the ECMAScript syntax without the u and v flags (Annex B's lenient escapes and
// braces included). Case folding with IgnoreCase follows PCRE2's tables, which equal
// ECMAScript's for ASCII; a pattern that needs non-ASCII case folding is not served.
// Look-behinds must have a bounded length (a PCRE2 limit). Construction throws
// std::invalid_argument for a pattern either engine would reject.
class EcmaRegExp {
public:
  enum Flag { NoFlags = 0, MultiLine = 1, DotAll = 2, IgnoreCase = 4 };
  using Flags = int;

  struct Match {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype length() const { return end - start; }
    friend bool operator==(const Match &, const Match &) = default;
  };

  explicit EcmaRegExp(QStringView pattern, Flags flags = NoFlags);

  const QString &pattern() const;
  Flags flags() const;
  // What PCRE2 is given; for diagnostics.
  const QString &translatedPattern() const;

  // The first match starting at or after `from`; the text before `from` still counts for
  // look-behinds and `^`, as with a JavaScript lastIndex.
  std::optional<Match> match(QStringView subject, qsizetype from = 0) const;
  // Every match of a global search, left to right and not overlapping; after an empty match
  // the search moves on by one code unit, as String.prototype.matchAll does.
  QList<Match> allMatches(QStringView subject) const;
  // Whether the pattern matches at `from` exactly (a sticky match).
  std::optional<Match> matchAt(QStringView subject, qsizetype from = 0) const;

  // Translates an ECMAScript pattern to PCRE2 syntax; throws std::invalid_argument.
  static QString translate(QStringView pattern, Flags flags);

private:
  struct Compiled;
  std::shared_ptr<const Compiled> d;
};

} // namespace pantrova
