#include "core/util/widgets/customized_markdown.h"

#include "core/di/service_locator.h"
#include "core/theme/fonts.h"
#include "core/theme/theme.h"
#include "core/util/functions/string_manipulations_and_search.h"
#include "core/util/widgets/markdown_tables.h"
#include "l10n/localization.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace pantrova {

MarkdownStyle MarkdownStyle::fromTheme(const ColorScheme &scheme) {
  const auto role = [&](const char *name) { return Theme::textStyleFor(QString::fromLatin1(name), scheme.dark, scheme.onSurface); };
  MarkdownStyle style;
  const TextStyle body = role("bodyMedium");
  style.body = body.font;
  style.text = body.color;
  const char *headingRoles[] = {"headlineSmall", "titleLarge", "titleMedium", "bodyLarge", "bodyLarge", "bodyLarge"};
  for (int level = 0; level < 6; ++level)
    style.headings[level] = role(headingRoles[level]).font;

  QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  code.setFamilies({code.family(), Fonts::arabicFamily()});
  code.setPixelSize(13);
  code.setFixedPitch(true);
  style.code = code;
  style.codeText = scheme.onSurface;
  style.codeBackground = scheme.surfaceContainerHighest;
  style.link = QColor::fromRgba(0xFF2196F3);
  style.line = scheme.outlineVariant;
  style.quoteBackground = scheme.surfaceContainer;
  return style;
}

namespace {

bool isCodeBlock(const QTextBlockFormat &format) {
  return format.hasProperty(QTextFormat::BlockCodeFence) || format.hasProperty(QTextFormat::BlockCodeLanguage) ||
         format.nonBreakableLines();
}

int quoteLevel(const QTextBlockFormat &format) { return format.intProperty(QTextFormat::BlockQuoteLevel); }

QTextCharFormat restyled(const QTextCharFormat &old, const QFont &base, bool bold, bool inCodeBlock,
                         const MarkdownStyle &style) {
  QTextCharFormat format = old;
  const bool code = inCodeBlock || old.fontFixedPitch();
  const bool wasBold = old.hasProperty(QTextFormat::FontWeight) && old.fontWeight() >= QFont::DemiBold;
  format.clearProperty(QTextFormat::FontSizeAdjustment);
  format.clearProperty(QTextFormat::FontPointSize);
  format.setFont(code ? style.code : base, QTextCharFormat::FontPropertiesSpecifiedOnly);
  if (code)
    format.setFontFixedPitch(true);
  if (bold || wasBold)
    format.setFontWeight(QFont::Bold);
  if (old.isAnchor()) {
    format.setForeground(style.link);
  } else {
    format.setForeground(code ? style.codeText : style.text);
  }
  if (code && !inCodeBlock)
    format.setBackground(style.codeBackground);
  else
    format.clearBackground();
  return format;
}

struct FormatChange {
  int position;
  int length;
  QTextCharFormat format;
};

// The positions of consecutive blocks of one kind in the root frame, first to last.
struct BlockRun {
  int start;
  int end; // position of the last block's end
  bool code;
};

// Qt lays table columns out left to right whatever the table's direction says, so a
// right-to-left answer gets its columns in reverse order: its first column on the right.
void mirrorColumns(QTextTable *table) {
  const int rows = table->rows();
  const int columns = table->columns();
  const auto contentOf = [table](int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor selection = cell.firstCursorPosition();
    selection.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return selection;
  };
  for (int row = 0; row < rows; ++row) {
    QList<QTextDocumentFragment> cells;
    for (int column = 0; column < columns; ++column)
      cells.append(contentOf(row, column).selection());
    for (int column = 0; column < columns; ++column) {
      QTextCursor selection = contentOf(row, column);
      selection.removeSelectedText();
      selection.insertFragment(cells.at(columns - 1 - column));
    }
  }
}

// Raw HTML in an answer stays text (see buildMarkdownDocument), except the line breaks
// models write inside table cells: "<br>", "<br/>" and "<br />" become a line break, outside
// code.
void breakLinesAtBrTags(QTextDocument &document) {
  static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  struct Tag {
    int position;
    int length;
    QTextCharFormat format;
  };
  QList<Tag> tags;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (isCodeBlock(block.blockFormat()))
      continue;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || fragment.charFormat().fontFixedPitch())
        continue;
      for (auto match = br.globalMatch(fragment.text()); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        tags.append({fragment.position() + int(found.capturedStart()), int(found.capturedLength()), fragment.charFormat()});
      }
    }
  }
  for (auto tag = tags.crbegin(); tag != tags.crend(); ++tag) {
    QTextCursor cursor(&document);
    cursor.setPosition(tag->position);
    cursor.setPosition(tag->position + tag->length, QTextCursor::KeepAnchor);
    cursor.insertText(QString(QChar::LineSeparator), tag->format);
  }
}

