/*
 * Finds the ranges that typed runs are cut from and works out which way a text or a language code
 * reads. Each pattern list in PatternSets is paired by index with a type list:
 * patternMatcherCandidates reports the index of the pattern that matched, and the patternMatcher
 * template looks the type up with it, so the two lists have to change together. The direction
 * checks scan code units from the front and stop at the first decisive one, with the interface
 * language consulted for blank text. Language codes are judged by a regular expression instead.
 */
#include "core/util/functions/string_manipulations_and_search.h"

#include "core/di/service_locator.h"
#include "l10n/localization.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace pantrova {

// ---------------------------------------------------------------------------------------
// Kinds and directions

QString stringTypeName(StringTypes type) {
  switch (type) {
  case StringTypes::normal: return QStringLiteral("normal");
  case StringTypes::bulleted: return QStringLiteral("bulleted");
  case StringTypes::code: return QStringLiteral("code");
  case StringTypes::table: return QStringLiteral("table");
  case StringTypes::bold: return QStringLiteral("bold");
  case StringTypes::highlighted: return QStringLiteral("highlighted");
  case StringTypes::url: return QStringLiteral("url");
  case StringTypes::email: return QStringLiteral("email");
  case StringTypes::phoneNumber: return QStringLiteral("phoneNumber");
  }
  // Reached only by a value outside the enumerators; the result is then a null string.
  return {};
}

QString toString(StringTypes type) { return QStringLiteral("StringTypes.") + stringTypeName(type); }

