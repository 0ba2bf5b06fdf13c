#pragma once

// How a table run becomes a grid.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pantrova {

// The row lines of a table run: blank lines dropped, then the separator line. The separator
// is found by its shape (the first "|---|" line that follows a bar line), not by being the
// second line, because a table run may have swallowed lines before its header (an empty
// line, a code block, then a table); in a plain table both rules pick the same line.
QStringList getRows(const QString &text);

// The cell texts of a row line: the pieces between its bars, spaces kept.
QStringList getCells(const QString &row);

// The grid as shown. Every row has `columns` cells: short rows are padded with empty
// cells and the longest row sets the column count, so no text is dropped. A line with fewer
// than two bars has no cells; it is shown across the whole width as one cell holding
// the line, so swallowed text stays readable.
struct TableGrid {
  struct Row {
    QStringList cells;
    bool spanning = false;
  };
  int columns = 1;
  QList<Row> rows;
};

TableGrid tableGrid(const QString &text);

// How a column of a GitHub-flavoured Markdown table is aligned, as its delimiter cell says:
// ":--" start, ":-:" centre, "--:" end, "---" none named.
enum class ColumnAlignment { None, Left, Center, Right };

// The alignments a delimiter row ("|:--|:-:|--:|") gives its columns, one a cell, or nothing
// when the line is no delimiter row (every cell dashes, colons only at its ends, spaces
// around).
std::optional<QList<ColumnAlignment>> delimiterRowAlignments(const QString &row);

} // namespace pantrova
