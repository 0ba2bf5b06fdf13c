#!/usr/bin/env python3
"""Writes the icon font "MesauringIcon": one glyph, a measuring cup, at U+E801.

    build_measuring_icon.py OUT.ttf

Our own drawing, made of straight outlines on a 1000-unit square: the cup (a wall with a
spout at the top left and a thick base), the scale marks inside it, and the handle on the
right. TrueType fills by the non-zero rule, so a shape's outer edge runs clockwise and a
hole runs the other way.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS = 1000


def polygon(pen, points):
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()


def cup(pen):
    # The outer outline, clockwise in font units (y up): spout tip, rim, right wall, base.
    outer = [(90, 860), (230, 800), (760, 800), (700, 90), (700, 60), (230, 60), (230, 90),
             (170, 760)]
    polygon(pen, outer)
    # The hollow, counter-clockwise.
    inner = [(250, 730), (275, 150), (655, 150), (690, 730)]
    polygon(pen, inner)
    # Scale marks on the left inner wall: short, long, short, long.
    for y, length in ((620, 170), (500, 250), (380, 170), (260, 250)):
        polygon(pen, [(290, y + 28), (290 + length, y + 28), (290 + length, y), (290, y)])
    # The handle: a ring on the right wall, outer clockwise, inner counter-clockwise.
    polygon(pen, [(720, 700), (930, 700), (930, 280), (690, 280), (694, 340), (860, 340), (860, 640),
                  (715, 640)])


def main():
    out = sys.argv[1]
    pen = TTGlyphPen(None)
    cup(pen)
    cup_glyph = pen.glyph()
    empty = TTGlyphPen(None).glyph()

    builder = FontBuilder(UNITS, isTTF=True)
    builder.setupGlyphOrder([".notdef", "measuringCup"])
    builder.setupCharacterMap({0xE801: "measuringCup"})
    builder.setupGlyf({".notdef": empty, "measuringCup": cup_glyph})
    builder.setupHorizontalMetrics({".notdef": (UNITS, 0), "measuringCup": (UNITS, 60)})
    builder.setupHorizontalHeader(ascent=900, descent=-100)
    builder.setupNameTable({"familyName": "MesauringIcon", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=900, sTypoDescender=-100, usWinAscent=900, usWinDescent=100)
    builder.setupPost()
    builder.save(out)


if __name__ == "__main__":
    main()
