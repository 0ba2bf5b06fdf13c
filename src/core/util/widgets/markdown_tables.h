#pragma once

// Pipe tables of an answer, made into QTextTables by the document builder instead of by
// Qt's Markdown reader. The reader adds a table's rows one at a time and recounts all of
// the table's cells after each, so its time grows with the square of the rows (a table of
// 5,000 rows took tens of seconds); a table made whole at once costs in step with its size.

#include "core/util/widgets/parse_markdown_table.h"

#include <QList>
#include <QString>

class QTextDocument;

namespace pantrova::markdown_tables {

struct Table {
  int rows = 0; // the header row included
  int columns = 0;
  QList<ColumnAlignment> alignments; // one a column
  QList<bool> filled;                // one a cell, row by row: whether the cell has text
};

struct TakenOut {
  QString markdown;
  QList<Table> tables;
};

// The answer with each table this builder can make replaced by its cells' text, one
// paragraph a cell between two marker paragraphs, so that Qt's reader renders the cells'
// inline Markdown (emphasis, code, links, also to references made elsewhere) just as it
// renders the rest. A table in a shape the builder is not sure to read as Qt does (an
// escaped bar, a code span across bars, a row without its outer bars, text straight after
// it, ...) stays in the Markdown for Qt.
TakenOut takeTablesOut(const QString &markdown);

// Makes the marked paragraphs of `document`, as Qt's reader left them from
// takeTablesOut()'s markdown, into the tables. Returns false, having changed nothing, when
// the document does not hold them as expected: the caller then reads the answer whole.
bool putTablesBack(QTextDocument &document, const QList<Table> &tables);

} // namespace pantrova::markdown_tables
