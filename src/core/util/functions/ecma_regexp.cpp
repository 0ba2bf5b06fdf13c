#include "core/util/functions/ecma_regexp.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace pantrova {

// ---------------------------------------------------------------------------------------
// ECMAScript syntax, rewritten for PCRE2

namespace {

// ECMAScript's WhiteSpace and LineTerminator code points (the \s class), as the inside of a
// PCRE2 character class. U+180E left Unicode's Zs category in 6.3, and V8 dropped it too.
const QString kSpaceClass = QStringLiteral(
    "\\x{9}-\\x{d}\\x{20}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}\\x{205f}"
    "\\x{3000}\\x{feff}");
const QString kDigitClass = QStringLiteral("0-9");
const QString kWordClass = QStringLiteral("A-Za-z0-9_");
// ECMAScript ends lines only at these four; PCRE2 would add or drop some and treats "\r\n"
// as one break, while JavaScript's multi-line ^ also matches between the \r and the \n.
const QString kNotLineTerminator = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");

[[noreturn]] void syntaxError(const char *what, QStringView pattern) {
  throw std::invalid_argument(std::string("Invalid regular expression /") +
                              pattern.toString().toStdString() + "/: " + what);
}

bool isAsciiAlnum(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  return -1;
}

// Every literal goes out as a hexadecimal escape unless it is a letter or digit, so nothing
// that is plain in ECMAScript can turn special in PCRE2 (inside or outside a class).
void appendLiteral(QString &out, char16_t c) {
  if (isAsciiAlnum(c))
    out += QChar(c);
  else
    out += QStringLiteral("\\x{") + QString::number(int(c), 16) + QLatin1Char('}');
}

class Translator {
public:
  Translator(QStringView pattern, EcmaRegExp::Flags flags) : p(pattern), flags(flags) { prescan(); }

  QString run() {
    // Each entry says whether the group is a look-behind (never quantifiable in ECMAScript).
    std::vector<bool> groups;
    bool quantifiable = false;
    while (i < p.size()) {
      const char16_t c = p[i].unicode();
      switch (c) {
      case u'\\':
        quantifiable = escape();
        break;
      case u'[':
        characterClass();
        quantifiable = true;
        break;
      case u'.':
        out += (flags & EcmaRegExp::DotAll) ? QStringLiteral("(?s:.)") : kNotLineTerminator;
        ++i;
        quantifiable = true;
        break;
      case u'^':
        out += (flags & EcmaRegExp::MultiLine) ? QStringLiteral("(?<!") + kNotLineTerminator + QLatin1Char(')')
                                               : QStringLiteral("\\A");
        ++i;
        quantifiable = false;
        break;
      case u'$':
        out += (flags & EcmaRegExp::MultiLine) ? QStringLiteral("(?!") + kNotLineTerminator + QLatin1Char(')')
                                               : QStringLiteral("\\z");
        ++i;
        quantifiable = false;
        break;
      case u'(':
        groups.push_back(openGroup());
        quantifiable = false;
        break;
      case u')':
        if (groups.empty())
          syntaxError("Unmatched ')'", p);
        quantifiable = !groups.back();
        groups.pop_back();
        out += QLatin1Char(')');
        ++i;
        break;
      case u'|':
        out += QLatin1Char('|');
        ++i;
        quantifiable = false;
        break;
      case u'*':
      case u'+':
      case u'?':
        if (!quantifiable)
          syntaxError("Nothing to repeat", p);
        out += QChar(c);
        ++i;
        afterQuantifier();
        quantifiable = false;
        break;
      case u'{':
        if (const qsizetype end = quantifierEnd(); end > 0) {
          if (!quantifiable)
            syntaxError("Nothing to repeat", p);
          out += p.mid(i, end - i);
          i = end;
          afterQuantifier();
          quantifiable = false;
        } else {
          // Annex B: a brace that does not make a quantifier is itself.
          appendLiteral(out, c);
          ++i;
          quantifiable = true;
        }
        break;
      default:
        appendLiteral(out, c);
        ++i;
        quantifiable = true;
        break;
      }
    }
    if (!groups.empty())
      syntaxError("Unterminated group", p);
    return out;
  }

private:
  QStringView p;
  EcmaRegExp::Flags flags;
  qsizetype i = 0;
  QString out;
  int captureCount = 0;
  bool hasNamedGroups = false;