// An answer is outside input (a scan's answer may read text off the user's photo), so it
// loads nothing: each Markdown picture becomes its alt text and its address as a link
// (inert in the view), and no address is ever fetched or read, neither from the network
// nor from the disk.
void replacePictures(QTextDocument &document) {
  struct Picture {
    int position;
    int length;
    QTextCharFormat format;
  };
  QList<Picture> pictures;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (const QTextFragment fragment = it.fragment(); fragment.isValid() && fragment.charFormat().isImageFormat())
        pictures.append({fragment.position(), fragment.length(), fragment.charFormat()});
  // Last first, so the positions of the earlier ones stay right.
  for (auto picture = pictures.crbegin(); picture != pictures.crend(); ++picture) {
    const QTextImageFormat image = picture->format.toImageFormat();
    const QString address = image.name();
    const QString alt = image.stringProperty(QTextFormat::ImageAltText).trimmed();
    QTextCharFormat text = picture->format;
    text.setObjectType(QTextFormat::NoObject);
    for (const int property : {int(QTextFormat::ImageName), int(QTextFormat::ImageWidth), int(QTextFormat::ImageHeight),
                               int(QTextFormat::ImageQuality), int(QTextFormat::ImageTitle),
                               int(QTextFormat::ImageAltText)})
      text.clearProperty(property);
    QTextCursor cursor(&document);
    cursor.setPosition(picture->position);
    cursor.setPosition(picture->position + picture->length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!alt.isEmpty())
      cursor.insertText(address.isEmpty() ? alt : alt + QStringLiteral(" ("), text);
    if (!address.isEmpty()) {
      QTextCharFormat link = text;
      link.setAnchor(true);
      link.setAnchorHref(address);
      // A data: address can be long; its start says what it is.
      cursor.insertText(address.size() > 80 ? address.left(77) + QStringLiteral("...") : address, link);
      if (!alt.isEmpty())
        cursor.insertText(QStringLiteral(")"), text);
    }
  }
}

} // namespace

QList<LongRun> longUnbrokenRuns(const QTextDocument &document) {
  QList<LongRun> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.length() <= longestUnbrokenRun)
      continue;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, block.text());
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end != -1; start = end, end = breaks.toNextBoundary())
      if (end - start > longestUnbrokenRun)
        runs.append({block, start, end});
  }
  return runs;
}

// In the answer view a word of 100,000 letters took 0.6 s to lay out and one of a few
// megabytes minutes, on the interface thread.
void breakLongRunsAnywhere(QTextDocument &document) {
  struct Piece {
    int position;
    int length;
    QTextCharFormat format;
    int runStart;
    int runEnd;
  };
  std::vector<Piece> pieces; // ascending
  for (const LongRun &found : longUnbrokenRuns(document)) {
    const QTextBlock &block = found.block;
    if (block.blockFormat().nonBreakableLines())
      continue;
    const QString text = block.text();
    const QStringView run = QStringView(text).mid(found.start, found.end - found.start);
    // A space between the letters of a cursive script would part them.
    if (std::any_of(run.begin(), run.end(), [](QChar c) {
          return c.joiningType() != QChar::Joining_None && c.joiningType() != QChar::Joining_Transparent;
        }))
      continue;
    const int runStart = block.position() + int(found.start);
    const int runEnd = block.position() + int(found.end);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(fragment.position(), runStart);
      const int to = std::min(fragment.position() + fragment.length(), runEnd);
      if (from < to)
        pieces.push_back({from, to - from, fragment.charFormat(), runStart, runEnd});
    }
  }
  if (pieces.empty())
    return;
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
    cursor.setPosition(piece->position);
    cursor.setPosition(piece->position + piece->length, QTextCursor::KeepAnchor);
    const QString text = cursor.selectedText();
    QString spaced;
    spaced.reserve(2 * text.size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; start = end, end = graphemes.toNextBoundary()) {
      spaced += QStringView(text).mid(start, end - start);
      // None in the run's first characters, more than a line holds: as before, a run that
      // does not fit after what precedes it on its line starts a line of its own. None
      // after its last, which is a place to break already.
      const int at = piece->position + int(end);
      if (at - piece->runStart >= longestUnbrokenRun && at < piece->runEnd)
        spaced += QChar(zeroWidthSpace);
    }
    cursor.insertText(spaced, piece->format);
  }
  cursor.endEditBlock();
}

