#pragma once

// The Markdown answer view's document: GitHub-flavoured Markdown read by Qt's own reader,
// then restyled with the theme's fonts and colours and the text's own direction.

#include "core/theme/color_scheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTextBlock>
#include <QtQml/qqmlregistration.h>

#include <array>

class QTextDocument;

namespace pantrova {

struct MarkdownStyle {
  QFont body;
  QColor text;
  std::array<QFont, 6> headings; // h1 .. h6
  QFont code;
  QColor codeText;
  QColor codeBackground;
  QColor link;
  QColor line;            // table rules, code box outline
  QColor quoteBackground;
  qreal blockSpacing = 20;
  qreal bulletPadding = 5;
  qreal cellPadding = 8;
  qreal codePadding = 12;
  bool rtl = false;

  // The theme's styles for `scheme` (light or dark as the scheme says).
  static MarkdownStyle fromTheme(const ColorScheme &scheme);
};

// Who makes the answer's pipe tables: the builder itself, whole at once, or Qt's Markdown
// reader row by row (its time grows with the square of the rows; tests compare the two).
enum class MarkdownTables { Built, ReadByQt };

// Replaces the content of `document` with `markdown`, styled. Separate from the view so
// tests and the benchmark can run it on a bare QTextDocument.
void buildMarkdownDocument(QTextDocument &document, const QString &markdown, const MarkdownStyle &style,
                           MarkdownTables tables = MarkdownTables::Built);

// Qt looks for the end of a word before it breaks a word wider than the line, and looks
// again on every line of it, so a run of text with no place to break longer than this is
// given places to break beforehand: by the answer view (breakLongRunsAnywhere) and by the
// report, which knows its line width.
inline constexpr qsizetype longestUnbrokenRun = 512;
inline constexpr char16_t zeroWidthSpace = 0x200B;

// Each run of more than longestUnbrokenRun characters of `document` with no place to break,
// in document order: its block and where it begins and ends in the block's text.
struct LongRun {
  QTextBlock block;
  qsizetype start;
  qsizetype end;
};
QList<LongRun> longUnbrokenRuns(const QTextDocument &document);

// Puts a zero-width space after each character of every run longer than longestUnbrokenRun
// that has no place to break (its first longestUnbrokenRun characters excepted), except in
// cursive scripts, in the run's own formats. Qt then breaks such a run where it would have
// anyway (after the last character that fits the line) without searching the rest of it
// for every line, which made a long word's layout grow with the square of its length. The
// view's copy takes the spaces out.
void breakLongRunsAnywhere(QTextDocument &document);

// Drives the TextEdit inside CustomizedMarkdown.qml: feeds its document and keeps it in step
// with the theme and, for a blank text, the interface language.
class MarkdownDocument : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
  Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
  Q_PROPERTY(bool rtl READ rtl NOTIFY rtlChanged)
  // How many times the document was rebuilt; tests use it to tell a rebuild from none.
  Q_PROPERTY(int revision READ revision NOTIFY rebuilt)

public:
  explicit MarkdownDocument(QObject *parent = nullptr);

  // Starts filling the document. Called once the TextEdit is complete: completing itself,
  // it replaces its document's content with its own (empty) text.
  Q_INVOKABLE void attach();

  QQuickTextDocument *document() const { return m_document; }
  void setDocument(QQuickTextDocument *document);
  QString markdown() const { return m_markdown; }
  void setMarkdown(const QString &markdown);
  bool rtl() const { return m_rtl; }
  int revision() const { return m_revision; }

Q_SIGNALS:
  void documentChanged();
  void markdownChanged();
  void rtlChanged();
  void rebuilt();

private:
  void updateDirection();
  void onThemeChanged();
  void rebuild();
  // The text grew at its end: only its last part is made anew (see setMarkdown).
  void grow();
  // Appends `markdown` built on its own to the document, after a gap of one block spacing
  // when the document holds anything.
  void appendPart(const QString &markdown, const MarkdownStyle &style);

  QPointer<QQuickTextDocument> m_document;
  // Where the last part of the text begins, in the text and in the document: what a
  // growing text changes lies from there on.
  qsizetype m_lastPartFrom = 0;
  int m_lastPartPosition = 0;
  QString m_markdown;
  bool m_rtl = false;
  int m_revision = 0;
  bool m_attached = false;
  ColorScheme m_scheme;
  bool m_hasScheme = false;
  // The styles of the last rebuild, for the parts a growing text adds.
  MarkdownStyle m_style;
};

} // namespace pantrova