  // Capturing groups decide whether "\2" is a back-reference or an octal escape.
  void prescan() {
    bool inClass = false;
    for (qsizetype k = 0; k < p.size(); ++k) {
      const QChar c = p[k];
      if (c == u'\\') {
        ++k;
      } else if (inClass) {
        if (c == u']')
          inClass = false;
      } else if (c == u'[') {
        inClass = true;
      } else if (c == u'(') {
        if (k + 1 < p.size() && p[k + 1] == u'?') {
          if (k + 2 < p.size() && p[k + 2] == u'<' && k + 3 < p.size() && p[k + 3] != u'=' &&
              p[k + 3] != u'!') {
            ++captureCount;
            hasNamedGroups = true;
          }
        } else {
          ++captureCount;
        }
      }
    }
  }

  // Returns whether the group is a look-behind.
  bool openGroup() {
    if (i + 1 < p.size() && p[i + 1] == u'?') {
      const QStringView rest = p.mid(i + 2);
      if (rest.startsWith(u':') || rest.startsWith(u'=') || rest.startsWith(u'!')) {
        out += p.mid(i, 3);
        i += 3;
        return false;
      }
      if (rest.startsWith(u"<=") || rest.startsWith(u"<!")) {
        out += p.mid(i, 4);
        i += 4;
        return true;
      }
      if (rest.startsWith(u'<')) {
        const qsizetype close = p.indexOf(u'>', i + 3);
        if (close < 0)
          syntaxError("Invalid capture group name", p);
        out += p.mid(i, close + 1 - i);
        i = close + 1;
        return false;
      }
      syntaxError("Invalid group", p);
    }
    out += QLatin1Char('(');
    ++i;
    return false;
  }

  // PCRE2 reads "a*+" as possessive; ECMAScript has no such thing and rejects it.
  void afterQuantifier() {
    if (i < p.size() && p[i] == u'?') {
      out += QLatin1Char('?');
      ++i;
    }
    if (i < p.size() && (p[i] == u'+' || p[i] == u'*' || p[i] == u'?'))
      syntaxError("Nothing to repeat", p);
    if (i < p.size() && p[i] == u'{' && quantifierEnd() > 0)
      syntaxError("Nothing to repeat", p);
  }

  // The end of a {n}, {n,} or {n,m} quantifier at i, or 0 when there is none.
  qsizetype quantifierEnd() const {
    qsizetype k = i + 1;
    const qsizetype firstDigit = k;
    while (k < p.size() && p[k].isDigit() && p[k].unicode() < 128)
      ++k;
    if (k == firstDigit)
      return 0;
    if (k < p.size() && p[k] == u',') {
      ++k;
      while (k < p.size() && p[k].unicode() >= u'0' && p[k].unicode() <= u'9')
        ++k;
    }
    if (k < p.size() && p[k] == u'}')
      return k + 1;
    return 0;
  }

  // Annex B's legacy octal escape: up to three octal digits, value at most 0377.
  char16_t legacyOctal() {
    int value = 0;
    int digits = 0;
    while (i < p.size() && digits < 3 && p[i] >= u'0' && p[i] <= u'7') {
      const int next = value * 8 + (p[i].unicode() - u'0');
      if (next > 0377)
        break;
      value = next;
      ++i;
      ++digits;
    }
    return char16_t(value);
  }

