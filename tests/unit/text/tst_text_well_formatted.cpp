// What the formatted-text components make of an answer: blocks, inline runs, link
// addresses, code fences and table grids.

#include "core/util/widgets/parse_markdown_table.h"
#include "core/util/widgets/text_well_formatted.h"

#include "core/platform/platform.h"

#include <QTest>

using namespace pantrova;

namespace {

// Writes a block as one string for the rows to compare. The number and the language name stand in
// brackets because they are fields of their own, and an empty name shows as "code[]:".
QString describe(const TextBlock &block) {
  switch (block.kind) {
  case TextBlock::Kind::paragraph: return QStringLiteral("p:") + block.text;
  case TextBlock::Kind::dotItem: return QStringLiteral("dot:") + block.text;
  case TextBlock::Kind::numberedItem: return QStringLiteral("num[%1]:").arg(block.number) + block.text;
  case TextBlock::Kind::code: return QStringLiteral("code[%1]:").arg(block.languageName) + block.code;
  case TextBlock::Kind::table: return QStringLiteral("table:") + block.text;
  }
  // Reached only by a value outside the listed kinds. With no default label, compilers can warn
  // when a new kind is not handled above.
  return {};
}

} // namespace

class TestTextWellFormatted : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void blocks_data();
  void blocks();
  void blockDirections();
  void codeAndLanguageName_data();
  void codeAndLanguageName();
  void inlineRuns_data();
  void inlineRuns();
  void linksReachTheOpener_data();
  void linksReachTheOpener();
  void paragraphHtml();
  void tableRows_data();
  void tableRows();
  void tableGrid();
};

// These rows show what is taken off the runs: bullet prefixes, numbers and fences. Gaps become
// paragraphs, including empty ones and those made of a single line break.
void TestTextWellFormatted::blocks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("blocks");
  QTest::newRow("empty text: one empty paragraph") << "" << QStringList{"p:"};
  QTest::newRow("two dash lines: two items around a line-break paragraph")
      << "- a\n- b" << QStringList{"p:", "dot:a", "p:\n", "dot:b", "p:"};
  // The item's run is "\n*  b". The line break has to go before the prefix is measured, or part of
  // the prefix would be left in the text.
  QTest::newRow("absorbed empty line leaves the prefix whole")
      << "- a\n\n*  b" << QStringList{"p:", "dot:a", "p:\n", "dot:b", "p:"};
  QTest::newRow("numbered lines keep their number and full stop")
      << "1. one\n12. twelve" << QStringList{"p:", "num[1.]:one", "p:\n", "num[12.]:twelve", "p:"};
  QTest::newRow("code block between paragraphs")
      << "intro\n```json\n{}\n```\nend" << QStringList{"p:intro\n", "code[json]:{}", "p:\nend"};
  QTest::newRow("table") << "| a |\n|---|\n| 1 |\n" << QStringList{"p:", "table:| a |\n|---|\n| 1 |\n", "p:"};
}

void TestTextWellFormatted::blocks() {
  QFETCH(QString, text);
  QFETCH(QStringList, blocks);
  QStringList found;
  for (const TextBlock &block : textBlocks(text))
    found << describe(block);
  QCOMPARE(found, blocks);
}

void TestTextWellFormatted::blockDirections() {
  // An Arabic answer with an English item: each run reads in its own direction.
  const QList<TextBlock> blocks = textBlocks(u"\u0645\u0643\u0648\u0646\u0627\u062a\n- Tomato \u0637\u0645\u0627\u0637\u0645\n- \u0645\u0644\u062d"_qs);
  // Paragraph, item, line break, item and an empty paragraph at the end. Checking the number first
  // also keeps the indexes below within the list.
  QCOMPARE(blocks.size(), 5);
  QVERIFY(blocks[0].rtl);
  QCOMPARE(blocks[1].kind, TextBlock::Kind::dotItem);
  // The item starts with a Latin word, so the Arabic word after it does not change its direction.
  QVERIFY(!blocks[1].rtl);
  QVERIFY(blocks[3].rtl);
}

// The first line gives the name and the last line is dropped whole as the closing fence; what lies
// between is the code, indents included.
void TestTextWellFormatted::codeAndLanguageName_data() {
  QTest::addColumn<QString>("run");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("language");
  QTest::newRow("json fence, two lines") << "```json\nline 1\n  line 2\n```" << "line 1\n  line 2" << "json";
  QTest::newRow("closing fence at the end of a code line loses that line") << "```py\na\nb```" << "a" << "py";
  QTest::newRow("bare fence: empty name") << "```\nx\n```" << "x" << "";
  // Spaces around the name are trimmed. The lines between the fences are empty, "x" and empty,
  // which join to "\nx\n".
  QTest::newRow("blank lines inside stay") << "``` sh \n\nx\n\n```" << "\nx\n" << "sh";
  QTest::newRow("fences on one line: empty box, name between them") << "```json```" << "" << "json";
  QTest::newRow("six backticks: empty box, no name") << "``````" << "" << "";
}

