#!/usr/bin/python3
"""Makes the page's interface fonts from Debian's Noto Sans CJK JP.

Writes NotoSansJP-{Medium,Bold}.{woff2,ttf} and OFL.txt under ui/public/fonts/NotoSansJP/.
The subset holds ASCII, Latin-1, the punctuation and kana blocks, the JIS X 0208 set and
every character of the page's translation tables. The .ttf files carry quadratic (glyf)
outlines so PDF writers that only read TrueType can embed them.

Needs: fonts-noto-cjk, fonts-noto-cjk-extra (for Medium), python3-fonttools, python3-brotli.
The outputs are committed; run this again only when the character set should change.
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, newTable

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "ui" / "public" / "fonts" / "NotoSansJP"
SOURCES = {
    "Medium": "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
    "Bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}
LICENSE_SOURCE = "/usr/share/doc/fonts-noto-cjk/copyright"


def jis_x_0208() -> set[str]:
    chars = set()
    for hi in range(0xA1, 0xFF):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    return chars


def table_characters() -> set[str]:
    chars = set()
    for path in (ROOT / "ui" / "foundation" / "locales").rglob("*.ts"):
        chars.update(path.read_text(encoding="utf-8"))
    return chars


def character_set() -> str:
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0xA0, 0x100))
    for lo, hi in [(0x2000, 0x206F), (0x2190, 0x21FF), (0x2460, 0x24FF), (0x25A0, 0x25FF),
                   (0x3000, 0x30FF), (0xFF00, 0xFFEF)]:
        chars.update(chr(c) for c in range(lo, hi + 1))
    chars |= jis_x_0208()
    chars |= table_characters()
    return "".join(sorted(c for c in chars if c.isprintable() or c == "\u3000"))


def japanese_face(ttc_path: str):
    for font in TTCollection(ttc_path).fonts:
        family = font["name"].getDebugName(1) or ""
        if family.startswith("Noto Sans CJK JP"):
            return font
    sys.exit(f"gen_ui_fonts: no Japanese face in {ttc_path}")


def subset_font(font, text: str):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def cff_to_glyf(font) -> None:
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for attr in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                 "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                 "maxComponentElements"):
        setattr(maxp, attr, 1 if attr == "maxZones" else 0)
    maxp.maxPoints = maxp.maxContours = maxp.maxCompositePoints = maxp.maxCompositeContours = 0
    maxp.maxComponentDepth = 0
    font["head"].indexToLocFormat = 1
    font["head"].glyphDataFormat = 0
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font.sfntVersion = "\x00\x01\x00\x00"


def write_license() -> None:
    license_text = pathlib.Path(LICENSE_SOURCE).read_text(encoding="utf-8")
    match = re.search(r"^License: SIL-1.1\n( -+\n.*?)\n\nLicense:", license_text, re.S | re.M)
    body = "\n".join(line[1:] if line.startswith(" ") else line for line in match.group(1).splitlines())
    body = "\n".join("" if line == "." else line for line in body.splitlines())
    notice = japanese_face(SOURCES["Medium"])["name"].getDebugName(0) or ""
    (OUT / "OFL.txt").write_text(notice + "\n\n" + body.strip() + "\n", encoding="utf-8")


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    text = character_set()
    for weight, source in SOURCES.items():
        font = subset_font(japanese_face(source), text)
        font.flavor = "woff2"
        font.save(OUT / f"NotoSansJP-{weight}.woff2")
        font = subset_font(japanese_face(source), text)
        cff_to_glyf(font)
        font.flavor = None
        font.save(OUT / f"NotoSansJP-{weight}.ttf")
    write_license()


if __name__ == "__main__":
    main()
