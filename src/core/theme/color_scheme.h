#pragma once

#include <QColor>
#include <QList>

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
  // The user's colour where it is text on the page, the cards, the dialogs or the tab
  // pills: the colour itself where it reads there, else a deeper (light) or paler (dark)
  // tone of its hue that does.
  QColor primaryText;

  // The page behind the cards (a cool grey in light, the background in dark).
  QColor canvas;
  // The app's own colours, fixed per mode rather than made from the seed.
  QColor favorite, danger;                          // the heart; warnings and deleting
  QColor barShadow;                                 // the edge a raised bar casts on the page
  QColor photoScrim, photoScrimClear, onPhoto;      // text laid over pictures
  QColor photoBackdrop, photoButtonIcon;            // behind a picture; an icon on a disc over one
  QColor categoryFallback;                          // a category tile without a colour of its own
  QColor pillTrack, pillLabel;                      // the main app bar's tabs
  QColor snackBar, onSnackBar;
  QColor code, codeHeader, onCode, codeRipple;      // fenced code in answers
  QColor rule, divider;                             // table and bullet lines; a note's grey line
  // The diet verdict's banners and what is written on them: it fits, it does not, not sure.
  QColor successContainer, onSuccessContainer, dangerContainer, onDangerContainer;
  QColor warningContainer, onWarningContainer;

  // Tonal palettes from the seed's hue (CIE LCh, tone = L*), then primary and secondary
  // replaced by the seed itself, as the app's colour is meant to show unaltered.
  static ColorScheme fromSeed(const QColor &seed, bool dark);

  // A text colour and the colour it stands on, as the screens pair them.
  struct TextPair {
    const char *name;
    QColor text, background;
  };
  // Every pairing of a text role with its background the theme hands out; each reads at
  // 4.5:1 or more (a translucent background is taken over the canvas).
  QList<TextPair> textPairs() const;

  // What reads on `background` at 4.5:1: white where white does (and `preferLight`, or
  // black does not), else a deep tone of the background's own hue.
  static QColor contentColorFor(const QColor &background, bool preferLight);

  // Every role moved `t` of the way from `a` to `b` (the 200 ms theme change).
  static ColorScheme lerp(const ColorScheme &a, const ColorScheme &b, double t);
};

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);

// A colour of the given hue and chroma at tone (L*) `tone`, with chroma reduced until it
// fits in sRGB.
QColor toneColor(double hueDegrees, double chroma, double tone);

} // namespace pantrova
