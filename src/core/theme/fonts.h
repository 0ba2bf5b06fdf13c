#pragma once

#include <QString>
#include <QStringList>

namespace pantrova {

// The fonts the app ships with, compiled in at build time.
namespace Fonts {
// Registers the Latin text faces and the icons; returns the families found. Safe to call
// more than once, and from any thread.
QStringList loadLatin();
// Registers the Arabic faces. Separate so that an English start need not wait for them:
// the app loads them right after the first frame (at once when it starts in Arabic).
// Safe to call more than once, and from any thread.
QStringList loadArabic();
// Arabic letters in our Latin faces are drawn with our Arabic face, not with whichever face
// the system offers first (which differs between machines). GUI thread, before any text.
void fallBackToArabicFace();
// fallBackToArabicFace() and loadLatin(), for tools and tests that show text.
QStringList loadAll();
QString arabicFamily();
QString iconFamily();
// Our Arabic face as the PDF report draws it; registered by loadReport(), which only the
// report needs.
QString reportArabicFamily();
QStringList loadReport();
} // namespace Fonts

} // namespace pantrova
