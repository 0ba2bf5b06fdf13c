#include "core/di/service_locator.h"
#include "core/theme/color_scheme.h"
#include "core/theme/theme.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace pantrova;

namespace {

double luminance(const QColor &colour) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestTheme : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The user's colour shows unaltered as primary and secondary, in both brightnesses.
  void seedReplacesPrimaryAndSecondary() {
    for (QRgb seed : {0xFF5FBE1E, 0xFFF44336, 0xFF795548, 0xFFCDDC39}) {
      for (bool dark : {false, true}) {
        const ColorScheme scheme = ColorScheme::fromSeed(QColor::fromRgba(seed), dark);
        QCOMPARE(scheme.primary.rgba(), seed);
        QCOMPARE(scheme.secondary.rgba(), seed);
        // Text on the surface stays readable.
        QVERIFY(qAbs(scheme.onSurface.lightness() - scheme.surface.lightness()) > 150);
      }
    }
  }

  void lightCanvasIsFixedAndThemeChangeAnimates() {
    Theme *theme = sl.holder<Theme>();
    theme->apply(QColor::fromRgba(0xFF5FBE1E), false, false);
    QCOMPARE(theme->canvas().rgba(), 0xFFEEF0F2u);
    const QColor lightSurface = theme->surface();
    QSignalSpy moving(theme, &Theme::movingChanged);
    theme->apply(QColor::fromRgba(0xFF5FBE1E), true, true);
    // Not there at once: the colours move over 200 ms, and the theme says so meanwhile.
    QCOMPARE(theme->surface(), lightSurface);
    QVERIFY(theme->moving());
    QTRY_COMPARE_WITH_TIMEOUT(theme->surface(), theme->targetScheme().surface, 2000);
    QTRY_VERIFY(!theme->moving());
    QCOMPARE(moving.size(), 2);
    QVERIFY(theme->dark());
  }

