#pragma once

// Cutting model answers into typed runs, and deciding which way a text reads.
//
// Everything here counts in UTF-16 code units, as the patterns' ECMAScript semantics do: a
// position in a run is a position in QString, and an emoji is two units.

#include "core/util/classes/pair_class.h"
#include "core/util/functions/ecma_regexp.h"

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
