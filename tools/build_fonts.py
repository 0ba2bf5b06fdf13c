#!/usr/bin/python3
"""Prepares the fonts the app compiles in, at build time.

The icon font ships with thousands of icons and four variation axes; decoding and shaping
it costs more than the rest of start-up. We keep only the icons of the app's icon list
(assets/fonts/icon-names.txt, which MaterialIcon reads too) at the default axis values, as a
small static TrueType font. The text fonts are unpacked from WOFF to TrueType so nothing is
decompressed at run time.

usage: build_fonts.py OUT_DIR NODE_MODULES ICON_LIST
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

TEXT_FONTS = [
    "@fontsource/raleway/files/raleway-latin-400-normal.woff",
    "@fontsource/raleway/files/raleway-latin-700-normal.woff",
    "@fontsource/raleway/files/raleway-latin-900-normal.woff",
    "@fontsource/allan/files/allan-latin-400-normal.woff",
    "@fontsource/allan/files/allan-latin-700-normal.woff",
    "@fontsource/metrophobic/files/metrophobic-latin-400-normal.woff",
    "@fontsource/noto-sans-arabic/files/noto-sans-arabic-arabic-400-normal.woff",
    "@fontsource/noto-sans-arabic/files/noto-sans-arabic-arabic-700-normal.woff",
    "@fontsource/noto-sans-arabic/files/noto-sans-arabic-arabic-900-normal.woff",
]
ICON_FONT = "material-symbols/material-symbols-rounded.woff2"

def icon_ligatures(list_file):
    """The ligatures of the icons in the app's one list (name, then the ligature if it differs)."""
    ligatures = set()
    for line in pathlib.Path(list_file).read_text(encoding="utf-8").splitlines():
        words = line.split("#")[0].split()
        if words:
            ligatures.add(words[-1])
    return ligatures


def build_icons(source, out, wanted):
    font = TTFont(source)
    present = set(font.getGlyphOrder())
    glyphs = sorted(n for n in wanted if n in present)
    options = subset.Options()
    options.layout_features = ["*"]
    options.layout_closure = False  # keep only the ligatures of the icons we name
    options.glyph_names = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    letters = "abcdefghijklmnopqrstuvwxyz0123456789_"
    subsetter.populate(glyphs=glyphs, unicodes=[ord(c) for c in letters])
    subsetter.subset(font)
    axes = {axis.axisTag: axis.defaultValue for axis in font["fvar"].axes}
    static = instancer.instantiateVariableFont(font, axes)
    static.flavor = None
    static.save(out)
    return glyphs


def main():
    out_dir, node_modules, icon_list = (pathlib.Path(a) for a in sys.argv[1:4])
    out_dir.mkdir(parents=True, exist_ok=True)
    for rel in TEXT_FONTS:
        font = TTFont(node_modules / rel)
        font.flavor = None
        font.save(out_dir / (pathlib.Path(rel).stem + ".ttf"))
    wanted = icon_ligatures(icon_list)
    kept = build_icons(node_modules / ICON_FONT, out_dir / "material-symbols-rounded-subset.ttf", wanted)
    missing = sorted(wanted - set(kept))
    if missing:
        print("icons not in the icon font: " + ", ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