  void textRoles_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QRgb>("ink"); // 0: the scheme's text colour
    QTest::newRow("body large, light") << "bodyLarge" << false << "Allan" << 20 << int(QFont::Normal) << 0xFF2C363Fu;
    QTest::newRow("body large, dark") << "bodyLarge" << true << "Allan" << 20 << int(QFont::Normal) << 0xFFC5CED6u;
    QTest::newRow("display large keeps Raleway in light") << "displayLarge" << false << "Raleway" << 26 << int(QFont::Bold) << 0u;
    QTest::newRow("title medium") << "titleMedium" << false << "Raleway" << 16 << int(QFont::Bold) << 0u;
    QTest::newRow("display small") << "displaySmall" << true << "Metrophobic" << 18 << int(QFont::Normal) << 0xFFC5CED6u;
    QTest::newRow("headline medium") << "headlineMedium" << false << "Allan" << 22 << int(QFont::Bold) << 0xFF2C363Fu;
    QTest::newRow("title small keeps the base weight in light") << "titleSmall" << false << "Allan" << 26 << int(QFont::Medium) << 0xFF2C363Fu;
    QTest::newRow("title small drops it in dark") << "titleSmall" << true << "Allan" << 26 << int(QFont::Normal) << 0xFFC5CED6u;
    QTest::newRow("an untouched role keeps the base scale") << "headlineLarge" << false << "Raleway" << 32 << int(QFont::Normal) << 0u;
  }

  void textRoles() {
    QFETCH(QString, role);
    QFETCH(bool, dark);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(int, weight);
    QFETCH(QRgb, ink);
    const QColor onSurface(Qt::magenta);
    const TextStyle style = Theme::textStyleFor(role, dark, onSurface);
    QCOMPARE(style.font.families().value(0), family);
    QCOMPARE(style.font.pixelSize(), size);
    QCOMPARE(int(style.font.weight()), weight);
    QCOMPARE(style.color, ink ? QColor::fromRgba(ink) : onSurface);
  }

  // Screens bind to a role's font and colour. Over the 200 ms colour move of a change, the
  // font notifies once at most (when the mode changes it), the colour of a role in the
  // scheme's text colour follows the move, and an inked role's colour moves only with the
  // mode.
  void textRolesNotifyWhatChanged_data() {
    QTest::addColumn<bool>("toDark");
    QTest::addColumn<int>("fontChanges");
    QTest::addColumn<int>("inkChanges");
    QTest::newRow("another colour") << false << 0 << 0;
    QTest::newRow("light to dark") << true << 1 << 1;
  }

  void textRolesNotifyWhatChanged() {
    QFETCH(bool, toDark);
    QFETCH(int, fontChanges);
    QFETCH(int, inkChanges);
    Theme *theme = sl.holder<Theme>();
    theme->apply(QColor::fromRgba(0xFF5FBE1E), false, false);
    TextRole *body = theme->bodyMedium();
    TextRole *inked = theme->titleSmall();
    QSignalSpy bodyFont(body, &TextRole::fontChanged);
    QSignalSpy bodyColor(body, &TextRole::colorChanged);
    QSignalSpy inkedFont(inked, &TextRole::fontChanged);
    QSignalSpy inkedColor(inked, &TextRole::colorChanged);
    QSignalSpy frames(theme, &Theme::colorsChanged);

    theme->apply(QColor::fromRgba(0xFFF44336), toDark, true);
    QTRY_COMPARE_WITH_TIMEOUT(theme->surface(), theme->targetScheme().surface, 2000);
    QVERIFY(frames.count() > 3);
    QCOMPARE(bodyFont.count(), fontChanges);
    QCOMPARE(inkedFont.count(), fontChanges);
    QCOMPARE(inkedColor.count(), inkChanges);
    QVERIFY(bodyColor.count() > 3);
    QCOMPARE(body->color(), theme->onSurface());
    QCOMPARE(body->style(), theme->textStyle(QStringLiteral("bodyMedium")));
    QCOMPARE(inked->style(), theme->textStyle(QStringLiteral("titleSmall")));
    theme->apply(QColor::fromRgba(0xFF5FBE1E), false, false);
  }

  // The keyboard's frame shows on the page whatever the colour and brightness: the user's
  // colour where it stands out, else its own palette's tone at the far end from the page.
  void focusFrameStandsOut_data() {
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("userColour");
    // The twelve colours of General Settings, and two a colour picker could give.
    const QList<QRgb> selectable{0xFF5FBE1E, 0xFF607D8B, 0xFFF44336, 0xFFE91E63, 0xFFE040FB, 0xFF3F51B5,
                                 0xFFE0A800, 0xFF2196F3, 0xFF009688, 0xFFCDDC39, 0xFFFF6E40, 0xFF795548};
    for (QRgb seed : selectable)
      for (bool dark : {false, true})
        QTest::addRow("#%06x %s", seed & 0xFFFFFF, dark ? "dark" : "light") << seed << dark << false;
    QTest::addRow("pale yellow, light") << QRgb(0xFFFFF59D) << false << false;
    QTest::addRow("navy, dark") << QRgb(0xFF1A237E) << true << false;
    QTest::addRow("green, light: the user's colour itself") << QRgb(0xFF2E7D32) << false << true;
    QTest::addRow("yellow, dark: the user's colour itself") << QRgb(0xFFFFEB3B) << true << true;
  }

  void focusFrameStandsOut() {
    QFETCH(QRgb, seed);
    QFETCH(bool, dark);
    QFETCH(bool, userColour);
    Theme *theme = sl.holder<Theme>();
    theme->apply(QColor::fromRgba(seed), dark, false);
    const QColor frame = theme->focusFrame();
    QVERIFY2(contrast(frame, theme->canvas()) >= 3.0, qPrintable(frame.name()));
    QVERIFY(frame == theme->primary() || frame == theme->onPrimaryContainer());
    if (userColour)
      QCOMPARE(frame.rgba(), seed);
    theme->apply(QColor::fromRgba(0xFF5FBE1E), false, false);
  }

  // Whatever the user's colour, text on it and text in it reads at 4.5:1 in both themes,
  // and so does every other text the theme pairs with a background. Where the colour
  // reads as it is, it stays itself; where not, a deeper (light) or paler (dark) tone of it
  // takes its place as text.
  void everyTextReadsOnItsBackground_data() {
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<bool>("dark");
    for (QRgb seed : {0xFF5FBE1E, 0xFF607D8B, 0xFFF44336, 0xFFE91E63, 0xFFE040FB, 0xFF3F51B5, 0xFFE0A800,
                      0xFF2196F3, 0xFF009688, 0xFFCDDC39, 0xFFFF6E40, 0xFF795548})
      for (bool dark : {false, true})
        QTest::addRow("#%06x %s", seed & 0xFFFFFF, dark ? "dark" : "light") << seed << dark;
    QTest::addRow("white, light") << QRgb(0xFFFFFFFF) << false;
    QTest::addRow("black, dark") << QRgb(0xFF000000) << true;
  }

  void everyTextReadsOnItsBackground() {
    QFETCH(QRgb, seed);
    QFETCH(bool, dark);
    const QColor accent = QColor::fromRgba(seed);
    const ColorScheme scheme = ColorScheme::fromSeed(accent, dark);
    const QList<ColorScheme::TextPair> pairs = scheme.textPairs();
    QVERIFY(pairs.size() > 10);
    for (const ColorScheme::TextPair &pair : pairs)
      QVERIFY2(contrast(pair.text, pair.background) >= 4.5,
               qPrintable(QStringLiteral("%1: %2 on %3, %4:1").arg(QLatin1String(pair.name), pair.text.name(),
                                                                   pair.background.name())
                              .arg(contrast(pair.text, pair.background), 0, 'f', 2)));
    // The same as the theme hands them to the screens, the swatch's check mark included.
    Theme *theme = sl.holder<Theme>();
    theme->apply(accent, dark, false);
    QCOMPARE(theme->onPrimary(), scheme.onPrimary);
    QCOMPARE(theme->primaryText(), scheme.primaryText);
    QVERIFY(contrast(theme->contentOn(accent), accent) >= 4.5);
    theme->apply(QColor::fromRgba(0xFF5FBE1E), false, false);

    // The colour keeps its hue as text: only its tone moves, and only away from the page.
    if (scheme.primaryText != accent) {
      QVERIFY(dark ? luminance(scheme.primaryText) > luminance(accent)
                   : luminance(scheme.primaryText) < luminance(accent));
      const float turn = qAbs(scheme.primaryText.hsvHueF() - accent.hsvHueF());
      if (accent.hsvSaturationF() > 0.3)
        QVERIFY2(std::min(turn, 1 - turn) < 0.06f, qPrintable(scheme.primaryText.name()));
    }
  }

  // The cases that were hard to read, and one that always read: white on a pale colour
  // turns dark, a pale colour as text deepens, a deep one stays itself.
  void accentTextWhereItWasHardToRead() {
    const ColorScheme lime = ColorScheme::fromSeed(QColor::fromRgba(0xFFCDDC39), false);
    QVERIFY(lime.onPrimary != QColor(Qt::white));
    QVERIFY(lime.primaryText != lime.primary);
    const ColorScheme indigo = ColorScheme::fromSeed(QColor::fromRgba(0xFF3F51B5), false);
    QCOMPARE(indigo.onPrimary, QColor(Qt::white));
    QCOMPARE(indigo.primaryText, indigo.primary);
  }

  void displayLargeLetterSpacing() {
    QCOMPARE(Theme::textStyleFor("displayLarge", false, Qt::black).font.letterSpacing(), 3.0);
    QCOMPARE(Theme::textStyleFor("displayMedium", true, Qt::black).font.letterSpacing(), 1.0);
  }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
