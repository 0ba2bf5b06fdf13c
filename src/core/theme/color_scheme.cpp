#include "core/theme/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace pantrova {

namespace {

constexpr double kPi = 3.14159265358979323846;

double linearize(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double delinearize(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// D65 white point.
constexpr double Xn = 0.95047, Yn = 1.0, Zn = 1.08883;

double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; }
double labFInv(double t) { return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) * 27.0 / 24389.0; }

struct Lch {
  double l, c, h;
};

Lch toLch(const QColor &color) {
  const double r = linearize(color.redF()), g = linearize(color.greenF()), b = linearize(color.blueF());
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = labF(x / Xn), fy = labF(y / Yn), fz = labF(z / Zn);
  const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
  double h = std::atan2(bb, a) * 180 / kPi;
  if (h < 0)
    h += 360;
  return {l, std::hypot(a, bb), h};
}

// Returns false when the colour lies outside sRGB.
bool fromLch(double l, double c, double h, QColor &out) {
  const double a = c * std::cos(h * kPi / 180), b = c * std::sin(h * kPi / 180);
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  const double x = Xn * labFInv(fx), y = Yn * labFInv(fy), z = Zn * labFInv(fz);
  const double rgb[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                         -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                         0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    if (rgb[i] < -1e-4 || rgb[i] > 1 + 1e-4)
      return false;
    channels[i] = std::clamp(delinearize(std::clamp(rgb[i], 0.0, 1.0)), 0.0, 1.0);
  }
  out = QColor::fromRgbF(float(channels[0]), float(channels[1]), float(channels[2]));
  return true;
}

struct Palette {
  double hue, chroma;
  QColor operator()(double tone) const { return toneColor(hue, chroma, tone); }
};

} // namespace

QColor toneColor(double hueDegrees, double chroma, double tone) {
  QColor result;
  if (fromLch(tone, chroma, hueDegrees, result))
    return result;
  double low = 0, high = chroma;
  fromLch(tone, 0, hueDegrees, result);
  for (int i = 0; i < 24; ++i) {
    const double mid = (low + high) / 2;
    QColor candidate;
    if (fromLch(tone, mid, hueDegrees, candidate)) {
      low = mid;
      result = candidate;
    } else {
      high = mid;
    }
  }
  return result;
}

ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark) {
  const Lch lch = toLch(seed);
  const Palette p{lch.h, std::max(lch.c, 48.0)};
  const Palette s{lch.h, 16};
  const Palette t{std::fmod(lch.h + 60, 360), 24};
  const Palette n{lch.h, 4};
  const Palette nv{lch.h, 8};
  const Palette e{25, 84};

  ColorScheme c;
  c.dark = dark;
  if (!dark) {
    c.primary = p(40), c.onPrimary = p(100), c.primaryContainer = p(90), c.onPrimaryContainer = p(10);
    c.secondary = s(40), c.onSecondary = s(100), c.secondaryContainer = s(90), c.onSecondaryContainer = s(10);
    c.tertiary = t(40), c.onTertiary = t(100), c.tertiaryContainer = t(90), c.onTertiaryContainer = t(10);
    c.error = e(40), c.onError = e(100), c.errorContainer = e(90), c.onErrorContainer = e(10);
    c.background = n(98), c.onBackground = n(10);
    c.surface = n(98), c.onSurface = n(10), c.surfaceVariant = nv(90), c.onSurfaceVariant = nv(30);
    c.surfaceContainerLowest = n(100), c.surfaceContainerLow = n(96), c.surfaceContainer = n(94);
    c.surfaceContainerHigh = n(92), c.surfaceContainerHighest = n(90);
    c.inverseSurface = n(20), c.onInverseSurface = n(95), c.inversePrimary = p(80);
    c.outline = nv(50), c.outlineVariant = nv(80);
  } else {
    c.primary = p(80), c.onPrimary = p(20), c.primaryContainer = p(30), c.onPrimaryContainer = p(90);
    c.secondary = s(80), c.onSecondary = s(20), c.secondaryContainer = s(30), c.onSecondaryContainer = s(90);
    c.tertiary = t(80), c.onTertiary = t(20), c.tertiaryContainer = t(30), c.onTertiaryContainer = t(90);
    c.error = e(80), c.onError = e(20), c.errorContainer = e(30), c.onErrorContainer = e(90);
    c.background = n(6), c.onBackground = n(90);
    c.surface = n(6), c.onSurface = n(90), c.surfaceVariant = nv(30), c.onSurfaceVariant = nv(80);
    c.surfaceContainerLowest = n(4), c.surfaceContainerLow = n(10), c.surfaceContainer = n(12);
    c.surfaceContainerHigh = n(17), c.surfaceContainerHighest = n(22);
    c.inverseSurface = n(90), c.onInverseSurface = n(20), c.inversePrimary = p(40);
    c.outline = nv(60), c.outlineVariant = nv(30);
  }
  c.shadow = Qt::black;
  c.scrim = Qt::black;
  c.primary = seed;
  c.secondary = seed;
  return c;
}

namespace {
QColor mix(const QColor &a, const QColor &b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t),
                          float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

ColorScheme ColorScheme::lerp(const ColorScheme &a, const ColorScheme &b, double t) {
  ColorScheme r = t < 0.5 ? a : b;
  QColor ColorScheme::*roles[] = {
      &ColorScheme::primary, &ColorScheme::onPrimary, &ColorScheme::primaryContainer,
      &ColorScheme::onPrimaryContainer, &ColorScheme::secondary, &ColorScheme::onSecondary,
      &ColorScheme::secondaryContainer, &ColorScheme::onSecondaryContainer, &ColorScheme::tertiary,
      &ColorScheme::onTertiary, &ColorScheme::tertiaryContainer, &ColorScheme::onTertiaryContainer,
      &ColorScheme::error, &ColorScheme::onError, &ColorScheme::errorContainer,
      &ColorScheme::onErrorContainer, &ColorScheme::background, &ColorScheme::onBackground,
      &ColorScheme::surface, &ColorScheme::onSurface, &ColorScheme::surfaceVariant,
      &ColorScheme::onSurfaceVariant, &ColorScheme::surfaceContainerLowest,
      &ColorScheme::surfaceContainerLow, &ColorScheme::surfaceContainer,
      &ColorScheme::surfaceContainerHigh, &ColorScheme::surfaceContainerHighest,
      &ColorScheme::inverseSurface, &ColorScheme::onInverseSurface, &ColorScheme::inversePrimary,
      &ColorScheme::outline, &ColorScheme::outlineVariant, &ColorScheme::shadow, &ColorScheme::scrim};
  for (auto role : roles)
    r.*role = mix(a.*role, b.*role, t);
  return r;
}

} // namespace pantrova
