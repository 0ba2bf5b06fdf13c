#include "core/util/widgets/markdown_tables.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <optional>

namespace pantrova::markdown_tables {

namespace {

// Paragraphs no answer writes: a private-use pair and a name.
const QString startMarker = QStringLiteral(u"\uE000\uE001pantrova-table-start");
const QString endMarker = QStringLiteral(u"\uE001\uE000pantrova-table-end");
// Each cell's paragraph starts with it, so that nothing in a cell can open a block (a "#",
// "- " or "1." at the start of a cell is text in a table). Before inline marks an opening
// bracket counts as a line start does (white space or punctuation both let "*", "_" and
// "~" open), and the reader's web addresses may follow it.
constexpr QChar cellLead = u'(';
// Qt's reader gives up on more columns than this; such a table stays with it.
constexpr int maxColumns = 64;

QStringView withoutCr(QStringView line) { return line.endsWith(u'\r') ? line.chopped(1) : line; }

bool isBlank(QStringView line) {
  return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; });
}

QStringView trimmedSpaces(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
    ++begin;
  while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
    --end;
  return text.mid(begin, end - begin);
}

// A code fence's character and length when `line` opens or closes one (up to three spaces
// in), or 0.
struct Fence {
  QChar character;
  qsizetype length = 0;
};

Fence fenceOf(QStringView line) {
  qsizetype at = 0;
  while (at < line.size() && at < 3 && line[at] == u' ')
    ++at;
  if (at >= line.size() || (line[at] != u'`' && line[at] != u'~'))
    return {};
  const QChar character = line[at];
  qsizetype end = at;
  while (end < line.size() && line[end] == character)
    ++end;
  if (end - at < 3 || (character == u'`' && line.mid(end).contains(u'`')))
    return {};
  return {character, end - at};
}

bool closesFence(QStringView line, const Fence &open) {
  const Fence fence = fenceOf(line);
  if (fence.character != open.character || fence.length < open.length)
    return false;
  const qsizetype start = line.indexOf(open.character);
  return isBlank(line.mid(start + fence.length));
}

// The cells of a table row as Qt's reader splits it, or nothing when this builder would
// not split it the same way: the row must start and end with a bar, no bar may be escaped
// and no code span may reach over a bar.
std::optional<QStringList> cellsOf(QStringView line) {
  line = withoutCr(line);
  const QStringView trimmed = trimmedSpaces(line);
  if (!line.startsWith(u'|') || trimmed.size() < 2 || !trimmed.endsWith(u'|'))
    return std::nullopt;
  const QStringList pieces = getCells(trimmed.toString());
  QStringList cells;
  for (qsizetype k = 0; k < pieces.size(); ++k) {
    const QString &piece = pieces[k];
    qsizetype slashes = 0;
    while (slashes < piece.size() && piece[piece.size() - 1 - slashes] == u'\\')
      ++slashes;
    if (slashes % 2 == 1)
      return std::nullopt;
    // A run of backticks opens a code span that closes at the next run of the same length.
    QList<qsizetype> runs;
    for (qsizetype at = 0; at < piece.size();) {
      if (piece[at] != u'`') {
        ++at;
        continue;
      }
      qsizetype end = at;
      while (end < piece.size() && piece[end] == u'`')
        ++end;
      runs.append(end - at);
      at = end;
    }
    for (qsizetype open = 0; open < runs.size(); ++open) {
      const auto close = std::find(runs.begin() + open + 1, runs.end(), runs[open]);
      if (close != runs.end()) {
        open = close - runs.begin();
        continue;
      }
      // Unclosed in its cell: text, unless a later cell closes it.
      const QString rest = pieces.mid(k + 1).join(u'|');
      if (rest.contains(QString(runs[open], u'`')))
        return std::nullopt;
    }
    cells.append(trimmedSpaces(piece).toString());
  }
  return cells;
}

} // namespace

TakenOut takeTablesOut(const QString &markdown) {
  TakenOut out;
  const QStringList lines = markdown.split(u'\n');
  QStringList kept;
  kept.reserve(lines.size());
  Fence fence; // the open code fence, if any
  for (qsizetype k = 0; k < lines.size();) {
    const QStringView line = withoutCr(lines[k]);
    if (fence.length > 0) {
      if (closesFence(line, fence))
        fence = {};
      kept.append(lines[k++]);
      continue;
    }
    if (const Fence opening = fenceOf(line); opening.length > 0) {
      fence = opening;
      kept.append(lines[k++]);
      continue;
    }
    // A table this builder makes: after an empty line (or first), header and delimiter
    // rows, body rows, then an empty line (or the end), every row starting with a bar.
    const bool afterBlank = k == 0 || isBlank(lines[k - 1]);
    const auto header = afterBlank && k + 1 < lines.size() ? cellsOf(line) : std::nullopt;
    const auto alignments =
        header ? delimiterRowAlignments(withoutCr(lines[k + 1]).toString()) : std::nullopt;
    if (!header || !alignments || !lines[k + 1].startsWith(u'|') || alignments->size() != header->size() ||
        header->size() > maxColumns) {
      kept.append(lines[k++]);
      continue;
    }
    const qsizetype columns = header->size();
    QList<QStringList> rows{*header};
    qsizetype end = k + 2;
    bool readable = true;
    for (; end < lines.size() && !isBlank(lines[end]); ++end) {
      const auto cells = cellsOf(lines[end]);
      if (!cells) {
        readable = false;
        break;
      }
      // Short rows are padded with empty cells, long ones cut at the header's width.
      QStringList row = cells->mid(0, columns);
      while (row.size() < columns)
        row.append(QString());
      rows.append(row);
    }
    if (!readable) {
      for (; k < end; ++k)
        kept.append(lines[k]);
      continue;
    }
    Table table;
    table.rows = int(rows.size());
    table.columns = int(columns);
    table.alignments = *alignments;
    table.filled.reserve(table.rows * table.columns);
    QString paragraphs = startMarker;
    for (const QStringList &row : std::as_const(rows)) {
      for (const QString &cell : row) {
        table.filled.append(!cell.isEmpty());
        if (!cell.isEmpty())
          paragraphs += QStringLiteral("\n\n") + cellLead + cell;
      }
    }
    paragraphs += QStringLiteral("\n\n") + endMarker;
    kept.append(paragraphs);
    out.tables.append(table);
    k = end;
  }
  out.markdown = out.tables.isEmpty() ? markdown : kept.join(u'\n');
  return out;
}

