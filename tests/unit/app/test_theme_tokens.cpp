// Colours and text sizes come from the theme: a QML file under src/ that writes a colour
// ("#rrggbb" or a colour's name) or a font size as a number draws past the theme, and past
// its dark variant. This check finds those and names them.

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The line without its `//` comment; a `//` inside a string ("https://...") stays.
QString withoutComment(const QString &line) {
  // A null quote means the scan is outside a string; otherwise it holds the character that opened
  // the string, so an apostrophe inside double quotes does not end it. The state starts afresh
  // with each line.
  QChar quote;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (!quote.isNull()) {
      // A backslash inside a string takes the next character with it, so an escaped quote does not
      // count as the closing one.
      if (c == u'\\')
        ++i;
      else if (c == quote)
        quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'/' && i + 1 < line.size() && line.at(i + 1) == u'/') {
      return line.left(i);
    }
  }
  return line;
}

bool isNamedColour(const QString &word) {
  // Built at the first call and kept, since the lookup runs for string after string.
  static const QStringList names = [] {
    QStringList list = QColor::colorNames();
    list.removeAll(QStringLiteral("transparent")); // no colour at all: nothing to theme
    return list;
  }();
  return names.contains(word, Qt::CaseInsensitive);
}

// What in one QML file's text bypasses the theme, as "line: text".
QStringList themeBypasses(const QString &qml) {
  // Group 1 holds the text of a double-quoted string, group 2 that of a single-quoted one.
  static const QRegularExpression stringLiteral(QStringLiteral("\"([^\"\\\\]*)\"|'([^'\\\\]*)'"));
  // Anchored at both ends, so the whole string must be a hash and 3, 4, 6 or 8 hex digits; "# "
  // does not match.
  static const QRegularExpression hexColour(QStringLiteral("^#([0-9a-fA-F]{3,4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
  // Tells whether the line gives a value to something named like a colour. The trailing word
  // characters let `colors:` match as well as `color:`, and `=` covers canvas code such as
  // `ctx.fillStyle = ...`.
  static const QRegularExpression colourBinding(
      QStringLiteral(R"((?i)(colou?r|fillstyle|strokestyle|foreground|background|accent)\w*\s*[:=])"));
  // A number standing as the size itself, or as a branch of a conditional; a factor
  // (`Theme.fontSize.body * 0.8`) or a compared count (`n < 10 ? ...`) is no size.
  static const QRegularExpression numericSize(
      QStringLiteral(R"((?:pixelSize|pointSize)\s*:\s*(?:[^,;}\n]*[?:(]\s*)?\d+(?:\.\d+)?\s*(?:$|[,;})]|:))"));
  // A colour made of written-out channels (`Qt.rgba(0, 0, 0, 0.4)`); one made from a
  // token's channels (`Qt.rgba(Theme.shadow.r, …)`) keeps the theme's colour.
  static const QRegularExpression literalChannels(QStringLiteral(R"(Qt\.(rgba|rgb|hsla|hsva|hsl|hsv)\(\s*[\d.])"));
  QStringList found;
  // Carried from one line to the next, as a block comment may span many of them.
  bool inBlockComment = false;
  const QStringList lines = qml.split(u'\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QString line = lines.at(n);
    if (inBlockComment) {
      const qsizetype end = line.indexOf(QStringLiteral("*/"));
      if (end < 0)
        continue;
      line = line.mid(end + 2);
      inBlockComment = false;
    }
    line = withoutComment(line);
    if (const qsizetype start = line.indexOf(QStringLiteral("/*")); start >= 0) {
      const qsizetype end = line.indexOf(QStringLiteral("*/"), start + 2);
      inBlockComment = end < 0;
      line = line.left(start) + (end < 0 ? QString() : line.mid(end + 2));
    }
    // These two look for unquoted numbers and need the whole line; the loop below looks only
    // inside strings and is skipped when one of these has already matched.
    bool bypasses = numericSize.match(line).hasMatch() || literalChannels.match(line).hasMatch();
    const bool bindsColour = colourBinding.match(line).hasMatch();
    for (auto it = stringLiteral.globalMatch(line); it.hasNext() && !bypasses;) {
      const auto match = it.next();
      // A group that took no part in the match is null, while an empty string in double quotes
      // gives an empty but non-null group 1. Hence the test for null rather than for empty.
      const QString text = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
      // A hex colour counts wherever it stands, a name only where the line binds a colour: `color:
      // "white"` is reported, `text: qsTr("Green")` is not.
      bypasses = hexColour.match(text).hasMatch() || (bindsColour && isNamedColour(text));
    }
    // One entry a line at most, counted from 1 and quoting the line as written, comments included.
    if (bypasses)
      found << QStringLiteral("%1: %2").arg(n + 1).arg(lines.at(n).trimmed());
  }
  return found;
}

} // namespace

// The table of snippets tries themeBypasses in both directions, so that an empty result from the
// walk through the source tree means something. The focus frame test walks the same tree with its
// own searches.
class TestThemeTokens : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void findsWhatBypassesTheTheme_data() {
    QTest::addColumn<QString>("qml");
    QTest::addColumn<bool>("bypasses");
    QTest::newRow("hex colour") << R"(color: "#E0E0E0")" << true;
    QTest::newRow("hex colour with alpha, in a gradient") << R"(GradientStop { position: 1; color: "#8A000000" })" << true;
    QTest::newRow("hex colour in a conditional") << "color: work.error ? '#f44336' : Theme.primary" << true;
    QTest::newRow("hex colour as a property's default") << R"(property color tint: "#fff")" << true;
    QTest::newRow("hex colour in a list") << R"(colors: ["#5fbe1e", Theme.primary])" << true;
    QTest::newRow("canvas fill style") << R"(ctx.fillStyle = "#E91E63")" << true;
    QTest::newRow("colour by name") << R"(color: "white")" << true;
    QTest::newRow("colour by name in a conditional") << R"(color: light ? "black" : Theme.onSurface)" << true;
    QTest::newRow("colour of written-out channels") << "color: Qt.rgba(0, 0, 0, Theme.dark ? 0.4 : 0.14)" << true;
    // Only the first argument decides, so the written-out alpha at the end is allowed.
    QTest::newRow("a token's channels, another alpha") << "color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, 0.1)" << false;
    QTest::newRow("transparent is no colour") << R"(color: "transparent")" << false;
    QTest::newRow("a token") << R"(color: Theme.pillTrack)" << false;
    QTest::newRow("a word that names a colour, bound to no colour") << R"(text: qsTr("Green"))" << false;
    QTest::newRow("a hash that is no colour") << R"(text: "# " + row.number)" << false;
    QTest::newRow("commented out") << R"(// color: "#E0E0E0")" << false;
    QTest::newRow("in a block comment") << "/* was color: \"#E0E0E0\"\n*/ x: 1" << false;
    QTest::newRow("after a link in a string") << R"(text: "https://example.org" // "#fff")" << false;
    QTest::newRow("numeric size") << "font.pixelSize: 16" << true;
    // The pattern may skip ahead to just behind a `?`, `:` or `(`, which reaches 14 and 12 but not
    // the 10 behind `<`.
    QTest::newRow("numeric size in a conditional") << "font.pixelSize: row.number < 10 ? 14 : 12" << true;
    QTest::newRow("numeric size in a font object") << "font: Qt.font({ pixelSize: 12, bold: true })" << true;
    QTest::newRow("point size") << "font.pointSize: 10.5" << true;
    QTest::newRow("size token") << "font.pixelSize: Theme.fontSize.body" << false;
    QTest::newRow("tokens in a conditional") << "font.pixelSize: row.number < 10 ? Theme.fontSize.body : Theme.fontSize.caption" << false;
    QTest::newRow("a role's size scaled") << "font.pixelSize: Theme.titleSmall.font.pixelSize * 0.8" << false;
    QTest::newRow("an icon's own size") << "font.pixelSize: size" << false;
  }

  void findsWhatBypassesTheTheme() {
    QFETCH(QString, qml);
    QFETCH(bool, bypasses);
    QCOMPARE(!themeBypasses(qml).isEmpty(), bypasses);
  }

  void noQmlFileUnderSrcBypassesTheTheme() {
    QStringList found;
    int files = 0;
    for (QDirIterator it(QStringLiteral(PANTROVA_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      QFile file(it.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      ++files;
      // The sizeof of a string literal counts its terminating NUL, which here makes up for the
      // slash: with "/a" it is 3, and "/a/src/x.qml" becomes "src/x.qml".
      const QString relative = file.fileName().mid(qsizetype(sizeof(PANTROVA_SOURCE_DIR)));
      for (const QString &where : themeBypasses(QString::fromUtf8(file.readAll())))
        found << relative + QLatin1Char(':') + where;
    }
    // A wrong directory would yield no files, and so no findings, and pass unnoticed.
    QVERIFY(files > 0);
    // Checked after the walk, so one run names every place found.
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("colours or text sizes outside the theme "
                                                        "(name a token of Theme instead):\n") +
                                         found.join(u'\n')));
  }

  // Where the keyboard is shows one way everywhere: only FocusFrame draws in the frame's
  // colour, its line as wide as the theme says, and a card (which frames itself) adds no
  // frame of its own.
  void theFocusFrameIsDrawnInOnePlace() {
    // With the multiline option `^` matches at each line's start, so only an unindented
    // CustomCard, the file's root, counts.
    static const QRegularExpression cardRoot(QStringLiteral(R"(^CustomCard\s*\{)"), QRegularExpression::MultilineOption);
    // The token must end the line: `Theme.focusFrameWidth * 2` does not match.
    static const QRegularExpression tokenWidth(QStringLiteral(R"(border\.width\s*:\s*Theme\.focusFrameWidth\s*$)"),
                                               QRegularExpression::MultilineOption);
    QStringList found;
    bool frameSeen = false;
    for (QDirIterator it(QStringLiteral(PANTROVA_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      QFile file(it.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString relative = file.fileName().mid(qsizetype(sizeof(PANTROVA_SOURCE_DIR)));
      const QString text = QString::fromUtf8(file.readAll());
      // The leading slash keeps out files whose names merely end in FocusFrame.qml.
      if (relative.endsWith(QLatin1String("/FocusFrame.qml"))) {
        frameSeen = true;
        if (!tokenWidth.match(text).hasMatch())
          found << relative + QStringLiteral(": the line's width is not Theme.focusFrameWidth");
      } else if (text.contains(QLatin1String("Theme.focusFrame"))) {
        found << relative + QStringLiteral(": draws in the focus frame's colour itself");
      }
      // Independent of the branches above, so a file can be reported twice. The search is
      // case-sensitive: `Theme.focusFrame` alone does not count as a FocusFrame.
      if (cardRoot.match(text).hasMatch() && text.contains(QLatin1String("FocusFrame")))
        found << relative + QStringLiteral(": a card with a focus frame of its own");
    }
    // If FocusFrame.qml were moved out or renamed, its width would go unchecked without this.
    QVERIFY(frameSeen);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("focus frames drawn past FocusFrame:\n") + found.join(u'\n')));
  }
};

// Reads files and matches text only, so it runs without a display.
QTEST_GUILESS_MAIN(TestThemeTokens)
#include "test_theme_tokens.moc"