  // Reads the escape at i (a backslash) that stands for one code unit; returns -1 for a
  // class escape (\d \D \w \W \s \S), leaving i on its letter.
  int characterEscape(bool inClass) {
    if (i + 1 >= p.size())
      syntaxError("\\ at end of pattern", p);
    const char16_t c = p[i + 1].unicode();
    switch (c) {
    case u'd': case u'D': case u'w': case u'W': case u's': case u'S':
      ++i;
      return -1;
    case u'n': i += 2; return u'\n';
    case u'r': i += 2; return u'\r';
    case u't': i += 2; return u'\t';
    case u'f': i += 2; return u'\f';
    case u'v': i += 2; return u'\v';
    case u'b': i += 2; return u'\b'; // only reached inside a class: backspace
    case u'0':
      if (i + 2 >= p.size() || p[i + 2] < u'0' || p[i + 2] > u'9') {
        i += 2;
        return 0;
      }
      ++i;
      return legacyOctal();
    case u'c': {
      if (i + 2 < p.size()) {
        const char16_t letter = p[i + 2].unicode();
        const bool ok = (letter >= u'a' && letter <= u'z') || (letter >= u'A' && letter <= u'Z') ||
                        (inClass && ((letter >= u'0' && letter <= u'9') || letter == u'_'));
        if (ok) {
          i += 3;
          return letter % 32;
        }
      }
      // Annex B: a lone "\c" is a backslash, and the c is read next as itself.
      ++i;
      return u'\\';
    }
    case u'x':
      if (i + 3 < p.size() && hexValue(p[i + 2].unicode()) >= 0 && hexValue(p[i + 3].unicode()) >= 0) {
        const int value = hexValue(p[i + 2].unicode()) * 16 + hexValue(p[i + 3].unicode());
        i += 4;
        return value;
      }
      i += 2;
      return u'x';
    case u'u':
      if (i + 5 < p.size()) {
        int value = 0;
        bool ok = true;
        for (int k = 2; k < 6 && ok; ++k) {
          const int h = hexValue(p[i + k].unicode());
          ok = h >= 0;
          value = value * 16 + h;
        }
        if (ok) {
          i += 6;
          return value;
        }
      }
      i += 2;
      return u'u';
    default:
      if (c >= u'1' && c <= u'9') {
        ++i;
        if (p[i] <= u'7')
          return legacyOctal();
        ++i; // \8 and \9 are the digits themselves
        return c;
      }
      // Identity escape: the character itself (Annex B allows letters too).
      i += 2;
      return c;
    }
  }

  static QString classFor(char16_t letter, bool &negated) {
    negated = letter == u'D' || letter == u'W' || letter == u'S';
    switch (letter) {
    case u'd': case u'D': return kDigitClass;
    case u'w': case u'W': return kWordClass;
    default: return kSpaceClass;
    }
  }

  // An escape outside a class; returns whether it can be quantified.
  bool escape() {
    if (i + 1 >= p.size())
      syntaxError("\\ at end of pattern", p);
    const char16_t c = p[i + 1].unicode();
    if (c == u'b' || c == u'B') {
      const QString w = QLatin1Char('[') + kWordClass + QLatin1Char(']');
      out += c == u'b' ? QStringLiteral("(?:(?<=%1)(?!%1)|(?<!%1)(?=%1))").arg(w)
                       : QStringLiteral("(?:(?<=%1)(?=%1)|(?<!%1)(?!%1))").arg(w);
      i += 2;
      return false;
    }
    if (c >= u'1' && c <= u'9') {
      qsizetype k = i + 1;
      int number = 0;
      while (k < p.size() && p[k] >= u'0' && p[k] <= u'9' && number <= captureCount)
        number = number * 10 + (p[k++].unicode() - u'0');
      if (number <= captureCount) {
        out += QStringLiteral("(?:\\g{%1})").arg(number);
        i = k;
        return true;
      }
    }
    if (c == u'k' && hasNamedGroups) {
      const qsizetype close = p.indexOf(u'>', i + 3);
      if (i + 2 >= p.size() || p[i + 2] != u'<' || close < 0)
        syntaxError("Invalid named reference", p);
      out += QStringLiteral("(?:") + p.mid(i, close + 1 - i).toString() + QLatin1Char(')');
      i = close + 1;
      return true;
    }
    const int unit = characterEscape(false);
    if (unit < 0) {
      bool negated = false;
      const QString set = classFor(p[i].unicode(), negated);
      out += (negated ? QStringLiteral("[^") : QStringLiteral("[")) + set + QLatin1Char(']');
      ++i;
    } else {
      appendLiteral(out, char16_t(unit));
    }
    return true;
  }

