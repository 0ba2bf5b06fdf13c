// The Markdown answer view's document: what Qt's reader makes of an answer, restyled: the
// constructs survive, tables and code look like tables and code, blocks sit 20 px apart
// and the whole answer takes the direction it is given.
#include "core/theme/color_scheme.h"
#include "core/util/widgets/customized_markdown.h"
#include "core/util/widgets/markdown_tables.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

using namespace pantrova;

namespace {

constexpr auto kAnswer = R"(# Koshari

A **hearty** dish with *lentils*, ~~meat~~ and `cumin`. See https://example.com/koshari.

| Ingredient | Amount |
|---|---|
| Rice | 1 cup |
| Lentils | 1/2 cup |

- Rinse the rice
- Fry the onions

1. Boil
2. Simmer

> Serve hot.

```python
print("koshari")
print("done", "with a line long enough to need wrapping in a narrow view")
```

Enjoy.
)";

MarkdownStyle styleFor(bool dark, bool rtl = false) {
  MarkdownStyle style = MarkdownStyle::fromTheme(ColorScheme::fromSeed(QColor::fromRgba(0xFF5FBE1E), dark));
  style.rtl = rtl;
  return style;
}

QTextBlock blockStartingWith(const QTextDocument &document, const QString &prefix) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    if (block.text().startsWith(prefix))
      return block;
  return {};
}

QTextCharFormat formatAt(const QTextDocument &document, const QString &word) {
  const QTextCursor found = document.find(word);
  QTextCursor at(const_cast<QTextDocument *>(&document));
  at.setPosition(found.selectionStart() + 1);
  return at.charFormat();
}

// The painted extent of a block or of the frame around it.
QRectF boxOf(const QTextDocument &document, const QTextBlock &block) {
  QAbstractTextDocumentLayout *layout = document.documentLayout();
  const QTextCursor at(block);
  if (QTextTable *table = at.currentTable()) {
    // The grid's outer line: cell text, then the cell padding and the 1 px rule.
    const qreal inset = table->format().cellPadding() + table->format().border();
    const QRectF top = layout->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block());
    const QRectF bottom = layout->blockBoundingRect(table->cellAt(table->rows() - 1, 0).lastCursorPosition().block());
    return QRectF(QPointF(0, top.top() - inset), QPointF(600, bottom.bottom() + inset));
  }
  QTextFrame *frame = at.currentFrame();
  if (frame == document.rootFrame())
    return layout->blockBoundingRect(block);
  return layout->frameBoundingRect(frame);
}

QString describe(const QTextFormat &format) {
  QStringList properties;
  const QMap<int, QVariant> all = format.properties();
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    // Object indices number the frames in the order they were made, not what they hold.
    if (it.key() == QTextFormat::ObjectIndex)
      continue;
    QString value;
    QDebug(&value).nospace() << it.value();
    properties << QStringLiteral("%1=%2").arg(it.key(), 0, 16).arg(value);
  }
  return properties.join(u' ');
}

// Everything a document's look depends on: its blocks in order with their frame (a
// table's cell by row, column and spans), block and character formats, and each table's
// and frame's own format.
QStringList structureOf(const QTextDocument &document) {
  QStringList lines;
  QList<QTextFrame *> frames;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextCursor at(block);
    QTextFrame *frame = at.currentFrame();
    QString where = QStringLiteral("root");
    if (frame != document.rootFrame()) {
      if (!frames.contains(frame)) {
        frames.append(frame);
        lines << QStringLiteral("frame %1: %2").arg(frames.indexOf(frame)).arg(describe(frame->frameFormat()));
        if (auto *table = qobject_cast<QTextTable *>(frame))
          lines << QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns());
      }
      where = QStringLiteral("frame %1").arg(frames.indexOf(frame));
      if (QTextTable *table = at.currentTable()) {
        const QTextTableCell cell = table->cellAt(block.position());
        where += QStringLiteral(" cell %1,%2 span %3x%4 [%5]")
                     .arg(cell.row())
                     .arg(cell.column())
                     .arg(cell.rowSpan())
                     .arg(cell.columnSpan())
                     .arg(describe(cell.format()));
      }
    }
    lines << QStringLiteral("block in %1: %2 | %3 | %4")
                 .arg(where, block.text(), describe(block.blockFormat()), describe(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (const QTextFragment fragment = it.fragment(); fragment.isValid())
        lines << QStringLiteral("  \"%1\" %2").arg(fragment.text(), describe(fragment.charFormat()));
  }
  return lines;
}