void buildMarkdownDocument(QTextDocument &document, const QString &markdown, const MarkdownStyle &style,
                           MarkdownTables madeBy) {
  const Qt::LayoutDirection direction = style.rtl ? Qt::RightToLeft : Qt::LeftToRight;
  document.setUndoRedoEnabled(false);
  document.setDocumentMargin(0);
  // Indents are set in pixels: list items get exactly the room their marker needs.
  document.setIndentWidth(1);
  document.setDefaultFont(style.body);
  QTextOption option = document.defaultTextOption();
  option.setTextDirection(direction);
  document.setDefaultTextOption(option);
  // Raw HTML is shown as the text it is. Read as HTML, it could name pictures and style
  // sheets to load, and Qt's reader drops everything after a tag it does not see closed:
  // "a<br>b" came out as "a", and one "<img ...>" swallowed the rest of the answer.
  // Whatever the reader would still look up is empty.
  document.setResourceProvider([](const QUrl &) { return QVariant(QByteArray()); });
  const auto features =
      QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML);
  // Read in one edit: outside one, Qt's reader has each inserted run find its line, which
  // splits the whole paragraph so far into script runs again, run after run.
  const auto read = [&](const QString &text) {
    QTextCursor edit(&document);
    edit.beginEditBlock();
    document.setMarkdown(text, features);
    edit.endEditBlock();
  };
  bool tablesPut = false;
  if (madeBy == MarkdownTables::Built) {
    const markdown_tables::TakenOut taken = markdown_tables::takeTablesOut(markdown);
    if (!taken.tables.isEmpty()) {
      read(taken.markdown);
      tablesPut = markdown_tables::putTablesBack(document, taken.tables);
    }
  }
  if (!tablesPut)
    read(markdown);
  breakLinesAtBrTags(document);
  replacePictures(document);

  QTextCursor cursor(&document);
  cursor.beginEditBlock();

  // Lists: the marker gets its padding on the start side; the gap after it is Qt's own
  // (a space). Nested lists start where their parent's text starts.
  const QFontMetricsF metrics(style.body);
  QHash<int, qreal> textStartOfLevel; // list nesting level -> pixels from the start edge
  QList<QTextList *> lists;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (QTextList *list = block.textList(); list && !lists.contains(list))
      lists.append(list);
  }
  for (QTextList *list : std::as_const(lists)) {
    QTextListFormat format = list->format();
    const int level = std::max(1, format.indent());
    qreal marker = 0;
    switch (format.style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
      marker = metrics.lineSpacing() / 3;
      break;
    default:
      // The last item has the widest number.
      marker = list->count() > 0 ? metrics.horizontalAdvance(list->itemText(list->item(list->count() - 1))) : 0;
      break;
    }
    const qreal parentStart = textStartOfLevel.value(level - 1, 0);
    const qreal start = parentStart + style.bulletPadding + marker + metrics.horizontalAdvance(QLatin1Char(' '));
    textStartOfLevel.insert(level, std::max(start, textStartOfLevel.value(level, 0)));
    format.setIndent(int(std::ceil(start)));
    list->setFormat(format);
  }

  // Blocks and their characters: theme fonts and colours, the text's direction.
  QList<FormatChange> changes;
  QList<BlockRun> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    QTextBlockFormat format = block.blockFormat();
    const bool code = isCodeBlock(format);
    const int quote = quoteLevel(format);
    const int heading = format.headingLevel();
    const bool inTable = at.currentTable() != nullptr;
    const bool headerCell = inTable && at.currentTable()->cellAt(block.position()).row() == 0;

    // Code reads left to right whatever the answer's language.
    format.setLayoutDirection(code ? Qt::LeftToRight : direction);
    if (code) {
      format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
      // The view does not scroll sideways: long code lines wrap inside their box.
      format.setNonBreakableLines(false);
    }
    if (!block.textList() && format.indent() > 0)
      format.setIndent(int(std::ceil(textStartOfLevel.value(format.indent(), format.indent() * 24.0))));
    if (quote > 0) {
      format.setLeftMargin(0);
      format.setRightMargin(0);
      format.setIndent(format.indent() + 16 * (quote - 1));
    }
    at.setBlockFormat(format);

    const QFont base = heading >= 1 && heading <= 6 ? style.headings[heading - 1] : style.body;
    at.setBlockCharFormat(restyled(block.charFormat(), base, headerCell, code, style));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid())
        changes.append({fragment.position(), fragment.length(),
                        restyled(fragment.charFormat(), base, headerCell, code, style)});
    }

    if (!inTable && (code || quote > 0) && at.currentFrame() == document.rootFrame()) {
      const int end = block.position() + block.length() - 1;
      if (!runs.isEmpty() && runs.last().code == code && runs.last().end + 1 == block.position())
        runs.last().end = end;
      else
        runs.append({block.position(), end, code});
    }
  }
  for (const FormatChange &change : std::as_const(changes)) {
    cursor.setPosition(change.position);
    cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }

  // Tables: a ruled grid in the theme's line colour, with room in every cell. After the
  // characters: a cell's format is the character format at its start.
  QList<QTextTable *> tables;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (QTextTable *table = QTextCursor(block).currentTable(); table && !tables.contains(table))
      tables.append(table);
  }
  for (QTextTable *table : std::as_const(tables)) {
    QTextTableFormat format = table->format();
    format.setBorder(1);
    format.setBorderBrush(style.line);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(style.cellPadding);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setMargin(0);
    format.setLayoutDirection(direction);
    table->setFormat(format);
    if (style.rtl)
      mirrorColumns(table);
  }

  // Code and quotes go into boxes of their own, from the last so positions stay valid.
  QList<QTextFrame *> codeBoxes;
  for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
    QTextFrameFormat box;
    box.setPadding(run->code ? style.codePadding : 10);
    // No margins: Qt Quick paints a frame's background over them. The blocks around the
    // frame keep it apart instead.
    box.setMargin(0);
    box.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    box.setBackground(run->code ? style.codeBackground : style.quoteBackground);
    if (run->code) {
      box.setBorder(1);
      box.setBorderBrush(style.line);
      box.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    }
    box.setLayoutDirection(run->code ? Qt::LeftToRight : direction);
    cursor.setPosition(run->start);
    cursor.setPosition(run->end, QTextCursor::KeepAnchor);
    QTextFrame *frame = cursor.insertFrame(box);
    if (run->code)
      codeBoxes.append(frame);
  }

  // Spacing: blockSpacing between neighbours, nothing inside table cells and code boxes,
  // nothing before the first or after the last thing of a frame. QTextDocument keeps an
  // empty block on each side of a frame, and drops the bottom margin of a block that a
  // frame follows: so the spacing next to a frame is the height of that empty block, or
  // the frame's own top margin where there is none (the reader puts none before a table).
  // Margins of boxes would not do: Qt Quick paints a frame's background over them.
  const auto frameOf = [](const QTextBlock &block) { return QTextCursor(block).currentFrame(); };
  const auto isChildOf = [](QTextFrame *child, QTextFrame *frame) { return child && child != frame && child->parentFrame() == frame; };
  const auto isFiller = [&](const QTextBlock &block) {
    if (!block.text().isEmpty() || block.textList() || QTextCursor(block).currentTable())
      return false;
    QTextFrame *frame = frameOf(block);
    const QTextBlock next = block.next();
    const QTextBlock previous = block.previous();
    return (next.isValid() && isChildOf(frameOf(next), frame)) || (previous.isValid() && isChildOf(frameOf(previous), frame));
  };
  // Whether anything of `frame` (its blocks or its child frames) lies before `block`.
  const auto contentBefore = [&](QTextBlock block, QTextFrame *frame) {
    for (block = block.previous(); block.isValid(); block = block.previous()) {
      QTextFrame *at = frameOf(block);
      if (at != frame && !isChildOf(at, frame))
        return false;
      if (!isFiller(block))
        return true;
    }
    return false;
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    QTextBlockFormat format = block.blockFormat();
    QTextFrame *frame = frameOf(block);
    const bool filler = isFiller(block);
    const bool inCode = codeBoxes.contains(frame);
    const QTextBlock next = block.next();
    bool spaced = false;
    if (filler) {
      // The last empty block of a run between two things of this frame.
      spaced = next.isValid() && !isFiller(next) && (frameOf(next) == frame || isChildOf(frameOf(next), frame)) &&
               contentBefore(block, frame);
      // After a table Qt lays this block out beside the table's last row, so its height
      // counts for nothing there: the table's bottom margin keeps the distance instead.
      QTextTable *tableBefore = block.previous().isValid() ? QTextCursor(block.previous()).currentTable() : nullptr;
      while (tableBefore && tableBefore->parentFrame() != frame)
        tableBefore = qobject_cast<QTextTable *>(tableBefore->parentFrame());
      if (tableBefore) {
        QTextTableFormat tableFormat = tableBefore->format();
        tableFormat.setBottomMargin(spaced ? style.blockSpacing : 0);
        tableBefore->setFormat(tableFormat);
        spaced = false;
      }
      format.setLineHeight(spaced ? style.blockSpacing : 0, QTextBlockFormat::FixedHeight);
    } else {
      spaced = next.isValid() && frameOf(next) == frame && !isFiller(next) && !at.currentTable() && !inCode;
      if (next.isValid() && isChildOf(frameOf(next), frame)) {
        // A frame right after this block, without an empty block between.
        QTextFrame *following = frameOf(next);
        while (following->parentFrame() != frame)
          following = following->parentFrame();
        QTextFrameFormat followingFormat = following->frameFormat();
        followingFormat.setTopMargin(style.blockSpacing);
        following->setFrameFormat(followingFormat);
      }
    }
    format.setTopMargin(0);
    format.setBottomMargin(spaced && !filler ? style.blockSpacing : 0);
    if (inCode) {
      format.setLayoutDirection(Qt::LeftToRight);
      format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    } else {
      format.setLayoutDirection(direction);
    }
    at.setBlockFormat(format);
  }
  cursor.endEditBlock();
}

