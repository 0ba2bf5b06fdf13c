#pragma once

#include <QColor>

namespace pantrova {

// The colour roles of a Material Design 3 scheme that our screens use.
struct ColorScheme {
  bool dark = false;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor background, onBackground;
  QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor inverseSurface, onInverseSurface, inversePrimary;
  QColor outline, outlineVariant, shadow, scrim;

  // Tonal palettes from the seed's hue (CIE LCh, tone = L*), then primary and secondary
  // replaced by the seed itself, as the app's colour is meant to show unaltered.
  static ColorScheme fromSeed(const QColor &seed, bool dark);

  // Every role moved `t` of the way from `a` to `b` (the 200 ms theme change).
  static ColorScheme lerp(const ColorScheme &a, const ColorScheme &b, double t);
};

// A colour of the given hue and chroma at tone (L*) `tone`, with chroma reduced until it
// fits in sRGB.
QColor toneColor(double hueDegrees, double chroma, double tone);

} // namespace pantrova
