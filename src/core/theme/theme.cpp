#include "core/theme/theme.h"

#include "core/di/service_locator.h"
#include "core/theme/fonts.h"

#include <algorithm>
#include <cmath>

namespace pantrova {

namespace {

constexpr QRgb kLightInk = 0xFF2C363F;
constexpr QRgb kDarkInk = 0xFFC5CED6;

// The base type scale both themes start from: size, weight, letter spacing.
struct BaseStyle {
  const char *role;
  int size;
  QFont::Weight weight;
  double spacing;
};
constexpr BaseStyle kBase[] = {
    {"displayLarge", 57, QFont::Normal, -0.25}, {"displayMedium", 45, QFont::Normal, 0},
    {"displaySmall", 36, QFont::Normal, 0},     {"headlineLarge", 32, QFont::Normal, 0},
    {"headlineMedium", 28, QFont::Normal, 0},   {"headlineSmall", 24, QFont::Normal, 0},
    {"titleLarge", 22, QFont::Normal, 0},       {"titleMedium", 16, QFont::Medium, 0.15},
    {"titleSmall", 14, QFont::Medium, 0.1},     {"bodyLarge", 16, QFont::Normal, 0.5},
    {"bodyMedium", 14, QFont::Normal, 0.25},    {"bodySmall", 12, QFont::Normal, 0.4},
    {"labelLarge", 14, QFont::Medium, 0.1},     {"labelMedium", 12, QFont::Medium, 0.5},
    {"labelSmall", 11, QFont::Medium, 0.5},
};

// The app's own nine roles. Unset fields are marked by 0 / empty.
struct Override {
  const char *role;
  const char *family;
  int size;
  QFont::Weight weight; // QFont::Thin stands for "not set"
  double spacing;       // NaN: not set
  bool inked;
};
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
constexpr Override kOverrides[] = {
    {"bodyLarge", "Allan", 20, QFont::Thin, kUnset, true},
    {"bodyMedium", nullptr, 14, QFont::Thin, kUnset, false},
    {"bodySmall", "Allan", 32, QFont::Thin, kUnset, false},
    {"displayLarge", nullptr, 26, QFont::Bold, 3, false},
    {"displayMedium", nullptr, 30, QFont::Thin, 1, false},
    {"displaySmall", "Metrophobic", 18, QFont::Thin, kUnset, true},
    {"headlineMedium", "Allan", 22, QFont::Bold, kUnset, true},
    {"titleMedium", nullptr, 16, QFont::Bold, kUnset, false},
    {"titleSmall", "Allan", 26, QFont::Thin, kUnset, true},
};

// Roles with an ink of their own rather than the scheme's text colour.
bool isInked(const QString &role) {
  for (const Override &o : kOverrides)
    if (o.inked && role == QLatin1String(o.role))
      return true;
  return false;
}

QFont makeFont(const QString &family, int pixelSize, QFont::Weight weight, double spacing) {
  QFont font;
  // Latin families carry no Arabic letters; the Arabic face follows them in the list.
  font.setFamilies({family, Fonts::arabicFamily()});
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  if (spacing != 0)
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

} // namespace

void TextRole::setStyle(const TextStyle &style) {
  const bool fontChanges = style.font != m_style.font;
  const bool colorChanges = style.color != m_style.color;
  m_style = style;
  if (fontChanges)
    Q_EMIT fontChanged();
  if (colorChanges)
    Q_EMIT colorChanged();
}

Theme::Theme(QObject *parent) : QObject(parent), m_fontSizes(new FontSizes(this)) {
  m_target = ColorScheme::fromSeed(m_seed, m_dark);
  m_shown = m_from = m_target;
  for (const BaseStyle &base : kBase)
    m_roles.append(new TextRole(QString::fromLatin1(base.role), this));
  updateTextRoles();
  m_animation.setStartValue(0.0);
  m_animation.setEndValue(1.0);
  m_animation.setDuration(animationMs());
  QObject::connect(&m_animation, &QAbstractAnimation::stateChanged, this, &Theme::movingChanged);
  QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    m_shown = ColorScheme::lerp(m_from, m_target, value.toDouble());
    updateTextColors();
    Q_EMIT colorsChanged();
  });
}

