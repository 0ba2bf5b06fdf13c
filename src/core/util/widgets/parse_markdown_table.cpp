/*
 * Splits the text of a pipe table into row lines, then into cells, and evens these out into a
 * grid. tableGrid takes its lines from getRows, which has already removed the separator, and
 * passes each through getCells; delimiterRowAlignments uses getCells too but works on one line by
 * itself. Nothing is kept between calls.
 */
#include "core/util/widgets/parse_markdown_table.h"

#include "core/util/functions/string_manipulations_and_search.h"

#include <algorithm>

namespace pantrova {

namespace {

// Two characters at least, since a lone "|" would otherwise count as both the opening and the
// closing bar.
bool isBarLine(const QString &line) {
  const QStringView trimmed = ecmaTrimmed(line);
  return trimmed.size() >= 2 && trimmed.startsWith(u'|') && trimmed.endsWith(u'|');
}

bool isSeparatorLine(const QString &line) {
  // The separator of the block pattern set's table, on one line.
  static const EcmaRegExp separator(uR"(^\s*\|(?::?-+:?\s*\|)+\s*$)");
  return separator.matchAt(line, 0).has_value();
}

} // namespace

QStringList getRows(const QString &text) {
  QStringList rows;
  // CRLF tables leave "\r" on every line; such a line is as empty as "".
  for (const QString &line : text.split(QLatin1Char('\n')))
    if (!ecmaTrimmed(line).isEmpty())
      rows.append(line);
  qsizetype separator = -1;
  for (qsizetype k = 1; k < rows.size() && separator < 0; ++k)
    if (isSeparatorLine(rows[k]) && isBarLine(rows[k - 1]))
      separator = k;
  // With no line of the separator's shape, the second line is dropped in its place; a single line
  // is kept.
  if (separator < 0 && rows.size() > 1)
    separator = 1;
  if (separator >= 0)
    rows.removeAt(separator);
  return rows;
}

QStringList getCells(const QString &row) {
  QStringList pieces = row.split(QLatin1Char('|'));
  // "|a|b|" splits into "", "a", "b", "" and yields a and b; fewer than three pieces means fewer
  // than two bars.
  if (pieces.size() < 3)
    return {};
  return pieces.mid(1, pieces.size() - 2);
}

TableGrid tableGrid(const QString &text) {
  TableGrid grid;
  for (const QString &line : getRows(text)) {
    TableGrid::Row row;
    row.cells = getCells(line);
    if (row.cells.isEmpty()) {
      row.cells = {line};
      row.spanning = true;
    } else {
      grid.columns = std::max(grid.columns, int(row.cells.size()));
    }
    grid.rows.append(row);
  }
  // Padding waits for a second pass because the widest row is known only once all lines are read.
  for (TableGrid::Row &row : grid.rows)
    if (!row.spanning)
      while (row.cells.size() < grid.columns)
        row.cells.append(QString());
  return grid;
}

std::optional<QList<ColumnAlignment>> delimiterRowAlignments(const QString &row) {
  const QStringList cells = getCells(row);
  if (cells.isEmpty() || !ecmaTrimmed(row.section(QLatin1Char('|'), -1)).isEmpty())
    return std::nullopt;
  QList<ColumnAlignment> alignments;
  for (const QString &cell : cells) {
    QStringView dashes = QStringView(cell).trimmed();
    const bool left = dashes.startsWith(u':');
    // A lone ":" counts as the left colon only and leaves no dashes, so it is refused; ":-:"
    // leaves "-" and is centred.
    const bool right = dashes.size() > 1 && dashes.endsWith(u':');
    dashes = dashes.mid(left ? 1 : 0, dashes.size() - (left ? 1 : 0) - (right ? 1 : 0));
    if (dashes.isEmpty() || std::any_of(dashes.begin(), dashes.end(), [](QChar c) { return c != u'-'; }))
      return std::nullopt;
    alignments.append(left && right ? ColumnAlignment::Center
                      : left        ? ColumnAlignment::Left
                      : right       ? ColumnAlignment::Right
                                    : ColumnAlignment::None);
  }
  return alignments;
}

} // namespace pantrova
