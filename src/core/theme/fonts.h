#pragma once

#include <QString>
#include <QStringList>

namespace pantrova {

// The fonts the app ships with, compiled in from the fetched font packages.
namespace Fonts {
// Registers every bundled font with the application; returns the families found. Safe to
// call more than once.
QStringList loadAll();
QString arabicFamily();
QString iconFamily();
} // namespace Fonts

} // namespace pantrova