QString toString(TextDirection direction) {
  return direction == TextDirection::rtl ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

// ---------------------------------------------------------------------------------------
// patternMatcher

QList<detail::Candidate> detail::patternMatcherCandidates(QStringView text, const QList<EcmaRegExp> &patterns) {
  QList<Candidate> candidates;
  // Blanking swaps units one for one and never changes the length, so positions found in this copy
  // hold for the original text too.
  QString blanked = text.toString();
  for (qsizetype kind = 0; kind < patterns.size(); ++kind) {
    const QList<EcmaRegExp::Match> matches = patterns.at(kind).allMatches(blanked);
    if (matches.isEmpty())
      continue;
    QChar *units = blanked.data();
    for (const EcmaRegExp::Match &match : matches) {
      candidates.append({match.start, match.end, kind});
      std::fill(units + match.start, units + match.end, QChar(u' '));
    }
  }
  // A pattern that starts with white space can match over an earlier pattern's blanked
  // area and start at (or before) that match; on equal starts the earlier pattern wins.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate &a, const Candidate &b) { return a.start < b.start; });
  QList<Candidate> kept;
  kept.reserve(candidates.size());
  qsizetype cursor = 0;
  for (const Candidate &candidate : std::as_const(candidates)) {
    // An overlapping match is dropped whole, not shortened. With the block patterns, "```\n-
    // a\n```" first gives a bullet at 4 to 7, then a code block at 0 to 11 across the blanked
    // bullet; sorted, the code block is kept, the cursor moves to 11 and the bullet goes. A match
    // starting exactly at the cursor stays.
    if (candidate.start < cursor)
      continue;
    kept.append(candidate);
    cursor = candidate.end;
  }
  return kept;
}

namespace PatternSets {

const QList<EcmaRegExp> &recipe() {
  // The opening fence has to start a line, while the lazy middle ends the match at the next three
  // backticks wherever they stand. A fence that is never closed gives no match and stays in the
  // gap run.
  static const QList<EcmaRegExp> patterns{
      EcmaRegExp(u"^```.*?```", EcmaRegExp::MultiLine | EcmaRegExp::DotAll),
  };
  return patterns;
}

const QStringList &recipeTypes() {
  static const QStringList types{QStringLiteral("code"), QStringLiteral("normal")};
  return types;
}

const QList<EcmaRegExp> &block() {
  // In the bullet branch the leading \s* also takes line feeds, so in "a\n\n- b" the match is 2 to
  // 6 and its run begins with the blank line's "\n". The numbered branch has no such prefix: its
  // digits must be at the line start.
  static const QList<EcmaRegExp> patterns{
      EcmaRegExp(uR"(^(\s*[-*+]\s+|(\d+\.)\s+).*)", EcmaRegExp::MultiLine),
      EcmaRegExp(u"^```.*?```", EcmaRegExp::MultiLine | EcmaRegExp::DotAll),
      EcmaRegExp(uR"(^\s*\|.*\|\s*$\n^\s*\|(?::?-+:?\s*\|)+\s*$\n(\s*\|.*\|\s*$\n)*)", EcmaRegExp::MultiLine),
  };
  return patterns;
}

const QList<StringTypes> &blockTypes() {
  static const QList<StringTypes> types{StringTypes::bulleted, StringTypes::code, StringTypes::table,
                                        StringTypes::normal};
  return types;
}

const QList<EcmaRegExp> &inlineMarks() {
  // Order matters here: bold text blanks the backticks inside it, and web addresses are blanked
  // before the telephone pattern can pick digits out of them. That last pattern needs at least
  // eight digits (2 + 3 + 3), so short numbers stay plain text.
  static const QList<EcmaRegExp> patterns{
      EcmaRegExp(uR"(\*\*.*?\*\*)", EcmaRegExp::MultiLine | EcmaRegExp::DotAll),
      EcmaRegExp(u"`.+?`", EcmaRegExp::MultiLine | EcmaRegExp::DotAll),
      EcmaRegExp(uR"((https?:\/\/(?:www\.|(?!www))[a-zA-Z0-9][a-zA-Z0-9-]+[a-zA-Z0-9]\.[^\s]{2,}|www\.[a-zA-Z0-9][a-zA-Z0-9-]+[a-zA-Z0-9]\.[^\s]{2,}|https?:\/\/(?:www\.|(?!www))[a-zA-Z0-9]+\.[^\s]{2,}|www\.[a-zA-Z0-9]+\.[^\s]{2,}))"),
      EcmaRegExp(uR"([a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,3})"),
      EcmaRegExp(uR"((\+\d{1,2}\s?)?1?\-?\.?\s?\(?\d{2,3}\)?[\s.-]?\d{3,4}[\s.-]?\d{3,5})"),
  };
  return patterns;
}

const QList<StringTypes> &inlineTypes() {
  static const QList<StringTypes> types{StringTypes::bold,  StringTypes::highlighted, StringTypes::url,
                                        StringTypes::email, StringTypes::phoneNumber, StringTypes::normal};
  return types;
}

} // namespace PatternSets

// ---------------------------------------------------------------------------------------
// Direction

bool isEcmaWhiteSpace(char16_t u) {
  // Differs from QChar::isSpace, which counts U+0085 but not U+FEFF, so QString::trimmed is no
  // substitute.
  return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) ||
         u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QStringView ecmaTrimmed(QStringView text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && isEcmaWhiteSpace(text[start].unicode()))
    ++start;
  while (end > start && isEcmaWhiteSpace(text[end - 1].unicode()))
    --end;
  // The result is a view into the caller's buffer, which must outlive it; a blank text gives an
  // empty view.
  return text.mid(start, end - start);
}

QStringList toList(QStringView text) {
  QStringList units;
  units.reserve(text.size());
  for (const QChar unit : text)
    units.append(QString(unit));
  return units;
}

QSet<QString> toSet(QStringView text) {
  const QStringList units = toList(text);
  return QSet<QString>(units.begin(), units.end());
}

