/*
 * Derives a whole set of interface colours, light or dark, from one seed colour, and measures how
 * well text reads on them. The seed is split into lightness, chroma and hue; a palette then holds
 * hue and chroma still while its tone runs from 0 (black) to 100 (white). A scheme is filled in
 * stages whose order matters: palette tones first, then the seed and fixed colours over some of
 * them, and last the text colours, which are tested against the backgrounds already set. Two
 * finished schemes can be blended role by role for a gradual change.
 */
#include "core/theme/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace pantrova {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Stored sRGB values are not proportional to light, so they are made linear before any matrix or
// luminance sum: a stored 0.5 becomes about 0.214.
double linearize(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The inverse of linearize. Small and negative inputs take the straight branch, so pow is not
// given a negative base.
double delinearize(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// D65 white point.
constexpr double Xn = 0.95047, Yn = 1.0, Zn = 1.08883;

// The cube root steepens without limit near zero, so values up to about 0.00886 use a straight
// line instead. At t = 0 it gives 16/116, which makes the lightness 116 * 16/116 - 16 = 0.
double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; }
// Tests the cube of t because the threshold belongs to the value being recovered, not to t; both
// directions thus switch branch at the same point.
double labFInv(double t) { return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) * 27.0 / 24389.0; }

// Lightness from 0 to 100, chroma from 0 (grey) upwards, and hue in degrees from 0 up to 360.
struct Lch {
  double l, c, h;
};

// Goes from sRGB through linear RGB and XYZ to Lab, then turns a and b into an angle and a
// distance. Alpha plays no part.
Lch toLch(const QColor &color) {
  const double r = linearize(color.redF()), g = linearize(color.greenF()), b = linearize(color.blueF());
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = labF(x / Xn), fy = labF(y / Yn), fz = labF(z / Zn);
  const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
  double h = std::atan2(bb, a) * 180 / kPi;
  // atan2 answers between -180 and 180; -90 becomes 270 here.
  if (h < 0)
    h += 360;
  return {l, std::hypot(a, bb), h};
}

// Returns false when the colour lies outside sRGB.
bool fromLch(double l, double c, double h, QColor &out) {
  // Runs the steps of toLch backwards. When a channel does not fit, `out` is left as it was.
  const double a = c * std::cos(h * kPi / 180), b = c * std::sin(h * kPi / 180);
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  const double x = Xn * labFInv(fx), y = Yn * labFInv(fy), z = Zn * labFInv(fz);
  const double rgb[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                         -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                         0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    // The small tolerance lets through colours on the edge of sRGB, such as white, that rounding
    // in the matrices pushes slightly outside. What passes is clamped below.
    if (rgb[i] < -1e-4 || rgb[i] > 1 + 1e-4)
      return false;
    channels[i] = std::clamp(delinearize(std::clamp(rgb[i], 0.0, 1.0)), 0.0, 1.0);
  }
  out = QColor::fromRgbF(float(channels[0]), float(channels[1]), float(channels[2]));
  return true;
}

// Calling it with a tone gives the colour, so p(40) and p(90) are a darker and a lighter form of
// one hue.
struct Palette {
  double hue, chroma;
  QColor operator()(double tone) const { return toneColor(hue, chroma, tone); }
};

// WCAG AA for body text.
constexpr double kReadable = 4.5;

// Runs from 0 for black to 1 for white. Alpha is ignored, so a translucent colour has to be
// flattened with over() before it is measured.
double relativeLuminance(const QColor &colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * linearize(rgb.redF()) + 0.7152 * linearize(rgb.greenF()) + 0.0722 * linearize(rgb.blueF());
}

