/*
 * Rewrites the text of a ToUnicode CMap so that Arabic presentation forms among its targets become
 * ordinary letters. The map is cut into tokens that remember their byte offsets, the bfchar and
 * bfrange sections are unrolled into one list of code and target pairs, and that list is written
 * back as bfchar sections in place of the old ones. Anything the walk does not recognise inside a
 * section makes it hand back the input untouched, so a map is never half rewritten.
 */
#include "pdf_unicode_map.h"

#include <QDebug>
#include <QString>


#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace pantrova {

namespace {

// The second range stops at U+FEFE because U+FEFF is the byte order mark, not a letter form.
bool isArabicPresentationForm(char16_t unit) {
  return (unit >= 0xFB50 && unit <= 0xFDFF) || (unit >= 0xFE70 && unit <= 0xFEFE);
}

// `start` and `end` are byte offsets into the map, `end` exclusive; the rewrite splices its new
// sections in by them.
struct Token {
  qsizetype start = 0;
  qsizetype end = 0;
  QByteArray text;
};

bool isPdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isPdfDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
         c == '/' || c == '%';
}

// The CMap's tokens, enough of PostScript's syntax to walk its mapping sections: hex
// strings, brackets, dictionary marks, literal strings and plain words.
std::vector<Token> tokenize(const QByteArray &text) {
  std::vector<Token> tokens;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const char c = text[i];
    const qsizetype start = i;
    if (isPdfSpace(c)) {
      ++i;
      continue;
    }
    // Comments give no token, so a section keyword inside one is not taken for a real section.
    if (c == '%') {
      while (i < n && text[i] != '\n' && text[i] != '\r')
        ++i;
      continue;
    }
    if (c == '<' || c == '>') {
      // A doubled mark is a dictionary bracket and must be tested first, or "<<" would be read as
      // the start of a hex string.
      if (i + 1 < n && text[i + 1] == c) {
        i += 2;
      } else if (c == '<') {
        while (i < n && text[i] != '>')
          ++i;
        i = std::min(n, i + 1);
      } else {
        ++i;
      }
    } else if (c == '(') {
      // Parentheses nest in a literal string, so only the one that brings the depth back to zero
      // ends it; a backslash hides the next character from the count.
      int depth = 0;
      for (; i < n; ++i) {
        if (text[i] == '\\') {
          ++i;
        } else if (text[i] == '(') {
          ++depth;
        } else if (text[i] == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
    } else if (c == '[' || c == ']' || c == '{' || c == '}') {
      ++i;
    } else {
      // Taking the first character unconditionally keeps the slash with its name and guarantees
      // that the loop moves on.
      ++i;
      while (i < n && !isPdfSpace(text[i]) && !isPdfDelimiter(text[i]))
        ++i;
    }
    tokens.push_back(Token{start, i, text.mid(start, i - start)});
  }
  return tokens;
}

std::optional<QByteArray> hexBytes(const QByteArray &token) {
  if (token.size() < 2 || token.front() != '<' || token.back() != '>' || token.startsWith("<<"))
    return std::nullopt;
  QByteArray digits;
  for (char c : token.mid(1, token.size() - 2))
    if (!isPdfSpace(c))
      digits.append(c);
  // PostScript reads a missing last digit as zero: <062> means the bytes 06 20.
  if (digits.size() % 2)
    digits.append('0');
  return QByteArray::fromHex(digits);
}

// The bytes 06 27 give U+0627. A character beyond U+FFFF stays the two surrogate units it arrives
// as.
QString utf16BigEndian(const QByteArray &bytes) {
  QString text;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    text.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
  return text;
}

QByteArray hexOfUtf16BigEndian(const QString &text) {
  QByteArray bytes;
  for (QChar unit : text) {
    bytes.append(char(unit.unicode() >> 8));
    bytes.append(char(unit.unicode() & 0xFF));
  }
  return '<' + bytes.toHex().toUpper() + '>';
}

struct Mapping {
  QByteArray code; // the source code's bytes
  QString target;
};

// The code `offset` places after `code`, with the same number of bytes.
QByteArray advanced(QByteArray code, quint32 offset) {
  for (qsizetype i = code.size() - 1; i >= 0 && offset; --i) {
    const quint32 sum = uchar(code[i]) + (offset & 0xFF);
    code[i] = char(sum & 0xFF);
    offset = (offset >> 8) + (sum >> 8);
  }
  return code;
}

quint32 codeValue(const QByteArray &code) {
  quint32 value = 0;
  for (char byte : code)
    value = (value << 8) | uchar(byte);
  return value;
}

} // namespace

