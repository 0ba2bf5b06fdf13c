#pragma once

// Qt's PDF writer tells readers which characters a glyph stands for by looking the glyph up
// in the font's own character map. A shaped Arabic letter is a contextual form there, so a
// reader extracted "ﻃﻠﺳ" (presentation forms) where the text said "سلطة": searching,
// copying and reading aloud all failed. These functions put the ordinary letters back.

#include <QByteArray>

namespace pantrova {

// A ToUnicode CMap with every Arabic presentation form among its targets replaced by the
// letters it stands for (a lam-alef ligature by lam and alef). A map that needs no change
// comes back as it was, byte for byte.
QByteArray withOrdinaryArabicLetters(const QByteArray &toUnicodeCMap);

// The PDF with each font's ToUnicode map passed through withOrdinaryArabicLetters. A PDF
// that needs no change, or that cannot be read, comes back unchanged, as does every PDF
// when the module that rewrites them (qpdf's part, loaded on first use) is missing.
QByteArray pdfWithOrdinaryArabicLetters(const QByteArray &pdf);

} // namespace pantrova