// A translucent colour as it shows over an opaque one.
QColor over(const QColor &top, const QColor &bottom) {
  // The top's alpha is its weight and the bottom gets the rest: at alpha 0.9, nine tenths top and
  // one tenth bottom. The result is opaque.
  const double a = top.alphaF();
  return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                          float(top.greenF() * a + bottom.greenF() * (1 - a)),
                          float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

double lowestContrast(const QColor &text, std::initializer_list<QColor> backgrounds) {
  // 21 is the highest ratio there is, black on white: (1 + 0.05) / (0 + 0.05). Starting there
  // cannot hide a lower one.
  double lowest = 21;
  for (const QColor &background : backgrounds)
    lowest = std::min(lowest, contrastRatio(text, background));
  return lowest;
}

// Walks the palette from `start` towards the end (0 or 100) until `reads` holds; the end
// itself is pure black or white, which always does for the side it is chosen for.
template <typename Reads>
QColor firstToneThatReads(const Palette &palette, double start, bool towardsLight, Reads reads) {
  // Moves one tone at a time, so the result stays as close to `start` as whole steps allow. The
  // end tone is not tried in the loop: from 20 downwards it tests 20 to 1, then returns black
  // without asking `reads`.
  for (double tone = start; towardsLight ? tone < 100 : tone > 0; tone += towardsLight ? 1 : -1) {
    const QColor candidate = palette(tone);
    if (reads(candidate))
      return candidate;
  }
  return towardsLight ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// Keeps hue and tone and gives up chroma when sRGB cannot show the colour, because the contrast
// between roles rests on their tones.
QColor toneColor(double hueDegrees, double chroma, double tone) {
  QColor result;
  if (fromLch(tone, chroma, hueDegrees, result))
    return result;
  double low = 0, high = chroma;
  // The grey of the same tone is the fallback, so there is a usable result even if no tried chroma
  // fits.
  fromLch(tone, 0, hueDegrees, result);
  // Halves the range between a chroma that fits (low) and one that does not (high). After 24
  // halvings a range of 48 is down to about 0.000003, far finer than a screen shows.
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

// The order of the arguments does not matter, since the lighter one goes on top. The 0.05 also
// keeps black from causing a division by zero.
double contrastRatio(const QColor &a, const QColor &b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ColorScheme::contentColorFor(const QColor &background, bool preferLight) {
  // rgb() with fromRgb drops the alpha, so the background is judged as if it were solid.
  const QColor opaque = QColor::fromRgb(background.rgb());
  const bool whiteReads = contrastRatio(Qt::white, opaque) >= kReadable;
  // White reads up to a luminance of about 0.183 and black from 0.175, so at least one of them
  // reads on any background. Where both do, preferLight decides. Past this line black reads, so
  // the walk below has a readable end.
  if (whiteReads && (preferLight || contrastRatio(Qt::black, opaque) < kReadable))
    return Qt::white;
  // The deep tone of the colour's own palette, as Material's on-colours in dark (20), or
  // deeper until it reads.
  const Lch lch = toLch(opaque);
  return firstToneThatReads(Palette{lch.h, std::max(lch.c, 48.0)}, 20, false,
                            [&](const QColor &c) { return contrastRatio(c, opaque) >= kReadable; });
}

ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark) {
  const Lch lch = toLch(seed);
  // The floor of 48 gives a dull seed containers that still look coloured; a more vivid seed keeps
  // its own chroma.
  const Palette p{lch.h, std::max(lch.c, 48.0)};
  const Palette s{lch.h, 16};
  // fmod wraps the shifted hue: 330 + 60 = 390 becomes 30.
  const Palette t{std::fmod(lch.h + 60, 360), 24};
  const Palette n{lch.h, 4};
  const Palette nv{lch.h, 8};
  const Palette e{25, 84};

  ColorScheme c;
  c.dark = dark;
  // Each pair sits far apart in tone, such as a container at 90 with ink at 10. The dark branch
  // turns the pairs round, with light accents and deep ink.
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
  // Replaces the palette tones set above with the exact seed. The containers keep theirs.
  c.primary = seed;
  c.secondary = seed;

  // fromRgba reads the number as alpha, red, green, blue and keeps the alpha. In dark this needs
  // the background set above.
  c.canvas = dark ? c.background : QColor::fromRgba(0xFFEEF0F2);
  c.favorite = QColor::fromRgba(0xFFE91E63);
  c.danger = QColor::fromRgba(0xFFF44336);
  // Deeper in dark, where a faint shadow would not show on the dark page.
  c.barShadow = QColor::fromRgba(dark ? 0x61000000 : 0x21000000);
  c.photoScrim = QColor::fromRgba(0x8A000000);
  // Black like photoScrim but fully transparent, so a fade between the two changes opacity only.
  c.photoScrimClear = QColor::fromRgba(0x00000000);
  c.onPhoto = Qt::white;
  c.photoBackdrop = Qt::black;
  c.photoButtonIcon = Qt::black;
  c.categoryFallback = QColor::fromRgba(0xFF808080);
  // The light grey pill would glare on a dark page; its dark twin keeps the same step
  // from the page, with the dark ink on it.
  c.pillTrack = QColor::fromRgba(dark ? 0xFF343A40 : 0xFFE0E0E0);
  c.pillLabel = QColor::fromRgba(dark ? 0xFFC5CED6 : 0xFF2C363F);
  c.snackBar = QColor::fromRgba(0xE6E0E0E0);
  c.onSnackBar = Qt::black;
  c.code = Qt::black;
  c.codeHeader = QColor::fromRgba(0xFF424242);
  c.onCode = Qt::white;
  c.codeRipple = QColor::fromRgba(0x33FFFFFF);
  c.rule = dark ? Qt::white : Qt::black;
  c.divider = QColor::fromRgba(0xFF757575);
  // Pale fills with deep ink in light, deep fills with pale ink in dark, as Material's
  // containers are; fixed, so green still means fits whatever the user's colour.
  c.successContainer = QColor::fromRgba(dark ? 0xFF1E4620 : 0xFFD7F5D9);
  c.onSuccessContainer = QColor::fromRgba(dark ? 0xFFC4EFC7 : 0xFF0B3D12);
  c.dangerContainer = QColor::fromRgba(dark ? 0xFF601410 : 0xFFFFDAD6);
  c.onDangerContainer = QColor::fromRgba(dark ? 0xFFFFDAD6 : 0xFF5F1412);
  c.warningContainer = QColor::fromRgba(dark ? 0xFF4A3800 : 0xFFFFE9B0);
  c.onWarningContainer = QColor::fromRgba(dark ? 0xFFFFE08A : 0xFF4A3000);

  // Text on the user's colour, and the colour as text: the seed is kept as it is, so what
  // stands on it or is written in it moves in tone until it reads. White (light) or the
  // deep tone (dark) where they read, as Material has them; the other end where not.
  c.onPrimary = contentColorFor(seed, !dark);
  // Both backgrounds are the seed, so one answer serves both.
  c.onSecondary = c.onPrimary;
  c.primaryText = seed;
  // Reads `c` when called, so it belongs after the lines that set these five backgrounds. The
  // worst of them decides.
  const auto readsOnPages = [&c](const QColor &text) {
    return lowestContrast(text, {c.canvas, c.surface, c.surfaceContainerLow, c.surfaceContainerHigh,
                                 c.pillTrack}) >= kReadable;
  };
  if (!readsOnPages(seed))
    c.primaryText = firstToneThatReads(Palette{lch.h, lch.c}, lch.l, dark, readsOnPages);
  return c;
}

// Each entry is a name, the text colour and its background. The snack bar is translucent, so it is
// flattened over the canvas first.
QList<ColorScheme::TextPair> ColorScheme::textPairs() const {
  return {
      {"onPrimary on primary", onPrimary, primary},
      {"onSecondary on secondary", onSecondary, secondary},
      {"primaryText on canvas", primaryText, canvas},
      {"primaryText on surface", primaryText, surface},
      {"primaryText on surfaceContainerLow", primaryText, surfaceContainerLow},
      {"primaryText on surfaceContainerHigh", primaryText, surfaceContainerHigh},
      {"primaryText on pillTrack", primaryText, pillTrack},
      {"pillLabel on pillTrack", pillLabel, pillTrack},
      {"onSurface on canvas", onSurface, canvas},
      {"onSurface on surface", onSurface, surface},
      {"onSurface on surfaceContainerLow", onSurface, surfaceContainerLow},
      {"onSurface on surfaceContainerHigh", onSurface, surfaceContainerHigh},
      {"onSurfaceVariant on surfaceContainerLow", onSurfaceVariant, surfaceContainerLow},
      {"onPrimaryContainer on primaryContainer", onPrimaryContainer, primaryContainer},
      {"onSecondaryContainer on secondaryContainer", onSecondaryContainer, secondaryContainer},
      {"onError on error", onError, error},
      {"onErrorContainer on errorContainer", onErrorContainer, errorContainer},
      {"onSnackBar on snackBar", onSnackBar, over(snackBar, canvas)},
      {"onCode on code", onCode, code},
      {"onCode on codeHeader", onCode, codeHeader},
      {"onSuccessContainer on successContainer", onSuccessContainer, successContainer},
      {"onDangerContainer on dangerContainer", onDangerContainer, dangerContainer},
      {"onWarningContainer on warningContainer", onWarningContainer, warningContainer},
  };
}

namespace {
// Blends the stored channel values and the alpha evenly; alphas of 33 and 97 meet at 65 halfway.
// `t` is meant to run from 0 to 1.
QColor mix(const QColor &a, const QColor &b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t),
                          float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

ColorScheme ColorScheme::lerp(const ColorScheme &a, const ColorScheme &b, double t) {
  // Whatever is not in the list below, such as `dark`, comes from this copy and switches at the
  // halfway point.
  ColorScheme r = t < 0.5 ? a : b;
  // A colour role added to the scheme needs an entry here too, or it jumps at the halfway point
  // while the others fade.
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
      &ColorScheme::outline, &ColorScheme::outlineVariant, &ColorScheme::shadow, &ColorScheme::scrim,
      &ColorScheme::canvas, &ColorScheme::favorite, &ColorScheme::danger, &ColorScheme::barShadow, &ColorScheme::photoScrim,
      &ColorScheme::photoScrimClear, &ColorScheme::onPhoto, &ColorScheme::photoBackdrop,
      &ColorScheme::photoButtonIcon, &ColorScheme::categoryFallback, &ColorScheme::pillTrack,
      &ColorScheme::pillLabel, &ColorScheme::snackBar, &ColorScheme::onSnackBar, &ColorScheme::code,
      &ColorScheme::codeHeader, &ColorScheme::onCode, &ColorScheme::codeRipple, &ColorScheme::rule,
      &ColorScheme::divider, &ColorScheme::primaryText, &ColorScheme::successContainer,
      &ColorScheme::onSuccessContainer, &ColorScheme::dangerContainer, &ColorScheme::onDangerContainer,
      &ColorScheme::warningContainer, &ColorScheme::onWarningContainer};
  for (auto role : roles)
    r.*role = mix(a.*role, b.*role, t);
  return r;
}

} // namespace pantrova
