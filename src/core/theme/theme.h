#pragma once

#include "core/theme/color_scheme.h"

#include <QColor>
#include <QList>
#include <QFont>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pantrova {

// One text role of the theme: the font and its colour.
struct TextStyle {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QFont font MEMBER font)
  Q_PROPERTY(QColor color MEMBER color)
public:
  QFont font;
  QColor color;
  bool operator==(const TextStyle &other) const { return font == other.font && color == other.color; }
};

// A text role as screens bind to it (`font: Theme.bodyMedium.font`). The font changes with
// the mode only, so it notifies once per change; the colour follows the theme's 200 ms
// colour move like any colour role, and only for roles in the scheme's text colour (the
// inked roles keep a fixed ink per mode). A binding to the font is then not evaluated, nor
// the text laid out again, on every frame of that move.
class TextRole : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QFont font READ font NOTIFY fontChanged)
  Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

public:
  explicit TextRole(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}
  const QString &name() const { return m_name; }
  QFont font() const { return m_style.font; }
  QColor color() const { return m_style.color; }
  TextStyle style() const { return m_style; }
  void setStyle(const TextStyle &style);

Q_SIGNALS:
  void fontChanged();
  void colorChanged();

private:
  QString m_name;
  TextStyle m_style;
};

// The named text sizes of the screens (`font.pixelSize: Theme.fontSize.body`), one scale
// in both modes.
class FontSizes : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int caption MEMBER caption CONSTANT)
  Q_PROPERTY(int note MEMBER note CONSTANT)
  Q_PROPERTY(int body MEMBER body CONSTANT)
  Q_PROPERTY(int lead MEMBER lead CONSTANT)
  Q_PROPERTY(int notice MEMBER notice CONSTANT)
  Q_PROPERTY(int heading MEMBER heading CONSTANT)
  Q_PROPERTY(int headingLarge MEMBER headingLarge CONSTANT)
  Q_PROPERTY(int overlay MEMBER overlay CONSTANT)
  Q_PROPERTY(int banner MEMBER banner CONSTANT)

public:
  using QObject::QObject;
  int caption = 12;      // small print: a two-digit step number
  int note = 13;         // hints and statuses under a field
  int body = 14;         // running text that sets its own size
  int lead = 16;         // answers, fields and their headings
  int notice = 17;       // the start-up failure window
  int heading = 18;      // a card's title, tab labels
  int headingLarge = 20; // a screen's heading
  int overlay = 24;      // names over pictures, drawer items
  int banner = 30;       // the drawer's banner
};

// The light and dark themes generated from the user's colour, and the one in effect. The
// shell feeds it the colour and whether dark applies; every screen binds to its roles.
// A change of mode or colour moves every colour role over 200 ms.
class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

#define PANTROVA_ROLE(name) \
  Q_PROPERTY(QColor name READ name NOTIFY colorsChanged) \
public: \
  QColor name() const { return m_shown.name; } \
private:
  PANTROVA_ROLE(primary)
  PANTROVA_ROLE(onPrimary)
  PANTROVA_ROLE(primaryContainer)
  PANTROVA_ROLE(onPrimaryContainer)
  PANTROVA_ROLE(secondary)
  PANTROVA_ROLE(onSecondary)
  PANTROVA_ROLE(secondaryContainer)
  PANTROVA_ROLE(onSecondaryContainer)
  PANTROVA_ROLE(tertiary)
  PANTROVA_ROLE(onTertiary)
  PANTROVA_ROLE(tertiaryContainer)
  PANTROVA_ROLE(onTertiaryContainer)
  PANTROVA_ROLE(error)
  PANTROVA_ROLE(onError)
  PANTROVA_ROLE(errorContainer)
  PANTROVA_ROLE(onErrorContainer)
  PANTROVA_ROLE(background)
  PANTROVA_ROLE(onBackground)
  PANTROVA_ROLE(surface)
  PANTROVA_ROLE(onSurface)
  PANTROVA_ROLE(surfaceVariant)
  PANTROVA_ROLE(onSurfaceVariant)
  PANTROVA_ROLE(surfaceContainerLowest)
  PANTROVA_ROLE(surfaceContainerLow)
  PANTROVA_ROLE(surfaceContainer)
  PANTROVA_ROLE(surfaceContainerHigh)
  PANTROVA_ROLE(surfaceContainerHighest)
  PANTROVA_ROLE(inverseSurface)
  PANTROVA_ROLE(onInverseSurface)
  PANTROVA_ROLE(inversePrimary)
  PANTROVA_ROLE(outline)
  PANTROVA_ROLE(outlineVariant)
  PANTROVA_ROLE(shadow)
  PANTROVA_ROLE(scrim)
  PANTROVA_ROLE(primaryText)
  PANTROVA_ROLE(canvas)
  PANTROVA_ROLE(favorite)
  PANTROVA_ROLE(danger)
  PANTROVA_ROLE(barShadow)
  PANTROVA_ROLE(photoScrim)
  PANTROVA_ROLE(photoScrimClear)
  PANTROVA_ROLE(onPhoto)
  PANTROVA_ROLE(photoBackdrop)
  PANTROVA_ROLE(photoButtonIcon)
  PANTROVA_ROLE(categoryFallback)
  PANTROVA_ROLE(pillTrack)
  PANTROVA_ROLE(pillLabel)
  PANTROVA_ROLE(snackBar)
  PANTROVA_ROLE(onSnackBar)
  PANTROVA_ROLE(code)
  PANTROVA_ROLE(codeHeader)
  PANTROVA_ROLE(onCode)
  PANTROVA_ROLE(codeRipple)
  PANTROVA_ROLE(rule)
  PANTROVA_ROLE(divider)
  PANTROVA_ROLE(successContainer)
  PANTROVA_ROLE(onSuccessContainer)
  PANTROVA_ROLE(dangerContainer)
  PANTROVA_ROLE(onDangerContainer)
  PANTROVA_ROLE(warningContainer)
  PANTROVA_ROLE(onWarningContainer)