namespace {

struct Piece {
  QString text;
  QTextCharFormat format;
};

struct Found {
  int start;       // the start marker's position
  int end;         // where the end marker's text ends
  QList<QList<Piece>> cells; // the filled cells' text, in order
};

bool isPlainParagraph(const QTextBlock &block, const QTextFrame *root) {
  return !block.textList() && block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) == 0 &&
         QTextCursor(block).currentFrame() == root;
}

QTextBlockFormat plainBlockFormat() {
  QTextDocument empty;
  return empty.begin().blockFormat();
}

} // namespace

bool putTablesBack(QTextDocument &document, const QList<Table> &tables) {
  const QTextFrame *root = document.rootFrame();
  QList<Found> found;
  found.reserve(tables.size());
  QTextBlock block = document.begin();
  for (const Table &table : tables) {
    while (block.isValid() && block.text() != startMarker)
      block = block.next();
    if (!block.isValid() || !isPlainParagraph(block, root))
      return false;
    Found at{block.position(), 0, {}};
    block = block.next();
    for (const bool filled : table.filled) {
      if (!filled)
        continue;
      if (!block.isValid() || !block.text().startsWith(cellLead) || !isPlainParagraph(block, root))
        return false;
      QList<Piece> pieces;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
          continue;
        QString text = fragment.text();
        if (fragment.position() == block.position())
          text.remove(0, 1);
        if (!text.isEmpty())
          pieces.append({text, fragment.charFormat()});
      }
      at.cells.append(pieces);
      block = block.next();
    }
    if (!block.isValid() || block.text() != endMarker || !isPlainParagraph(block, root))
      return false;
    at.end = block.position() + block.length() - 1;
    found.append(at);
    block = block.next();
  }

  // The last first, so that the positions found for the earlier ones stay right.
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (qsizetype t = found.size() - 1; t >= 0; --t) {
    const Found &at = found[t];
    const Table &table = tables[t];
    // The table goes where the reader would have put it: at the end of the block before,
    // which keeps its own formats.
    QTextBlockFormat blockFormat = plainBlockFormat();
    QTextCharFormat blockCharFormat;
    int from = at.start;
    if (at.start > 0) {
      const QTextBlock before = document.findBlock(at.start - 1);
      blockFormat = before.blockFormat();
      blockCharFormat = before.charFormat();
      from = at.start - 1;
    }
    cursor.setPosition(from);
    cursor.setPosition(at.end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(blockFormat);
    cursor.setBlockCharFormat(blockCharFormat);
    QTextTable *grid = cursor.insertTable(table.rows, table.columns);
    if (table.columns > 1) {
      // What the reader's widening of its first one-cell table leaves in the format.
      QTextTableFormat format = grid->format();
      format.setColumnWidthConstraints({});
      grid->setFormat(format);
    }

    // Header cells are bold, as the reader makes them.
    for (int column = 0; column < table.columns; ++column) {
      QTextTableCell cell = grid->cellAt(0, column);
      QTextCharFormat format = cell.format();
      format.setFontWeight(QFont::Bold);
      cell.setFormat(format);
    }
    QList<int> cellStarts;
    cellStarts.reserve(table.rows * table.columns);
    for (int row = 0; row < table.rows; ++row)
      for (int column = 0; column < table.columns; ++column)
        cellStarts.append(grid->cellAt(row, column).firstPosition());
    // Filled from the last cell, so the starts of the earlier ones stay right.
    qsizetype filledIndex = at.cells.size();
    for (qsizetype cell = cellStarts.size() - 1; cell >= 0; --cell) {
      const int row = int(cell / table.columns);
      const int column = int(cell % table.columns);
      cursor.setPosition(cellStarts[cell]);
      if (row > 0) {
        QTextBlockFormat format = cursor.blockFormat();
        switch (table.alignments.value(column)) {
        case ColumnAlignment::Left:
        case ColumnAlignment::None:
          format.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
          break;
        case ColumnAlignment::Center:
          format.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
          break;
        case ColumnAlignment::Right:
          format.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
          break;
        }
        cursor.setBlockFormat(format);
      }
      if (!table.filled[cell])
        continue;
      for (const Piece &piece : std::as_const(at.cells[--filledIndex]))
        cursor.insertText(piece.text, piece.format);
    }

    // The reader joins two or more empty cells to the filled cell before them, in body rows.
    for (int row = 1; row < table.rows; ++row) {
      int mergeEnd = -1;
      int mergeBegin = -1;
      for (int column = table.columns - 1; column >= 0; --column) {
        if (table.filled[row * table.columns + column]) {
          if (mergeEnd >= 0 && mergeBegin >= 0)
            grid->mergeCells(row, mergeBegin - 1, 1, mergeEnd - mergeBegin + 2);
          mergeEnd = -1;
          mergeBegin = -1;
        } else if (mergeEnd < 0) {
          mergeEnd = column;
        } else {
          mergeBegin = column;
        }
      }
    }
  }
  cursor.endEditBlock();
  return true;
}

} // namespace pantrova::markdown_tables