QImage pictureOf(QTextDocument &document) {
  document.setTextWidth(520);
  QImage image(document.size().toSize(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  document.drawContents(&painter);
  return image;
}

} // namespace

class TestCustomizedMarkdown : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void constructsSurviveRestyling() {
    QTextDocument document;
    const MarkdownStyle style = styleFor(false);
    buildMarkdownDocument(document, QString::fromUtf8(kAnswer), style);

    QCOMPARE(blockStartingWith(document, QStringLiteral("Koshari")).blockFormat().headingLevel(), 1);
    QCOMPARE(formatAt(document, QStringLiteral("Koshari")).font().pixelSize(), style.headings[0].pixelSize());
    QVERIFY(formatAt(document, QStringLiteral("hearty")).font().bold());
    QVERIFY(formatAt(document, QStringLiteral("lentils")).font().italic());
    QVERIFY(formatAt(document, QStringLiteral("meat")).font().strikeOut());
    QCOMPARE(formatAt(document, QStringLiteral("dish")).foreground().color(), style.text);

    const QTextCharFormat link = formatAt(document, QStringLiteral("example.com"));
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), QStringLiteral("https://example.com/koshari"));
    QCOMPARE(link.foreground().color(), style.link);

    const QTextCharFormat inlineCode = formatAt(document, QStringLiteral("cumin"));
    QVERIFY(inlineCode.fontFixedPitch());
    QCOMPARE(inlineCode.background().color(), style.codeBackground);

    const QTextBlock rinse = blockStartingWith(document, QStringLiteral("Rinse"));
    QVERIFY(rinse.textList());
    QCOMPARE(rinse.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(blockStartingWith(document, QStringLiteral("Simmer")).textList()->format().style(),
             QTextListFormat::ListDecimal);
  }

  void tablesAndCodeAreBoxed_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void tablesAndCodeAreBoxed() {
    QFETCH(bool, dark);
    QTextDocument document;
    const MarkdownStyle style = styleFor(dark);
    buildMarkdownDocument(document, QString::fromUtf8(kAnswer), style);

    QTextTable *table = QTextCursor(blockStartingWith(document, QStringLiteral("Lentils"))).currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 2);
    const QTextTableFormat grid = table->format();
    QCOMPARE(grid.border(), 1.0);
    QCOMPARE(grid.borderBrush().color(), style.line);
    QVERIFY(grid.borderCollapse());
    QCOMPARE(grid.cellPadding(), style.cellPadding);
    QVERIFY(formatAt(document, QStringLiteral("Amount")).font().bold());
    QVERIFY(!formatAt(document, QStringLiteral("Rice")).font().bold());

    // Both code lines share one box, in the code font.
    const QTextBlock first = blockStartingWith(document, QStringLiteral("print(\"koshari"));
    const QTextBlock second = blockStartingWith(document, QStringLiteral("print(\"done"));
    QTextFrame *box = QTextCursor(first).currentFrame();
    QVERIFY(box != document.rootFrame());
    QCOMPARE(QTextCursor(second).currentFrame(), box);
    QVERIFY(!QTextCursor(blockStartingWith(document, QStringLiteral("Enjoy"))).currentFrame()->parentFrame());
    QCOMPARE(box->frameFormat().background().color(), style.codeBackground);
    QCOMPARE(box->frameFormat().borderBrush().color(), style.line);
    QVERIFY(formatAt(document, QStringLiteral("koshari\")")).fontFixedPitch());
    QCOMPARE(formatAt(document, QStringLiteral("koshari\")")).foreground().color(), style.codeText);

    // The view does not scroll sideways: a long code line wraps inside its box.
    document.setTextWidth(300);
    QVERIFY(document.documentLayout()->frameBoundingRect(box).right() <= 300);

    // The quote is boxed too, in its own colour.
    QTextFrame *quote = QTextCursor(blockStartingWith(document, QStringLiteral("Serve"))).currentFrame();
    QVERIFY(quote != document.rootFrame());
    QCOMPARE(quote->frameFormat().background().color(), style.quoteBackground);
  }

  // 20 px between neighbouring blocks, whatever they are; code lines stay together.
  void blocksAreTwentyApart() {
    QTextDocument document;
    buildMarkdownDocument(document, QString::fromUtf8(kAnswer), styleFor(false));
    document.setTextWidth(600);

    const QList<QPair<QString, QString>> neighbours = {
        {QStringLiteral("Koshari"), QStringLiteral("A ")},
        {QStringLiteral("A "), QStringLiteral("Ingredient")},
        {QStringLiteral("Lentils"), QStringLiteral("Rinse")},
        {QStringLiteral("Rinse"), QStringLiteral("Fry")},
        {QStringLiteral("Fry"), QStringLiteral("Boil")},
        {QStringLiteral("Simmer"), QStringLiteral("Serve")},
        {QStringLiteral("Serve"), QStringLiteral("print(\"koshari")},
        {QStringLiteral("print(\"done"), QStringLiteral("Enjoy")},
    };
    for (const auto &[upper, lower] : neighbours) {
      const QRectF above = boxOf(document, blockStartingWith(document, upper));
      const QRectF below = boxOf(document, blockStartingWith(document, lower));
      // Within a pixel and a half: Qt draws a collapsed 1 px rule across the cell edge.
      QVERIFY2(qAbs(below.top() - above.bottom() - 20) <= 1.5,
               qPrintable(QStringLiteral("%1 -> %2: %3").arg(upper, lower).arg(below.top() - above.bottom())));
    }
    const QRectF line1 = document.documentLayout()->blockBoundingRect(blockStartingWith(document, QStringLiteral("print(\"koshari")));
    const QRectF line2 = document.documentLayout()->blockBoundingRect(blockStartingWith(document, QStringLiteral("print(\"done")));
    QCOMPARE(line2.top(), line1.bottom());
  }

  void directionIsTheOneGiven_data() {
    QTest::addColumn<bool>("rtl");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
  }

  void directionIsTheOneGiven() {
    QFETCH(bool, rtl);
    const Qt::LayoutDirection expected = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    QTextDocument document;
    buildMarkdownDocument(document, QString::fromUtf8(kAnswer), styleFor(false, rtl));
    QTextFrame *codeBox = QTextCursor(blockStartingWith(document, QStringLiteral("print"))).currentFrame();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      const bool code = QTextCursor(block).currentFrame() == codeBox;
      QCOMPARE(block.blockFormat().layoutDirection(), code ? Qt::LeftToRight : expected);
    }
    QTextTable *table = QTextCursor(blockStartingWith(document, QStringLiteral("Rice"))).currentTable();
    QCOMPARE(table->format().layoutDirection(), expected);

    // In a right-to-left answer the first column stands on the right.
    document.setTextWidth(600);
    const QRectF first = document.documentLayout()->blockBoundingRect(blockStartingWith(document, QStringLiteral("Rice")));
    const QRectF second = document.documentLayout()->blockBoundingRect(blockStartingWith(document, QStringLiteral("1 cup")));
    QCOMPARE(first.left() > second.left(), rtl);
  }

  // Tables the builder makes itself come out as Qt's reader made them: the same cells,
  // texts, spans, alignment, header and inline formats, and the same picture. `taken`:
  // how many tables the builder makes; the others (shapes it might read otherwise) stay
  // with Qt's reader.
  void tablesLookAsQtsReaderMadeThem_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<int>("taken");
    const QString basic = QStringLiteral("| Item | Amount |\n|---|---|\n| Rice | 1 cup |\n| Lentils | 2 |\n");
    QTest::newRow("alone") << basic << 1;
    QTest::newRow("between paragraphs") << QStringLiteral("# Title\n\nBefore.\n\n") + basic + QStringLiteral("\nAfter.\n") << 1;
    QTest::newRow("after a list, before code")
        << QStringLiteral("- one\n- two\n\n") + basic + QStringLiteral("\n```\ncode\n```\n") << 1;
    QTest::newRow("two tables") << basic + QStringLiteral("\nBetween.\n\n") + basic << 2;
    QTest::newRow("crlf") << QString(basic).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) << 1;
    QTest::newRow("alignment")
        << QStringLiteral("| L | C | R | N |\n| :--- | :-: | --: | --- |\n| a | b | c | d |\n| long text | x | 1.5 | y |\n") << 1;
    QTest::newRow("inline marks")
        << QStringLiteral("| **Bold** head | *it* |\n|---|---|\n| **b** and *i* | `code` |\n| [link](https://a.example) | "
                          "_under_ ~~gone~~ |\n| www.example.com | mail@example.com |\n| [ref][r] | a &amp; b \\* |\n\n"
                          "[r]: https://ref.example\n")
        << 1;
    QTest::newRow("cells that look like blocks")
        << QStringLiteral("| # not a heading | - not a list |\n|---|---|\n| 1. nor this | > nor a quote |\n| --- | ``` |\n") << 1;
    QTest::newRow("ragged rows")
        << QStringLiteral("| a | b | c |\n|---|---|---|\n| 1 |\n| 1 | 2 | 3 | 4 |\n| | 2 | |\n") << 1;
    QTest::newRow("empty cells joined") << QStringLiteral("| a | b | c | d |\n|---|---|---|---|\n| x | | | |\n| x | | | y |\n| | | x | |\n") << 1;
    QTest::newRow("arabic") << QStringLiteral("| المكون | الكمية |\n|---|---|\n| أرز | **كوب** |\n") << 1;
    QTest::newRow("inside a fence") << QStringLiteral("```\n") + basic + QStringLiteral("```\n") << 0;
    QTest::newRow("escaped bar") << QStringLiteral("| a | b |\n|---|---|\n| x \\| y | z |\n") << 0;
    QTest::newRow("code span over a bar") << QStringLiteral("| a | b |\n|---|---|\n| `x | y` | z |\n") << 0;
    QTest::newRow("text straight after") << basic + QStringLiteral("Straight after.\n") << 0;
    QTest::newRow("no outer bars") << QStringLiteral("a | b\n--|--\n1 | 2\n") << 0;
    QTest::newRow("not after an empty line") << QStringLiteral("Before.\n") + basic << 0;
  }

  void tablesLookAsQtsReaderMadeThem() {
    QFETCH(QString, markdown);
    QFETCH(int, taken);
    const markdown_tables::TakenOut out = markdown_tables::takeTablesOut(markdown);
    QCOMPARE(out.tables.size(), taken);
    if (taken > 0) {
      QTextDocument read;
      read.setMarkdown(out.markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                     QTextDocument::MarkdownNoHTML));
      QVERIFY(markdown_tables::putTablesBack(read, out.tables));
    }
    for (const bool rtl : {false, true}) {
      QTextDocument built;
      QTextDocument byQt;
      buildMarkdownDocument(built, markdown, styleFor(false, rtl));
      buildMarkdownDocument(byQt, markdown, styleFor(false, rtl), MarkdownTables::ReadByQt);
      const QStringList mine = structureOf(built);
      const QStringList theirs = structureOf(byQt);
      for (qsizetype line = 0; line < std::min(mine.size(), theirs.size()); ++line)
        QVERIFY2(mine[line] == theirs[line], qPrintable(QStringLiteral("\nbuilt: %1\nby Qt: %2").arg(mine[line], theirs[line])));
      QCOMPARE(mine.size(), theirs.size());
      QCOMPARE(pictureOf(built), pictureOf(byQt));
    }
  }

  // A long table is made whole: every row, its cells in order, the header bold.
  void longTableIsMade() {
    QString markdown = QStringLiteral("| Item | Calories |\n|---|--:|\n");
    for (int row = 0; row < 2000; ++row)
      markdown += QStringLiteral("| Item %1 | %2 |\n").arg(row).arg(100 + row);
    QTextDocument document;
    buildMarkdownDocument(document, markdown, styleFor(false));
    QCOMPARE(document.rootFrame()->childFrames().size(), 1);
    auto *table = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().first());
    QVERIFY(table);
    QCOMPARE(table->rows(), 2001);
    QCOMPARE(table->columns(), 2);
    const auto textOf = [&](int row, int column) {
      const QTextTableCell cell = table->cellAt(row, column);
      QTextCursor selection = cell.firstCursorPosition();
      selection.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      return selection.selectedText();
    };
    QCOMPARE(textOf(0, 1), QStringLiteral("Calories"));
    QVERIFY(formatAt(document, QStringLiteral("Calories")).font().bold());
    for (const int row : {1, 2, 1000, 2000}) {
      QCOMPARE(textOf(row, 0), QStringLiteral("Item %1").arg(row - 1));
      QCOMPARE(textOf(row, 1), QString::number(99 + row));
      QCOMPARE(table->cellAt(row, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
               Qt::AlignRight);
    }
    QVERIFY(!formatAt(document, QStringLiteral("Item 1999")).font().bold());
  }

  // A run too long for Qt to search for its end on every line gets a zero-width space after
  // each letter past its first longestUnbrokenRun: it still starts a line of its own, keeps
  // its letters and formats, and fills each line as Qt's own breaking did (give or take the
  // kerning the spaces part). Short runs, and letters that join (Arabic), stay as they are.
  void longRunsBreakWhereQtWould_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<bool>("spaced");
    const QString word = [] {
      QString letters;
      for (int n = 0; n < 2000; ++n)
        letters += QChar(u'a' + n % 26);
      return letters;
    }();
    QTest::newRow("a long word") << QStringLiteral("Code: ") + word + QStringLiteral(" and the end.") << true;
    QTest::newRow("a long word, half bold") << word.left(700) + QStringLiteral("**") + word.left(700) + QStringLiteral("**")
                                            << true;
    QTest::newRow("just short enough") << word.left(int(longestUnbrokenRun) - 1) + QStringLiteral(" end") << false;
    QTest::newRow("joined Arabic letters") << QString(2000, QChar(0x0628)) << false;
  }
  void longRunsBreakWhereQtWould() {
    QFETCH(QString, markdown);
    QFETCH(bool, spaced);
    QTextDocument asRead;
    QTextDocument broken;
    buildMarkdownDocument(asRead, markdown, styleFor(false));
    buildMarkdownDocument(broken, markdown, styleFor(false));
    breakLongRunsAnywhere(broken);
    const QChar space(zeroWidthSpace);
    QCOMPARE(broken.toPlainText().contains(space), spaced);
    constexpr qreal width = 300;
    struct Line {
      QString text;
      qreal width;
    };
    const auto lines = [&](QTextDocument &document) {
      document.setTextWidth(width);
      document.size(); // lays it out
      QList<Line> found;
      for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (int n = 0; n < block.layout()->lineCount(); ++n) {
          const QTextLine line = block.layout()->lineAt(n);
          found.append({block.text().mid(line.textStart(), line.textLength()).remove(space), line.naturalTextWidth()});
        }
      return found;
    };
    const QList<Line> ours = lines(broken);
    const QList<Line> qts = lines(asRead);
    const auto joined = [](const QList<Line> &all) {
      QString text;
      for (const Line &line : all)
        text += line.text;
      return text;
    };
    QCOMPARE(joined(ours), joined(qts));
    QCOMPARE(ours.first().text, qts.first().text);
    if (spaced) {
      // Every line of the run but its last is full: within two letters of the edge.
      const qreal letter = QFontMetricsF(broken.defaultFont()).horizontalAdvance(QLatin1Char('m'));
      for (qsizetype n = 1; n < ours.size() - 1; ++n) {
        QVERIFY2(ours[n].width <= width && ours[n].width > width - 2 * letter, qPrintable(QString::number(ours[n].width)));
      }
      QVERIFY(qAbs(ours.size() - qts.size()) <= qts.size() / 20 + 1);
    } else {
      QCOMPARE(ours.size(), qts.size());
    }
    const auto runs = [&](const QTextDocument &document) {
      QList<std::pair<QString, bool>> found; // text, bold
      for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
          const QString text = it.fragment().text().remove(space);
          const bool bold = it.fragment().charFormat().font().bold();
          if (!found.isEmpty() && found.last().second == bold)
            found.last().first += text;
          else
            found.append({text, bold});
        }
      return found;
    };
    QCOMPARE(runs(broken), runs(asRead));
  }

  // Restyling replaces the previous answer entirely.
  void rebuildingReplaces() {
    QTextDocument document;
    buildMarkdownDocument(document, QString::fromUtf8(kAnswer), styleFor(false));
    buildMarkdownDocument(document, QStringLiteral("Only this."), styleFor(true));
    QCOMPARE(document.toPlainText(), QStringLiteral("Only this."));
    QCOMPARE(document.rootFrame()->childFrames().size(), 0);
  }
};

QTEST_MAIN(TestCustomizedMarkdown)
#include "tst_customized_markdown.moc"
