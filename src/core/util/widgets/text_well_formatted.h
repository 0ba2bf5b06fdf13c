#pragma once

// What the formatted-text components show, worked out without QML so it can be tested and
// so the QML side only lays things out.

#include "core/util/classes/pair_class.h"
#include "core/util/functions/string_manipulations_and_search.h"

#include <QColor>
#include <QList>
#include <QString>

namespace pantrova {

// One component of the block layout.
struct TextBlock {
  enum class Kind { paragraph, dotItem, numberedItem, code, table };
  Kind kind = Kind::paragraph;
  // Paragraph and item text (marks stripped), or the whole table run.
  QString text;
  // The run's own direction (paragraphs, items, tables).
  bool rtl = false;
  // "12." for a numbered item.
  QString number;
  // Code text without fences, and the word after the opening fence.
  QString code;
  QString languageName;
  // For a paragraph of white space only (most gaps are a bare line break): the lines it
  // takes, so it can be shown as empty space of that height. 0 for any other block.
  int blankLines = 0;
};

// The block layout's components for `text`, one per run of the block pattern set.
QList<TextBlock> textBlocks(const QString &text);

// The text of `pattern`'s match at position 0 of `text`; empty when there is none (callers
// only ask where the block pattern guarantees one).
QString firstMatch(const QString &text, const EcmaRegExp &pattern);

// Splits a code run into (code, language name). A run on one line (both fences on it) has
// no code lines; its language name is what stands between the fences, so an empty box
// shows and none of the text is lost.
Pair<QString, QString> _getCodeAndlanguageName(const QString &codeRun);

// One run of an inline paragraph as shown.
struct InlineRun {
  int index = 0;        // position among all runs of the paragraph
  StringTypes type = StringTypes::normal;
  QString shown;        // asterisks dropped, backticks as spaces
  QString address;      // what a link opens; empty for other runs
};

QList<InlineRun> inlineRuns(const QString &paragraph);

// The address a link run opens: web addresses get "https://" when they start with "www.",
// e-mail addresses "mailto:", telephone numbers "tel:".
QString linkAddress(StringTypes type, const QString &run);

// The address as a strict URL for the system opener: white space leaves telephone numbers
// ("tel: 555 123 456" is no valid URL), and what a web address may hold beyond ASCII
// (Arabic page names) is percent-encoded.
QString openableAddress(const QString &address);

struct ParagraphStyle {
  bool dark = false;
  // The theme's secondary colour; a pressed link shows it at half opacity behind its text.
  QColor secondary;
  int pressedIndex = -1;
};

// The paragraph as Qt rich text: spans for bold, highlighted and link runs, white space kept
// as typed. A link's href is its run index.
QString paragraphHtml(const QString &paragraph, const ParagraphStyle &style);

// What the paragraph component shows. A paragraph without marks (most gaps between blocks
// are a bare line break) stays plain text: Qt lays that out several times faster than rich
// text. Its base direction is pinned with a leading mark (U+200E or U+200F), as the rich
// form does with dir="...".
struct ShownParagraph {
  bool rich = false;
  bool hasLinks = false;
  QString text;
};
ShownParagraph shownParagraph(const QString &paragraph, bool rtl, const ParagraphStyle &style);

} // namespace pantrova
