/*
 * Cuts a text into blocks and a paragraph into inline runs, and turns those runs into the string a
 * text component shows. textBlocks does the outer split and strips list marks and code fences;
 * inlineRuns does the inner one and attaches link addresses. shownParagraph then picks plain text
 * or the HTML of htmlOf. Run indexes tie the steps together: the index given in inlineRuns becomes
 * the href and is compared with pressedIndex, so both sides must split the same paragraph.
 */
#include "core/util/widgets/text_well_formatted.h"

#include <QUrl>

#include <algorithm>

namespace pantrova {

namespace {

const EcmaRegExp &dotPrefix() {
  static const EcmaRegExp pattern(uR"(^(\s*[-*+]\s+))", EcmaRegExp::MultiLine);
  return pattern;
}

const EcmaRegExp &numberPrefix() {
  static const EcmaRegExp pattern(uR"(^(\s*(\d+\.)\s+))", EcmaRegExp::MultiLine);
  return pattern;
}

const EcmaRegExp &numberText() {
  static const EcmaRegExp pattern(uR"(\d+\.)", EcmaRegExp::MultiLine);
  return pattern;
}

// Cuts out the first match and joins what stands before and after it; without a match the text
// comes back unchanged.
QString removeFirstMatch(const QString &text, const EcmaRegExp &pattern) {
  const std::optional<EcmaRegExp::Match> match = pattern.match(text);
  if (!match)
    return text;
  return text.left(match->start) + text.mid(match->end);
}

} // namespace

QString firstMatch(const QString &text, const EcmaRegExp &pattern) {
  const std::optional<EcmaRegExp::Match> match = pattern.matchAt(text, 0);
  return match ? text.mid(match->start, match->length()) : QString();
}

Pair<QString, QString> _getCodeAndlanguageName(const QString &codeRun) {
  const QStringList lines = codeRun.split(QLatin1Char('\n'));
  // Both fences are on this line: "```abc```" loses three characters at each end and gives no code
  // and the name "abc". A missing closing fence is tolerated.
  if (lines.size() < 2) {
    QStringView inner = QStringView(codeRun).mid(3);
    if (inner.endsWith(u"```"))
      inner.chop(3);
    return {QString(), ecmaTrimmed(inner).toString()};
  }
  const QString languageName = ecmaTrimmed(QStringView(lines.first()).mid(3)).toString();
  // The first line holds the opening fence and the last the closing one, so both are left out:
  // "```cpp", "int a;", "```" gives the code "int a;" and the name "cpp".
  return {lines.mid(1, lines.size() - 2).join(QLatin1Char('\n')), languageName};
}

QList<TextBlock> textBlocks(const QString &text) {
  const auto runs = patternMatcher(text, PatternSets::block(), PatternSets::blockTypes());
  QList<TextBlock> blocks;
  blocks.reserve(runs.size());
  for (const StringWithType<StringTypes> &run : runs) {
    TextBlock block;
    switch (run.type) {
    case StringTypes::code: {
      const Pair<QString, QString> parts = _getCodeAndlanguageName(run.text);
      block.kind = TextBlock::Kind::code;
      block.code = parts.first();
      block.languageName = parts.second();
      break;
    }
    case StringTypes::table:
      block.kind = TextBlock::Kind::table;
      block.text = run.text;
      block.rtl = firstCharIsRtl(run.text);
      break;
    // One run type covers both sorts of list item. The bullet prefix decides; whatever does not
    // start with it is taken as numbered. The direction is read from the run with its mark still
    // on.
    case StringTypes::bulleted:
      block.rtl = firstCharIsRtl(run.text);
      if (dotPrefix().matchAt(run.text, 0)) {
        block.kind = TextBlock::Kind::dotItem;
        block.text = removeFirstMatch(run.text, dotPrefix());
      } else {
        block.kind = TextBlock::Kind::numberedItem;
        block.number = firstMatch(run.text, numberText());
        block.text = removeFirstMatch(run.text, numberPrefix());
      }
      break;
    default:
      block.kind = TextBlock::Kind::paragraph;
      block.text = run.text;
      block.rtl = firstCharIsRtl(run.text);
      if (ecmaTrimmed(run.text).isEmpty()) {
        // Counting starts at one because n line breaks separate n + 1 lines: "\n" takes 2 lines
        // and "\n\n" takes 3.
        block.blankLines = 1;
        for (qsizetype k = 0; k < run.text.size(); ++k) {
          const char16_t u = run.text[k].unicode();
          // The "\r" of a "\r\n" pair is passed over and its "\n" counted, so the pair is one
          // break.
          const bool crlf = u == u'\r' && k + 1 < run.text.size() && run.text[k + 1] == u'\n';
          if (!crlf && (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029))
            ++block.blankLines;
        }
      }
      break;
    }
    blocks.append(block);
  }
  return blocks;
}

QString linkAddress(StringTypes type, const QString &run) {
  switch (type) {
  case StringTypes::url:
    return run.startsWith(QLatin1String("www.")) ? QStringLiteral("https://") + run : run;
  case StringTypes::email:
    return QStringLiteral("mailto:") + run;
  case StringTypes::phoneNumber:
    return QStringLiteral("tel:") + run;
  // An empty address is how the callers recognise a run that is not a link.
  default:
    return {};
  }
}

QString openableAddress(const QString &address) {
  QString cleaned = address;
  // The spaces have to go before QUrl parses the text. Other addresses keep theirs, which are then
  // percent-encoded.
  if (cleaned.startsWith(QLatin1String("tel:"))) {
    cleaned.removeIf([](QChar unit) { return isEcmaWhiteSpace(unit.unicode()); });
  }
  return QUrl(cleaned, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
}

QList<InlineRun> inlineRuns(const QString &paragraph) {
  const auto runs = patternMatcher(paragraph, PatternSets::inlineMarks(), PatternSets::inlineTypes());
  QList<InlineRun> shown;
  shown.reserve(runs.size());
  int index = 0;
  for (const StringWithType<StringTypes> &run : runs) {
    InlineRun item;
    // Every run takes a number, not only the links, so the index can be used directly to look up
    // the list.
    item.index = index++;
    item.type = run.type;
    switch (run.type) {
    case StringTypes::bold:
      // Drops two asterisks at each end: "**hi**" has 6 characters, and the 2 from position 2 are
      // "hi".
      item.shown = run.text.mid(2, run.text.size() - 4);
      break;
    case StringTypes::highlighted:
      item.shown = QString(run.text).replace(QLatin1Char('`'), QLatin1Char(' '));
      break;
    default:
      item.shown = run.text;
      item.address = linkAddress(run.type, run.text);
      break;
    }
    shown.append(item);
  }
  return shown;
}

namespace {

// Qt's rich text keeps spaces and tabs under white-space:pre-wrap, but reads "\r" as a
// glyph; every line end the patterns know becomes a plain break.
void appendEscaped(QString &html, QStringView text) {
  // Characters with a meaning in HTML are escaped, so that typed text such as "a < b" is shown and
  // not read as markup.
  for (qsizetype k = 0; k < text.size(); ++k) {
    const char16_t u = text[k].unicode();
    switch (u) {
    case u'&': html += QStringLiteral("&amp;"); break;
    case u'<': html += QStringLiteral("&lt;"); break;
    case u'>': html += QStringLiteral("&gt;"); break;
    case u'"': html += QStringLiteral("&quot;"); break;
    case u'\r':
      // The "\n" that follows writes the break; writing one here as well would double every CRLF
      // line end.
      if (k + 1 < text.size() && text[k + 1] == u'\n')
        break;
      html += QStringLiteral("<br/>");
      break;
    case u'\n':
    case 0x2028:
    case 0x2029:
      html += QStringLiteral("<br/>");
      break;
    default:
      html += QChar(u);
    }
  }
}

QString cssColor(const QColor &color) {
  // Qt's CSS reader takes #AARRGGBB; rgba() would be read with a 0-255 alpha.
  return color.name(QColor::HexArgb);
}

} // namespace

namespace {

// Declared ahead because the two functions below use it before its definition.
QString htmlOf(const QList<InlineRun> &runs, qsizetype size, const ParagraphStyle &style);

} // namespace

QString paragraphHtml(const QString &paragraph, const ParagraphStyle &style) {
  return htmlOf(inlineRuns(paragraph), paragraph.size(), style);
}

ShownParagraph shownParagraph(const QString &paragraph, bool rtl, const ParagraphStyle &style) {
  const QList<InlineRun> runs = inlineRuns(paragraph);
  ShownParagraph shown;
  // The number of runs chooses the form: two or more are built as HTML, otherwise the paragraph's
  // own text is used.
  shown.rich = runs.size() > 1;
  if (shown.rich) {
    shown.hasLinks = std::any_of(runs.begin(), runs.end(), [](const InlineRun &run) { return !run.address.isEmpty(); });
    shown.text = (rtl ? QStringLiteral("<div dir=\"rtl\">") : QStringLiteral("<div dir=\"ltr\">")) +
                 htmlOf(runs, paragraph.size(), style) + QStringLiteral("</div>");
    return shown;
  }
  shown.text.reserve(paragraph.size() + 1);
  shown.text += QChar(rtl ? 0x200F : 0x200E);
  for (qsizetype k = 0; k < paragraph.size(); ++k) {
    const char16_t u = paragraph[k].unicode();
    // Line ends are evened out to "\n" here too: "a\r\nb\rc" becomes "a\nb\nc".
    if (u == u'\r' && k + 1 < paragraph.size() && paragraph[k + 1] == u'\n')
      continue;
    shown.text += (u == u'\r' || u == 0x2028 || u == 0x2029) ? QChar(u'\n') : QChar(u);
  }
  return shown;
}

namespace {

QString htmlOf(const QList<InlineRun> &runs, qsizetype size, const ParagraphStyle &style) {
  QString html;
  // A rough guess at the final length that saves reallocations; the string still grows when
  // escapes and tags need more.
  html.reserve(size * 2 + 64);
  html += QStringLiteral("<span style=\"white-space:pre-wrap\">");
  for (const InlineRun &run : runs) {
    switch (run.type) {
    case StringTypes::normal:
      appendEscaped(html, run.shown);
      break;
    case StringTypes::bold:
      html += QStringLiteral("<span style=\"font-size:17px;font-weight:900\">");
      appendEscaped(html, run.shown);
      html += QStringLiteral("</span>");
      break;
    case StringTypes::highlighted: {
      // The light theme's grey is 30 percent opaque, an alpha of 77 out of 255.
      const QColor background = style.dark ? QColor::fromRgba(0xFF000000)
                                           : QColor::fromRgba(qRgba(0x9E, 0x9E, 0x9E, qRound(0.3 * 255)));
      html += QStringLiteral("<span style=\"font-size:17px;background-color:%1\">").arg(cssColor(background));
      appendEscaped(html, run.shown);
      html += QStringLiteral("</span>");
      break;
    }
    // Types without a case of their own are written as links, so a new type that is no link needs
    // a case above.
    default: {
      QString css = QStringLiteral("color:#2196f3;font-size:17px;text-decoration:none");
      // Run indexes start at 0, so the default pressedIndex of -1 marks no link as pressed.
      if (run.index == style.pressedIndex) {
        QColor pressed = style.secondary;
        pressed.setAlpha(qRound(0.5 * 255));
        css += QStringLiteral(";background-color:") + cssColor(pressed);
      }
      html += QStringLiteral("<a href=\"%1\" style=\"%2\">").arg(run.index).arg(css);
      appendEscaped(html, run.shown);
      html += QStringLiteral("</a>");
      break;
    }
    }
  }
  html += QStringLiteral("</span>");
  return html;
}

} // namespace

} // namespace pantrova