bool firstCharIsArabic(const QString &text) {
  if (text.isEmpty())
    return false;
  // The letters as written by the people who chose them; the sets hold 38 and 52 units.
  static const QSet<QString> arabic = toSet(u"ا؟؛أإءئؤآبتثةجحخدذرزسشصضطظعغفقكلمنهويلالآى");
  static const QSet<QString> latin = toSet(u"qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM");
  // Units in neither set, such as digits, spaces and accented Latin letters, are passed over. The
  // Arabic question mark and semicolon are in the Arabic set and do decide.
  for (const QChar unit : text) {
    const QString one(unit);
    if (arabic.contains(one))
      return true;
    if (latin.contains(one))
      return false;
  }
  return false;
}

namespace {

bool isLtrUnit(char16_t u) {
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= 0x00C0 && u <= 0x00D6) ||
         (u >= 0x00D8 && u <= 0x00F6) || (u >= 0x00F8 && u <= 0x02B8) || (u >= 0x0300 && u <= 0x0590) ||
         (u >= 0x0800 && u <= 0x1FFF) || (u >= 0x2C00 && u <= 0xFB1C) || (u >= 0xFDFE && u <= 0xFE6F) ||
         u >= 0xFEFD;
}

bool isRtlUnit(char16_t u) {
  return (u >= 0x0591 && u <= 0x07FF) || (u >= 0xFB1D && u <= 0xFDFD) || (u >= 0xFE70 && u <= 0xFEFC);
}

} // namespace

bool firstCharIsRtl(const QString &text, bool appIsRtl) {
  // Trimming affects the answer: U+FEFF and U+3000 lie inside isLtrUnit's ranges, so left at the
  // front they would make an Arabic text read left to right.
  const QStringView trimmed = ecmaTrimmed(text);
  if (trimmed.isEmpty())
    return appIsRtl;
  // Surrogates fall in the left-to-right range 2C00-FB1C, so a leading emoji makes a text
  // read left to right: the check works on code units, not code points.
  for (const QChar unit : trimmed) {
    if (isLtrUnit(unit.unicode()))
      return false;
    if (isRtlUnit(unit.unicode()))
      return true;
  }
  // Only neutral units, as in "123": left to right, whatever appIsRtl says.
  return false;
}

bool firstCharIsRtl(const QString &text) {
  // The interface direction is only read when needed: most texts decide for themselves.
  const QStringView trimmed = ecmaTrimmed(text);
  return firstCharIsRtl(text, trimmed.isEmpty() && appCurrentDirectionalityIsRtl());
}

TextDirection getDirectionalityOf(const QString &text, bool appIsRtl) {
  return firstCharIsRtl(text, appIsRtl) ? TextDirection::rtl : TextDirection::ltr;
}

TextDirection getDirectionalityOf(const QString &text) {
  return firstCharIsRtl(text) ? TextDirection::rtl : TextDirection::ltr;
}

bool appCurrentDirectionalityIsRtl() { return sl.holder<Localization>()->isRtl(); }

TextDirection getDirectionalityOfLangCode(const QString &code) {
  // Asked once per meal shown, usually with the same code again and again.
  struct Cache {
    QString code;
    TextDirection direction = TextDirection::ltr;
    bool filled = false;
  };
  // One entry per thread, so no lock is needed. The filled flag keeps the initial state apart from
  // a cached empty code.
  thread_local Cache cache;
  if (cache.filled && cache.code == code)
    return cache.direction;
  // A listed language or script must be followed by the end or a separator, so "arc" does not pass
  // as "ar". The look-ahead lets a later Latin or Cyrillic script overrule it: "ar-EG" is right to
  // left, "ar-Latn" is not, and "az-Arab" gets in through its script.
  static const EcmaRegExp rtlCode(
      uR"(^(ar|dv|he|iw|fa|nqo|ps|sd|ug|ur|yi|.*[-_](Arab|Hebr|Thaa|Nkoo|Tfng))(?!.*[-_](Latn|Cyrl)($|-|_))($|-|_))",
      EcmaRegExp::IgnoreCase);
  cache.code = code;
  cache.direction = rtlCode.match(code) ? TextDirection::rtl : TextDirection::ltr;
  cache.filled = true;
  return cache.direction;
}

} // namespace pantrova
