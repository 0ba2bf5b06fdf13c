#pragma once

// Cutting model answers into typed runs, and deciding which way a text reads.
//
// Everything here counts in UTF-16 code units, as the patterns' ECMAScript semantics do: a
// position in a run is a position in QString, and an emoji is two units.

#include "core/util/classes/pair_class.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pantrova {

// The kinds of run the formatted-text components tell apart.
enum class StringTypes { normal, bulleted, code, table, bold, highlighted, url, email, phoneNumber };

// "normal", "phoneNumber", ...: the name as written in code, used by the command-line tool
// and QML.
QString stringTypeName(StringTypes type);
// "StringTypes.normal", ...
QString toString(StringTypes type);
inline QString toString(const QString &type) { return type; }

// One run: a slice of the input and its kind. T is StringTypes for the formatted-text
// components and a plain string ("code", "normal") for the recipe service.
template <typename T>
struct StringWithType {
  QString text;
  T type;

  friend bool operator==(const StringWithType &, const StringWithType &) = default;

  // For diagnostics only.
  QString toString() const {
    using pantrova::toString;
    return QLatin1Char('\n') + toString(type) + QStringLiteral(" \n") + text + QLatin1Char('\n');
  }
};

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

namespace detail {
struct Candidate {
  qsizetype start;
  qsizetype end;
  qsizetype kind; // index into the pattern list
};
// The surviving matches of patternMatcher, in order; the runs are built from them.
QList<Candidate> patternMatcherCandidates(QStringView text, const QList<EcmaRegExp> &patterns);
} // namespace detail

// Cuts `text` into runs: the matches of patterns[i] get types[i], and the text between them
// gets types.last() (the gap kind). Earlier patterns win: their matches are blanked with
// spaces before later patterns search. The result alternates gap and matched runs, starts
// and ends with a gap run (possibly empty), and joined gives back `text`.
//
// Throws std::invalid_argument("types length must be more than patterns length!!") when
// types does not have more entries than patterns.
template <typename T>
QList<StringWithType<T>> patternMatcher(const QString &text, const QList<EcmaRegExp> &patterns,
                                        const QList<T> &types) {
  if (types.size() <= patterns.size())
    throw std::invalid_argument("types length must be more than patterns length!!");
  const QList<detail::Candidate> candidates = detail::patternMatcherCandidates(text, patterns);
  const T &gap = types.last();
  QList<StringWithType<T>> runs;
  runs.reserve(candidates.size() * 2 + 1);
  qsizetype cursor = 0;
  for (const detail::Candidate &candidate : candidates) {
    runs.append({text.mid(cursor, candidate.start - cursor), gap});
    runs.append({text.mid(candidate.start, candidate.end - candidate.start), types.at(candidate.kind)});
    cursor = candidate.end;
  }
  runs.append({text.mid(cursor), gap});
  return runs;
}

// The pattern sets in use, compiled once. Each types list has one entry more than its
// patterns: the last is the gap kind.
namespace PatternSets {
// "^```.*?```": the fenced block of a recipe answer.
const QList<EcmaRegExp> &recipe();
const QStringList &recipeTypes(); // {"code", "normal"}
// Bullet and numbered lines, fenced code blocks, pipe tables.
const QList<EcmaRegExp> &block();
const QList<StringTypes> &blockTypes();
// Bold, backtick highlights, web addresses, e-mail addresses, telephone numbers.
const QList<EcmaRegExp> &inlineMarks();
const QList<StringTypes> &inlineTypes();
} // namespace PatternSets

enum class TextDirection { ltr, rtl };
QString toString(TextDirection direction); // "ltr" / "rtl"

// Whether the first letter of `text` that is Arabic or ASCII Latin is Arabic; false when
// there is none. Picks the encyclopaedia edition for a meal name.
bool firstCharIsArabic(const QString &text);
// Whether a right-to-left character comes before any left-to-right one in the trimmed
// text; a blank text follows the application's direction.
bool firstCharIsRtl(const QString &text);
TextDirection getDirectionalityOf(const QString &text);
// The same with the application's direction given, for callers that must not depend on the
// interface language (the command-line tool, tests).
bool firstCharIsRtl(const QString &text, bool appIsRtl);
TextDirection getDirectionalityOf(const QString &text, bool appIsRtl);
// Whether the interface reads right to left (Arabic).
bool appCurrentDirectionalityIsRtl();
// The direction of a BCP 47-like language code ("ar", "ar-EG", "az-Arab", "ar-Latn").
TextDirection getDirectionalityOfLangCode(const QString &code);

// The string as one-unit strings, in order, and as a set of them.
QStringList toList(QStringView text);
QSet<QString> toSet(QStringView text);

// ECMAScript's white space (the \s set and what String.prototype.trim removes).
bool isEcmaWhiteSpace(char16_t unit);
QStringView ecmaTrimmed(QStringView text);

} // namespace pantrova