MarkdownDocument::MarkdownDocument(QObject *parent) : QObject(parent) {
  connect(sl.holder<Theme>(), &Theme::colorsChanged, this, &MarkdownDocument::onThemeChanged);
  connect(sl.holder<Theme>(), &Theme::modeChanged, this, &MarkdownDocument::onThemeChanged);
  connect(sl.holder<Localization>(), &Localization::languageChanged, this, &MarkdownDocument::updateDirection);
  m_rtl = getDirectionalityOf(m_markdown) == TextDirection::rtl;
}

void MarkdownDocument::setDocument(QQuickTextDocument *document) {
  if (m_document == document)
    return;
  m_document = document;
  Q_EMIT documentChanged();
  rebuild();
}

// A streamed answer grows at its end, about 20 times a second. Made anew as a whole each
// time, the document's cost would grow with the square of the answer's length; instead
// the parts that end before the last top-level block stay as they are, and only that
// block and what follows are built and laid out again.
void MarkdownDocument::setMarkdown(const QString &markdown) {
  if (m_markdown == markdown)
    return;
  const bool grew = !m_markdown.isEmpty() && markdown.startsWith(m_markdown);
  m_markdown = markdown;
  Q_EMIT markdownChanged();
  const bool rtl = getDirectionalityOf(m_markdown) == TextDirection::rtl;
  if (rtl != m_rtl) {
    m_rtl = rtl;
    Q_EMIT rtlChanged();
    rebuild();
  } else if (grew) {
    grow();
  } else {
    rebuild();
  }
}