  // A class: its plain members become one PCRE2 class; a negated escape inside it (\S, \D,
  // \W) cannot be written there, so it becomes an alternative.
  void characterClass() {
    ++i;
    bool negatedClass = false;
    if (i < p.size() && p[i] == u'^') {
      negatedClass = true;
      ++i;
    }
    QString members;
    QStringList negatedSets;
    struct Atom {
      int unit = -1; // -1: a class escape, already added
    };
    auto readAtom = [&]() -> Atom {
      const char16_t c = p[i].unicode();
      if (c != u'\\') {
        ++i;
        return {c};
      }
      const int unit = characterEscape(true);
      if (unit >= 0)
        return {unit};
      bool negated = false;
      const QString set = classFor(p[i].unicode(), negated);
      ++i;
      if (negated)
        negatedSets << set;
      else
        members += set;
      return {-1};
    };
    bool closed = false;
    while (i < p.size()) {
      if (p[i] == u']') {
        closed = true;
        ++i;
        break;
      }
      const Atom first = readAtom();
      if (i + 1 < p.size() && p[i] == u'-' && p[i + 1] != u']') {
        ++i;
        const Atom last = readAtom();
        if (first.unit >= 0 && last.unit >= 0) {
          if (first.unit > last.unit)
            syntaxError("Range out of order in character class", p);
          appendLiteral(members, char16_t(first.unit));
          members += QLatin1Char('-');
          appendLiteral(members, char16_t(last.unit));
          continue;
        }
        // Annex B: a range with a class escape at either end is the two and a "-".
        if (first.unit >= 0)
          appendLiteral(members, char16_t(first.unit));
        appendLiteral(members, u'-');
        if (last.unit >= 0)
          appendLiteral(members, char16_t(last.unit));
        continue;
      }
      if (first.unit >= 0)
        appendLiteral(members, char16_t(first.unit));
    }
    if (!closed)
      syntaxError("Unterminated character class", p);

    const QString plain = QLatin1Char('[') + members + QLatin1Char(']');
    if (!negatedClass) {
      if (negatedSets.isEmpty()) {
        out += members.isEmpty() ? QStringLiteral("(?!)") : plain;
        return;
      }
      QStringList alternatives;
      if (!members.isEmpty())
        alternatives << plain;
      for (const QString &set : negatedSets)
        alternatives << QStringLiteral("[^") + set + QLatin1Char(']');
      out += QStringLiteral("(?:") + alternatives.join(QLatin1Char('|')) + QLatin1Char(')');
      return;
    }
    if (negatedSets.isEmpty()) {
      out += members.isEmpty() ? QStringLiteral("(?s:.)") : QStringLiteral("[^") + members + QLatin1Char(']');
      return;
    }
    // Not (members or not-A or not-B) = A and B and not members.
    out += QStringLiteral("(?:");
    if (!members.isEmpty())
      out += QStringLiteral("(?!") + plain + QLatin1Char(')');
    for (qsizetype k = 0; k + 1 < negatedSets.size(); ++k)
      out += QStringLiteral("(?=[") + negatedSets[k] + QStringLiteral("])");
    out += QLatin1Char('[') + negatedSets.last() + QStringLiteral("])");
  }
};

// Per-thread matching resources: a match context with generous limits (the patterns in use
// are linear; a limit hit would only hide text) and a JIT stack big enough for a long table.
struct MatchResources {
  pcre2_match_context *context = nullptr;
  pcre2_jit_stack *jitStack = nullptr;
  pcre2_match_data *data = nullptr;

