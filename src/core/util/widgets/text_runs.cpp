/*
 * Hands the results of the text functions to QML as variants, strings and numbers. Each call works
 * only from its arguments, so QML has to give linkAddress the same paragraph it gave to paragraph,
 * or a link's index points at another run. Calls to a free function that shares a member's name
 * are written with pantrova::, because the member would hide it.
 */
#include "core/util/widgets/text_runs.h"

#include "core/util/widgets/parse_markdown_table.h"
#include "core/util/widgets/text_well_formatted.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace pantrova {

namespace {

// A kind added to the enum needs a case here, or its block reaches QML with an empty kind.
QString kindName(TextBlock::Kind kind) {
  switch (kind) {
  case TextBlock::Kind::paragraph: return QStringLiteral("paragraph");
  case TextBlock::Kind::dotItem: return QStringLiteral("dotItem");
  case TextBlock::Kind::numberedItem: return QStringLiteral("numberedItem");
  case TextBlock::Kind::code: return QStringLiteral("code");
  case TextBlock::Kind::table: return QStringLiteral("table");
  }
  return {};
}

} // namespace

qreal TextRuns::charHeight() const {
  QFont font = QGuiApplication::font();
  // Set in pixels, so the size configured for the application font has no effect on the result.
  font.setPixelSize(16);
  return QFontMetricsF(font).height();
}

bool TextRuns::isRtl(const QString &text) const { return firstCharIsRtl(text); }

bool TextRuns::firstCharIsArabic(const QString &text) const { return pantrova::firstCharIsArabic(text); }

QVariantList TextRuns::blocks(const QString &text) const {
  QVariantList items;
  for (const TextBlock &block : textBlocks(text)) {
    items.append(QVariantMap{
        {QStringLiteral("kind"), kindName(block.kind)},
        {QStringLiteral("text"), block.text},
        {QStringLiteral("rtl"), block.rtl},
        {QStringLiteral("number"), block.number},
        {QStringLiteral("code"), block.code},
        {QStringLiteral("languageName"), block.languageName},
        {QStringLiteral("blankLines"), block.blankLines},
    });
  }
  return items;
}

// Only asks whether the block patterns match somewhere; no blocks are built for the answer.
bool TextRuns::hasBlocks(const QString &text) const {
  return detail::patternMatcherCandidates(text, PatternSets::block()).size() > 0;
}

QString TextRuns::paragraph(const QString &paragraph, bool rtl, int pressedIndex, bool dark,
                            const QColor &secondary) const {
  return shownParagraph(paragraph, rtl, {dark, secondary, pressedIndex}).text;
}

// The index comes from a link's href and is checked against the runs, so one out of range gives an
// empty string instead of a bad access.
QString TextRuns::linkAddress(const QString &paragraph, int index) const {
  const QList<InlineRun> runs = pantrova::inlineRuns(paragraph);
  return index >= 0 && index < runs.size() && !runs[index].address.isEmpty() ? openableAddress(runs[index].address)
                                                                         : QString();
}

QVariantMap TextRuns::tableGrid(const QString &text) const {
  const TableGrid grid = pantrova::tableGrid(text);
  QVariantList rows;
  for (const TableGrid::Row &row : grid.rows)
    rows.append(QVariantMap{{QStringLiteral("cells"), row.cells}, {QStringLiteral("spanning"), row.spanning}});
  return {{QStringLiteral("columns"), grid.columns}, {QStringLiteral("rows"), rows}};
}

} // namespace pantrova