void TestTextWellFormatted::codeAndLanguageName() {
  QFETCH(QString, run);
  QFETCH(QString, code);
  QFETCH(QString, language);
  const Pair<QString, QString> parts = _getCodeAndlanguageName(run);
  QCOMPARE(parts.first(), code);
  QCOMPARE(parts.second(), language);
}

void TestTextWellFormatted::inlineRuns_data() {
  QTest::addColumn<QString>("paragraph");
  QTest::addColumn<QStringList>("shown");     // "type:shown"
  QTest::addColumn<QStringList>("addresses"); // "index:address" of the links
  // Highlighted text gets a space on each side in place of its backticks, so what is shown differs
  // from the source text.
  QTest::newRow("bold loses its asterisks, highlight its backticks")
      << "**Salt** and `oil`" << QStringList{"normal:", "bold:Salt", "normal: and ", "highlighted: oil ", "normal:"}
      << QStringList{};
  QTest::newRow("www. addresses open with https://")
      << "at www.food.com" << QStringList{"normal:at ", "url:www.food.com", "normal:"}
      << QStringList{"1:https://www.food.com"};
  QTest::newRow("addresses with a scheme open unchanged")
      << "http://a.io/x" << QStringList{"normal:", "url:http://a.io/x", "normal:"} << QStringList{"1:http://a.io/x"};
  // The index counts normal runs too: bold is 1, the e-mail 3 and the telephone number 5. The
  // space before the digits is still in the address at this stage.
  QTest::newRow("e-mail and telephone, indexed over all runs")
      << "**x** a@b.io or 12345678"
      << QStringList{"normal:", "bold:x", "normal: ", "email:a@b.io", "normal: or", "phoneNumber: 12345678", "normal:"}
      << QStringList{"3:mailto:a@b.io", "5:tel: 12345678"};
}

void TestTextWellFormatted::inlineRuns() {
  QFETCH(QString, paragraph);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, addresses);
  QStringList foundShown;
  QStringList foundAddresses;
  // Qualified because the slot of the same name hides the free function.
  for (const InlineRun &run : pantrova::inlineRuns(paragraph)) {
    foundShown << stringTypeName(run.type) + QLatin1Char(':') + run.shown;
    // An empty address marks a run that is not a link. The index is kept with the address because
    // it is what a link in the HTML refers to.
    if (!run.address.isEmpty())
      foundAddresses << QString::number(run.index) + QLatin1Char(':') + run.address;
  }
  QCOMPARE(foundShown, shown);
  QCOMPARE(foundAddresses, addresses);
}

// Every link the inline set finds must get past the opener's strict URL check.
void TestTextWellFormatted::linksReachTheOpener_data() {
  QTest::addColumn<QString>("paragraph");
  QTest::addColumn<QString>("opened");
  // Spaces are removed from the number, while the plus sign and the hyphens stay.
  QTest::newRow("phone with spaces") << "call +1 555-123-4567" << "tel:+1555-123-4567";
  QTest::newRow("phone in groups") << "or 555 123 456" << "tel:555123456";
  // Each letter outside ASCII becomes its percent-encoded UTF-8 bytes; U+0643, for example, turns
  // into %D9%83.
  QTest::newRow("Arabic page name") << u"see https://ar.wikipedia.org/wiki/\u0643\u0634\u0631\u064a"_qs
                                    << "https://ar.wikipedia.org/wiki/%D9%83%D8%B4%D8%B1%D9%8A";
  QTest::newRow("www with a trailing comma") << "at www.food.com/a|b, ok" << "https://www.food.com/a%7Cb,";
  QTest::newRow("e-mail") << "to first.last@mail.co" << "mailto:first.last@mail.co";
}

void TestTextWellFormatted::linksReachTheOpener() {
  QFETCH(QString, paragraph);
  QFETCH(QString, opened);
  QString address;
  // Each row holds one link. Were none found, the address would stay empty and the comparison
  // below would fail.
  for (const InlineRun &run : pantrova::inlineRuns(paragraph))
    if (!run.address.isEmpty())
      address = openableAddress(run.address);
  QCOMPARE(address, opened);
  // Strict mode does not repair a malformed address as the tolerant mode would, so the address
  // must already be well formed when it arrives here.
  QVERIFY(Platform::isOpenableUrl(QUrl(address, QUrl::StrictMode)));
}