namespace {

// Whether a new top-level block may begin at `line`, right after a blank line: a line of
// its own (complete) that no list, quote, table or indented code could continue. Parts cut
// there read the same on their own as together.
bool startsPart(QStringView line) {
  if (line.isEmpty() || line.front().isSpace() || line.front() == u'>' || line.front() == u'|')
    return false;
  static const QRegularExpression listItem(QStringLiteral("^([-*+]|\\d{1,9}[.)])(\\s|$)"));
  return !listItem.match(line).hasMatch();
}

bool isFence(QStringView line) {
  const QStringView trimmed = line.trimmed();
  return trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~");
}

// Where the last part of `text` begins, `from` or later: after a blank line outside code,
// at a line that startsPart, once that line is complete.
qsizetype lastPartStart(const QString &text, qsizetype from) {
  qsizetype last = from;
  bool inFence = false;
  bool afterBlank = false;
  qsizetype at = from;
  while (at < text.size()) {
    const qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
      break; // the last line is still being written
    const QStringView line = QStringView(text).mid(at, end - at);
    if (!inFence && afterBlank && at > from && startsPart(line))
      last = at;
    if (isFence(line))
      inFence = !inFence;
    afterBlank = line.trimmed().isEmpty();
    at = end + 1;
  }
  return last;
}

} // namespace

