#pragma once

#include <QString>
#include <QStringList>

namespace pantrova {

// The fonts the app ships with, compiled in at build time.
namespace Fonts {
// Registers the Latin text faces and the icons; returns the families found. Safe to call
// more than once.
QStringList loadLatin();
// Registers the Arabic faces. Safe to call more than once.
QStringList loadArabic();
// Arabic letters in our Latin faces (and in the platform's own face) are drawn with our
// Arabic face, not with whichever face the system offers first (which differs between
// machines).
void fallBackToArabicFace();
// Everything the interface shows text with: fallBackToArabicFace(), loadLatin() and
// loadArabic(). Call it once on the GUI thread before any font is resolved (before the QML
// engine, the style or any text item): a face registered later empties the font cache of
// the thread that registers it while text items and the render thread still hold faces
// from it (a crash in FreeType under load), and items laid out before it keep a fallback
// face until something makes them lay out again.
void loadAll();
// The family the platform draws text with when a font names none ("Sans Serif" resolved
// to the face it stands for, e.g. "DejaVu Sans"); empty until QGuiApplication exists.
QString platformFamily();
QString arabicFamily();
QString iconFamily();
// Our Arabic face as the PDF report draws it; registered by loadReport(), which only the
// report needs.
QString reportArabicFamily();
QStringList loadReport();
} // namespace Fonts

} // namespace pantrova