  MatchResources() {
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, UINT32_MAX);
    pcre2_set_depth_limit(context, UINT32_MAX);
    pcre2_set_heap_limit(context, 4u * 1024u * 1024u); // KiB
    jitStack = pcre2_jit_stack_create(64 * 1024, 256 * 1024 * 1024, nullptr);
    if (jitStack)
      pcre2_jit_stack_assign(context, nullptr, jitStack);
    data = pcre2_match_data_create(1, nullptr);
  }
  ~MatchResources() {
    pcre2_match_data_free(data);
    pcre2_jit_stack_free(jitStack);
    pcre2_match_context_free(context);
  }
  MatchResources(const MatchResources &) = delete;
  MatchResources &operator=(const MatchResources &) = delete;

  static MatchResources &get() {
    thread_local MatchResources resources;
    return resources;
  }
};

} // namespace

struct EcmaRegExp::Compiled {
  QString pattern;
  QString translated;
  Flags flags = NoFlags;
  pcre2_code *code = nullptr;

  ~Compiled() { pcre2_code_free(code); }
};

QString EcmaRegExp::translate(QStringView pattern, Flags flags) { return Translator(pattern, flags).run(); }

EcmaRegExp::EcmaRegExp(QStringView pattern, Flags flags) {
  auto compiled = std::make_shared<Compiled>();
  compiled->pattern = pattern.toString();
  compiled->flags = flags;
  compiled->translated = translate(pattern, flags);
  uint32_t options = PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_MATCH_UNSET_BACKREF;
  if (flags & IgnoreCase)
    options |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled->translated.utf16()),
                                 PCRE2_SIZE(compiled->translated.size()), options, &errorCode,
                                 &errorOffset, nullptr);
  if (!compiled->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(errorCode, message, 256);
    syntaxError(QString::fromUtf16(reinterpret_cast<const char16_t *>(message)).toStdString().c_str(),
                pattern);
  }
  // Without JIT (an unsupported machine) the interpreter gives the same answers, slower.
  pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);
  d = std::move(compiled);
}

const QString &EcmaRegExp::pattern() const { return d->pattern; }
EcmaRegExp::Flags EcmaRegExp::flags() const { return d->flags; }
const QString &EcmaRegExp::translatedPattern() const { return d->translated; }

namespace {

std::optional<EcmaRegExp::Match> runMatch(const pcre2_code *code, QStringView subject, qsizetype from,
                                          uint32_t options) {
  if (from < 0 || from > subject.size())
    return std::nullopt;
  MatchResources &resources = MatchResources::get();
  // An empty view may have no storage; PCRE2 still wants a valid pointer.
  static const char16_t empty[1] = {0};
  const auto *units = subject.isEmpty() ? empty : subject.utf16();
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(units), PCRE2_SIZE(subject.size()),
                       PCRE2_SIZE(from), options, resources.data, resources.context);
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
    rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(units), PCRE2_SIZE(subject.size()),
                     PCRE2_SIZE(from), options | PCRE2_NO_JIT, resources.data, resources.context);
  // rc == 0 only says the one-pair vector was too small for the groups; the match stands.
  if (rc < 0)
    return std::nullopt;
  const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(resources.data);
  return EcmaRegExp::Match{qsizetype(vector[0]), qsizetype(vector[1])};
}

} // namespace

std::optional<EcmaRegExp::Match> EcmaRegExp::match(QStringView subject, qsizetype from) const {
  return runMatch(d->code, subject, from, 0);
}

std::optional<EcmaRegExp::Match> EcmaRegExp::matchAt(QStringView subject, qsizetype from) const {
  return runMatch(d->code, subject, from, PCRE2_ANCHORED);
}

QList<EcmaRegExp::Match> EcmaRegExp::allMatches(QStringView subject) const {
  QList<Match> matches;
  qsizetype from = 0;
  while (from <= subject.size()) {
    const std::optional<Match> found = runMatch(d->code, subject, from, 0);
    if (!found)
      break;
    matches.append(*found);
    from = found->end == found->start ? found->end + 1 : found->end;
  }
  return matches;
}

} // namespace pantrova