TextRole *Theme::role(const char *name) const {
  for (TextRole *role : m_roles)
    if (role->name() == QLatin1String(name))
      return role;
  return nullptr;
}

// Each role notifies only what changed.
void Theme::updateTextRoles() {
  for (TextRole *role : std::as_const(m_roles))
    role->setStyle(textStyle(role->name()));
}

// A frame of the colour move: the fonts stay, and only the roles in the scheme's text colour
// change colour.
void Theme::updateTextColors() {
  for (TextRole *role : std::as_const(m_roles))
    if (!isInked(role->name()))
      role->setStyle({role->font(), m_shown.onSurface});
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) { return sl.holder<Theme>(); }

QColor Theme::modalScrim() const {
  QColor color = m_shown.scrim;
  color.setAlphaF(0.32f);
  return color;
}

QColor Theme::focusFrameFor(const QColor &primary, const QColor &fallback, const QColor &canvas) {
  return contrastRatio(primary, canvas) >= 3.0 ? primary : fallback;
}

QColor Theme::focusFrame() const { return focusFrameFor(m_shown.primary, m_shown.onPrimaryContainer, canvas()); }

QFont Theme::defaultFont() const {
  return makeFont(m_dark ? Fonts::platformFamily() : QStringLiteral("Raleway"), 14,
                  QFont::Normal, 0);
}

QString Theme::iconFontFamily() const { return Fonts::iconFamily(); }

void Theme::apply(const QColor &seed, bool dark, bool animate) {
  const QColor opaqueSeed = QColor::fromRgba(seed.rgba());
  if (opaqueSeed == m_seed && dark == m_dark && m_shown.primary == m_target.primary)
    return;
  m_from = m_shown;
  m_seed = opaqueSeed;
  m_dark = dark;
  m_target = ColorScheme::fromSeed(m_seed, m_dark);
  Q_EMIT modeChanged();
  m_animation.stop();
  if (!animate)
    m_shown = m_target;
  // The fonts (and the inks) of the new mode apply at once; the colours follow the move.
  updateTextRoles();
  if (animate)
    m_animation.start();
  else
    Q_EMIT colorsChanged();
}

TextStyle Theme::textStyle(const QString &role) const { return textStyleFor(role, m_dark, m_shown.onSurface); }

TextStyle Theme::textStyleFor(const QString &role, bool dark, const QColor &onSurface) {
  const QString baseFamily = dark ? Fonts::platformFamily() : QStringLiteral("Raleway");
  const BaseStyle *base = nullptr;
  for (const BaseStyle &candidate : kBase)
    if (role == QLatin1String(candidate.role))
      base = &candidate;
  if (!base)
    return {makeFont(baseFamily, 14, QFont::Normal, 0), onSurface};

  for (const Override &o : kOverrides) {
    if (role != QLatin1String(o.role))
      continue;
    const QColor ink = QColor::fromRgba(dark ? kDarkInk : kLightInk);
    const QString family = o.family ? QString::fromLatin1(o.family) : baseFamily;
    if (!dark) {
      // Light: merged onto the base style; what the override leaves unset stays.
      return {makeFont(family, o.size, o.weight == QFont::Thin ? base->weight : o.weight,
                       std::isnan(o.spacing) ? base->spacing : o.spacing),
              o.inked ? ink : onSurface};
    }
    // Dark: replaces the base style; what it leaves unset is the default text style's.
    return {makeFont(family, o.size, o.weight == QFont::Thin ? QFont::Normal : o.weight,
                     std::isnan(o.spacing) ? 0 : o.spacing),
            o.inked ? ink : onSurface};
  }
  return {makeFont(baseFamily, base->size, base->weight, base->spacing), onSurface};
}

} // namespace pantrova