void MarkdownDocument::grow() {
  if (!m_attached || !m_document || !m_document->textDocument() || !m_hasScheme)
    return rebuild();
  QTextDocument *target = m_document->textDocument();
  const MarkdownStyle &style = m_style;
  // One edit for the whole step: the document lays itself out and the TextEdit refreshes
  // once, not after the removal and after each inserted part.
  QTextCursor cursor(target);
  cursor.beginEditBlock();
  cursor.setPosition(m_lastPartPosition);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // The parts that are now complete are built together, as the whole text would build
  // them; the last one on its own, for the next step to replace.
  const qsizetype lastFrom = lastPartStart(m_markdown, m_lastPartFrom);
  if (lastFrom > m_lastPartFrom)
    appendPart(m_markdown.mid(m_lastPartFrom, lastFrom - m_lastPartFrom), style);
  m_lastPartFrom = lastFrom;
  m_lastPartPosition = target->isEmpty() ? 0 : target->characterCount() - 1;
  appendPart(m_markdown.mid(lastFrom), style);
  cursor.endEditBlock();
  ++m_revision;
  Q_EMIT rebuilt();
}

void MarkdownDocument::appendPart(const QString &markdown, const MarkdownStyle &style) {
  QTextDocument *target = m_document->textDocument();
  QTextDocument scratch;
  buildMarkdownDocument(scratch, markdown, style);
  breakLongRunsAnywhere(scratch);
  QTextCursor cursor(target);
  cursor.movePosition(QTextCursor::End);
  if (!target->isEmpty()) {
    // An empty block as tall as the spacing between blocks keeps the parts apart.
    QTextBlockFormat gap;
    gap.setLineHeight(style.blockSpacing, QTextBlockFormat::FixedHeight);
    gap.setLayoutDirection(style.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    cursor.insertBlock(gap, QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  }
  cursor.insertFragment(QTextDocumentFragment(&scratch));
}

// Only a blank text follows the interface language; any other keeps its own direction.
void MarkdownDocument::updateDirection() {
  const bool rtl = getDirectionalityOf(m_markdown) == TextDirection::rtl;
  if (rtl == m_rtl)
    return;
  m_rtl = rtl;
  Q_EMIT rtlChanged();
  rebuild();
}

// The theme moves its colours over 200 ms; the document follows the end point once rather
// than every frame of the move.
void MarkdownDocument::onThemeChanged() {
  const ColorScheme &target = sl.holder<Theme>()->targetScheme();
  if (m_hasScheme && target.dark == m_scheme.dark && target.onSurface == m_scheme.onSurface &&
      target.outlineVariant == m_scheme.outlineVariant && target.surfaceContainerHighest == m_scheme.surfaceContainerHighest &&
      target.surfaceContainer == m_scheme.surfaceContainer && target.surfaceContainerHigh == m_scheme.surfaceContainerHigh)
    return;
  rebuild();
}

void MarkdownDocument::attach() {
  m_attached = true;
  rebuild();
}

void MarkdownDocument::rebuild() {
  if (!m_attached || !m_document || !m_document->textDocument())
    return;
  m_scheme = sl.holder<Theme>()->targetScheme();
  m_hasScheme = true;
  m_style = MarkdownStyle::fromTheme(m_scheme);
  m_style.rtl = m_rtl;
  const MarkdownStyle &style = m_style;
  // Built aside and handed over in one insertion: the TextEdit reacts to every change of
  // its document, and restyling makes thousands of them.
  QTextDocument scratch;
  buildMarkdownDocument(scratch, m_markdown, style);
  breakLongRunsAnywhere(scratch);
  QTextDocument *target = m_document->textDocument();
  target->setUndoRedoEnabled(false);
  target->setDocumentMargin(scratch.documentMargin());
  target->setIndentWidth(scratch.indentWidth());
  target->setDefaultFont(scratch.defaultFont());
  QTextOption option = target->defaultTextOption();
  option.setTextDirection(scratch.defaultTextOption().textDirection());
  target->setDefaultTextOption(option);
  target->clear();
  QTextCursor(target).insertFragment(QTextDocumentFragment(&scratch));
  m_lastPartFrom = 0;
  m_lastPartPosition = 0;
  ++m_revision;
  Q_EMIT rebuilt();
}

} // namespace pantrova