QByteArray withOrdinaryArabicLetters(const QByteArray &map) {
  const std::vector<Token> tokens = tokenize(map);
  std::vector<Mapping> mappings;
  qsizetype sectionsStart = -1;
  qsizetype sectionsEnd = -1;
  bool needsChange = false;
  // One presentation form anywhere is enough to set `needsChange`, and it stays set.
  const auto add = [&](QByteArray code, QString target) {
    for (QChar unit : target)
      needsChange = needsChange || isArabicPresentationForm(unit.unicode());
    mappings.push_back(Mapping{std::move(code), std::move(target)});
  };

  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QByteArray &word = tokens[i].text;
    if (word != "beginbfchar" && word != "beginbfrange")
      continue;
    const bool ranges = word == "beginbfrange";
    // The section's entry count comes before its keyword; a new map counts anew.
    if (sectionsStart < 0)
      sectionsStart = i > 0 ? tokens[i - 1].start : tokens[i].start;
    const QByteArray endWord = ranges ? QByteArray("endbfrange") : QByteArray("endbfchar");
    std::size_t j = i + 1;
    while (j < tokens.size() && tokens[j].text != endWord) {
      const auto low = hexBytes(tokens[j].text);
      if (!low)
        return map;
      if (!ranges) {
        const auto target = j + 1 < tokens.size() ? hexBytes(tokens[j + 1].text) : std::nullopt;
        if (!target)
          return map;
        add(*low, utf16BigEndian(*target));
        j += 2;
        continue;
      }
      const auto high = j + 1 < tokens.size() ? hexBytes(tokens[j + 1].text) : std::nullopt;
      // The order check also protects the unsigned subtraction below, which would wrap to a huge
      // count.
      if (!high || j + 2 >= tokens.size() || high->size() != low->size() || codeValue(*high) < codeValue(*low))
        return map;
      const quint32 count = codeValue(*high) - codeValue(*low) + 1;
      // The bracketed form lists one target per code, so the closing bracket must come right after
      // `count` of them.
      if (tokens[j + 2].text == "[") {
        std::size_t k = j + 3;
        for (quint32 offset = 0; offset < count; ++offset, ++k) {
          const auto target = k < tokens.size() ? hexBytes(tokens[k].text) : std::nullopt;
          if (!target)
            return map;
          add(advanced(*low, offset), utf16BigEndian(*target));
        }
        if (k >= tokens.size() || tokens[k].text != "]")
          return map;
        j = k + 1;
      } else {
        const auto first = hexBytes(tokens[j + 2].text);
        if (!first || first->isEmpty())
          return map;
        // Consecutive codes stand for consecutive characters: the last unit counts up.
        QString target = utf16BigEndian(*first);
        // The range is unrolled because its letters stop being consecutive once replaced: U+FE8D
        // and U+FE8E both become alef, U+FE8F becomes beh.
        for (quint32 offset = 0; offset < count; ++offset) {
          add(advanced(*low, offset), target);
          target.back() = QChar(char16_t(target.back().unicode() + 1));
        }
        j += 3;
      }
    }
    if (j >= tokens.size())
      return map;
    sectionsEnd = tokens[j].end;
    // Resumes at the end keyword, so the search goes on for a further section.
    i = j;
  }
  if (!needsChange)
    return map;

  QByteArray sections;
  // A section holds at most 100 entries.
  for (std::size_t at = 0; at < mappings.size(); at += 100) {
    const std::size_t end = std::min(mappings.size(), at + 100);
    if (at > 0)
      sections += '\n';
    // 250 mappings become sections of 100, 100 and 50, each announcing its own count.
    sections += QByteArray::number(qulonglong(end - at)) + " beginbfchar\n";
    for (std::size_t m = at; m < end; ++m) {
      QString target;
      for (QChar unit : mappings[m].target) {
        if (isArabicPresentationForm(unit.unicode())) {
          // A ligature (lam-alef) stands for two letters or more. Readers of the poppler
          // family (pdftotext, Evince, Okular) turn a right-to-left line into logical order
          // character by character, a glyph's letters included, so they are given here in
          // the order the line is drawn: "لا" as alef, lam.
          QString letters = QString(unit).normalized(QString::NormalizationForm_KC);
          std::reverse(letters.begin(), letters.end());
          target += letters;
        } else
          target += unit;
      }
      sections += '<' + mappings[m].code.toHex().toUpper() + "> " + hexOfUtf16BigEndian(target) + '\n';
    }
    sections += "endbfchar";
  }
  // The header before the first entry count and the trailer after the last end keyword are kept
  // byte for byte.
  return map.left(sectionsStart) + sections + map.mid(sectionsEnd);
}

} // namespace pantrova
