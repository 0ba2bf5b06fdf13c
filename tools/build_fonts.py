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

# The Arabic face of the PDF report. The face composes dotted letters from a skeleton and
# separate dots at shaping time; a PDF maps each glyph back to one character, so the text
# of a report would read back dotless (ش as س). The report writes each letter's contextual
# form as its own character, and this copy keeps those forms whole (whole glyphs with their
# dots, as the face draws them unshaped), under a family name of its own.
REPORT_ARABIC_FONTS = {
    "@fontsource/noto-sans-arabic/files/noto-sans-arabic-arabic-400-normal.woff": "noto-sans-arabic-report-400",
    "@fontsource/noto-sans-arabic/files/noto-sans-arabic-arabic-700-normal.woff": "noto-sans-arabic-report-700",
}
REPORT_ARABIC_FAMILY = "Noto Sans Arabic Report"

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


def build_report_arabic(source, out):
    font = TTFont(source)
    gsub = font["GSUB"].table
    decomposing = set()
    for index, lookup in enumerate(gsub.LookupList.Lookup):
        kind = lookup.LookupType
        tables = lookup.SubTable
        if kind == 7:
            kind = tables[0].ExtSubTable.LookupType
        if kind == 2:  # one glyph into several: skeleton and dots
            decomposing.add(index)
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag == "ccmp":
            record.Feature.LookupListIndex = [i for i in record.Feature.LookupListIndex if i not in decomposing]
            record.Feature.LookupCount = len(record.Feature.LookupListIndex)
    # A PDF reader names a glyph by the lowest character mapped to it, so a form shared with
    # a look-alike letter (yeh's medial form with Farsi yeh's, heh's final with ae) would
    # read back as the look-alike. Each glyph keeps only its Arabic presentation form, or
    # else its Arabic letter.
    def preference(code):
        if 0xFE70 <= code <= 0xFEFF:
            return 0
        if 0x0621 <= code <= 0x064A:
            return 1
        return 2
    by_glyph = {}
    for code, glyph in font.getBestCmap().items():
        by_glyph.setdefault(glyph, []).append(code)
    dropped = set()
    for codes in by_glyph.values():
        if len(codes) > 1:
            keep = min(codes, key=lambda c: (preference(c), c))
            if preference(keep) < 2:
                dropped.update(c for c in codes if c != keep)
    for table in font["cmap"].tables:
        for code in dropped:
            table.cmap.pop(code, None)
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(REPORT_ARABIC_FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 4:
            names.setName(REPORT_ARABIC_FAMILY + " " + style, 4, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(REPORT_ARABIC_FAMILY.replace(" ", "") + "-" + style.replace(" ", ""), 6,
                          record.platformID, record.platEncID, record.langID)
    font.flavor = None
    font.save(out)


def main():
    out_dir, node_modules, icon_list = (pathlib.Path(a) for a in sys.argv[1:4])
    out_dir.mkdir(parents=True, exist_ok=True)
    for rel in TEXT_FONTS:
        font = TTFont(node_modules / rel)
        font.flavor = None
        font.save(out_dir / (pathlib.Path(rel).stem + ".ttf"))
    for rel, name in REPORT_ARABIC_FONTS.items():
        build_report_arabic(node_modules / rel, out_dir / (name + ".ttf"))
    wanted = icon_ligatures(icon_list)
    kept = build_icons(node_modules / ICON_FONT, out_dir / "material-symbols-rounded-subset.ttf", wanted)
    missing = sorted(wanted - set(kept))
    if missing:
        print("icons not in the icon font: " + ", ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
