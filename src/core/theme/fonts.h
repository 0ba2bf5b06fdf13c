#pragma once

#include <QString>
#include <QStringList>

namespace pantrova {

// The fonts the app ships with, compiled in at build time.
namespace Fonts {
// Registers the Latin text faces and the icons; returns the families found. Safe to call
// more than once.
QStringList loadAll();
// Registers the Arabic faces. Separate so that an English start need not wait for them:
// the app loads them right after the first frame (at once when it starts in Arabic).
QStringList loadArabic();
QString arabicFamily();
QString iconFamily();
} // namespace Fonts

} // namespace pantrova