void TestTextWellFormatted::paragraphHtml() {
  // Gives four runs up to the e-mail: text 0, telephone 1, text 2 and e-mail 3. Hence the two href
  // values looked for below.
  const QString text = QStringLiteral("<b>&  x\r\ny 12345678 a@b.io");
  // The last value is the index of the pressed link, and -1 means that none is pressed.
  ParagraphStyle style{false, QColor(0x12, 0x34, 0x56), -1};
  const QString idle = pantrova::paragraphHtml(text, style);
  // Markup characters are escaped, the double space survives, and \r\n gives one line break
  // instead of two.
  QVERIFY2(idle.contains(QStringLiteral("&lt;b&gt;&amp;  x<br/>y")), qPrintable(idle));
  QVERIFY(!idle.contains(QStringLiteral("background-color")));
  QVERIFY(idle.contains(QStringLiteral("<a href=\"1\"")));
  QVERIFY(idle.contains(QStringLiteral("<a href=\"3\"")));

  style.pressedIndex = 3;
  const QString pressed = pantrova::paragraphHtml(text, style);
  QCOMPARE(pressed.count(QStringLiteral("background-color")), 1);
  const qsizetype mail = pressed.indexOf(QStringLiteral("<a href=\"3\""));
  // Takes the opening tag of the e-mail link alone, so a background placed on another element
  // cannot satisfy the check.
  const QString mailTag = pressed.mid(mail, pressed.indexOf(QLatin1Char('>'), mail) - mail);
  // The first two digits are the alpha value: the style's colour 12 34 56 at 80, about half
  // opaque.
  QVERIFY2(mailTag.contains(QStringLiteral("background-color:#80123456")), qPrintable(pressed));

  // Highlights get their background without any link being pressed. It depends on the style's
  // first value: translucent grey for false and opaque black for true.
  const QString light = pantrova::paragraphHtml(QStringLiteral("`c`"), {false, {}, -1});
  const QString dark = pantrova::paragraphHtml(QStringLiteral("`c`"), {true, {}, -1});
  QVERIFY2(light.contains(QStringLiteral("background-color:#4d9e9e9e")), qPrintable(light));
  QVERIFY2(dark.contains(QStringLiteral("background-color:#ff000000")), qPrintable(dark));
}

// The separator line makes no row, wherever it stands. Rows keep the text between their bars
// untouched, spaces included.
void TestTextWellFormatted::tableRows_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QStringList>("firstRowCells");
  QTest::newRow("header, separator, two body lines")
      << "| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n" << QStringList{"| a | b |", "| 1 | 2 |", "| 3 | 4 |"}
      << QStringList{" a ", " b "};
  QTest::newRow("blank line between body lines makes no row")
      << "|a|\n|---|\n|1|\n\n|2|\n" << QStringList{"|a|", "|1|", "|2|"} << QStringList{"a"};
  // Rows are split at \n, so each keeps its \r. The cells do not contain it, since it comes after
  // the last bar.
  QTest::newRow("CRLF: \\r-only lines are blank too")
      << "|a|\r\n\r\n|---|\r\n|1|\r\n" << QStringList{"|a|\r", "|1|\r"} << QStringList{"a"};
  // The separator is the fifth line here, so its position cannot be relied on. The first row is a
  // fence without bars and has no cells.
  QTest::newRow("swallowed code block: separator found by shape")
      << "\n```\ncode\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n"
      << QStringList{"```", "code", "```", "| a | b |", "| 1 | 2 |"} << QStringList{};
}

void TestTextWellFormatted::tableRows() {
  QFETCH(QString, table);
  QFETCH(QStringList, rows);
  QFETCH(QStringList, firstRowCells);
  QCOMPARE(getRows(table), rows);
  QCOMPARE(getCells(rows.first()), firstRowCells);
}

void TestTextWellFormatted::tableGrid() {
  // Short rows are padded, a long row widens the grid, a bar-less line spans it.
  const TableGrid grid = pantrova::tableGrid(QStringLiteral("\n```\n| a | b |\n|---|---|\n| 1 |\n| 1 | 2 | 3 |\n"));
  // The longest row sets the width, here the last one with three cells, although the header has
  // only two.
  QCOMPARE(grid.columns, 3);
  // The fence, the header and two body rows. The empty first line and the separator add none.
  QCOMPARE(grid.rows.size(), 4);
  QVERIFY(grid.rows[0].spanning);
  // A spanning row keeps its single cell and is not padded to three.
  QCOMPARE(grid.rows[0].cells, QStringList{"```"});
  // Padding goes on the right and uses empty strings, so the cells stay under their own headings.
  // The extra parentheses keep the commas from splitting the macro arguments.
  QCOMPARE(grid.rows[1].cells, (QStringList{" a ", " b ", ""}));
  QCOMPARE(grid.rows[2].cells, (QStringList{" 1 ", "", ""}));
  QCOMPARE(grid.rows[3].cells, (QStringList{" 1 ", " 2 ", " 3 "}));
}

// Uses the full application object, unlike a guiless main, because the code under test belongs to
// the interface.
QTEST_MAIN(TestTextWellFormatted)
#include "tst_text_well_formatted.moc"