#undef PANTROVA_ROLE

  // What a modal dialog or drawer lays over the page: the scrim at Material 3's 32 %, so it
  // dims in both themes (the style's own lightens a dark page to grey).
  Q_PROPERTY(QColor modalScrim READ modalScrim NOTIFY colorsChanged)
  // The frame round whatever has the keyboard focus (FocusFrame); see focusFrame().
  Q_PROPERTY(QColor focusFrame READ focusFrame NOTIFY colorsChanged)
  // Its line: wide enough to be seen round a photo at a glance (WCAG's 2 px at the least).
  Q_PROPERTY(qreal focusFrameWidth READ focusFrameWidth CONSTANT)
  Q_PROPERTY(QColor seed READ seed NOTIFY modeChanged)
  Q_PROPERTY(bool dark READ dark NOTIFY modeChanged)
  Q_PROPERTY(int animationMs READ animationMs CONSTANT)
  // True while the colours move to a new scheme (for animationMs after a change).
  Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
  // The font family screens use when no role says otherwise ("Raleway" in light; the
  // platform's default in dark, which sets none of its own).
  Q_PROPERTY(QFont defaultFont READ defaultFont NOTIFY modeChanged)
  Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
  // The pixel sizes of text that sets its own size rather than take a text role's font.
  Q_PROPERTY(pantrova::FontSizes *fontSize READ fontSize CONSTANT)

#define PANTROVA_TEXT(name) \
  Q_PROPERTY(pantrova::TextRole *name READ name CONSTANT) \
public: \
  TextRole *name() const { return role(#name); } \
private:
  PANTROVA_TEXT(displayLarge)
  PANTROVA_TEXT(displayMedium)
  PANTROVA_TEXT(displaySmall)
  PANTROVA_TEXT(headlineLarge)
  PANTROVA_TEXT(headlineMedium)
  PANTROVA_TEXT(headlineSmall)
  PANTROVA_TEXT(titleLarge)
  PANTROVA_TEXT(titleMedium)
  PANTROVA_TEXT(titleSmall)
  PANTROVA_TEXT(bodyLarge)
  PANTROVA_TEXT(bodyMedium)
  PANTROVA_TEXT(bodySmall)
  PANTROVA_TEXT(labelLarge)
  PANTROVA_TEXT(labelMedium)
  PANTROVA_TEXT(labelSmall)
#undef PANTROVA_TEXT

public:
  // Reached through the registry (sl.holder<Theme>()), which makes it on first lookup. The
  // parent has no default, or QML would make an instance of its own rather than ask create().
  static constexpr bool madeOnFirstLookup = true;
  explicit Theme(QObject *parent);
  static Theme *create(QQmlEngine *, QJSEngine *);

  QColor modalScrim() const;
  // The user's colour where it stands out from the page by 3:1 (what a control's outline
  // needs to be seen), else the colour's own tone at the far end from the page (dark in
  // light, pale in dark): a pale yellow in light or a deep blue in dark still shows.
  QColor focusFrame() const;
  static QColor focusFrameFor(const QColor &primary, const QColor &fallback, const QColor &canvas);
  static constexpr qreal focusFrameWidth() { return 3; }
  QColor seed() const { return m_seed; }
  bool dark() const { return m_dark; }
  int animationMs() const { return 200; }
  bool moving() const { return m_animation.state() == QAbstractAnimation::Running; }
  QFont defaultFont() const;
  QString iconFontFamily() const;
  FontSizes *fontSize() const { return m_fontSizes; }

  // What text or an icon on any colour (a colour swatch) is drawn in to read at 4.5:1.
  Q_INVOKABLE QColor contentOn(const QColor &background) const {
    return ColorScheme::contentColorFor(background, true);
  }

  // Applies a colour and brightness; animates unless `animate` is false (first frame).
  Q_INVOKABLE void apply(const QColor &seed, bool dark, bool animate = true);

  // The style of a text role by its name ("bodyLarge", ...), as the theme in effect has it.
  TextStyle textStyle(const QString &role) const;
  // The role object screens bind to; nullptr for a name that is no role.
  TextRole *role(const char *name) const;
  static TextStyle textStyleFor(const QString &role, bool dark, const QColor &onSurface);

  // The colours the theme is moving towards; for tests and for code that must not wait.
  const ColorScheme &targetScheme() const { return m_target; }

Q_SIGNALS:
  void colorsChanged();
  void modeChanged();
  void movingChanged();

private:
  void updateTextRoles();
  void updateTextColors();

  QColor m_seed = QColor::fromRgba(0xFF5FBE1E);
  bool m_dark = false;
  ColorScheme m_from, m_target, m_shown;
  QVariantAnimation m_animation;
  QList<TextRole *> m_roles;
  FontSizes *m_fontSizes = nullptr;
};

} // namespace pantrova
