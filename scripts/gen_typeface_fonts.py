#!/usr/bin/python3
"""Writes the typeface JSON fonts used for extruded 3D text.

  /fonts/NotoSansJP-Regular.json  from Debian's Noto Sans CJK JP (fonts-noto-cjk)
  /fonts/Roboto_Italic.json       from Debian's Roboto Italic (fonts-roboto)

The Japanese font is cut down to ASCII, Latin-1, the JIS X 0208 symbols, kana and the
level-1 kanji. Outlines are written with outer contours clockwise (y up), the order the
page's shape builder expects. Output goes to ui/public/fonts/ unless a directory is given.
Usage: scripts/gen_typeface_fonts.py [out_dir] [--if-missing]
(--if-missing keeps an existing file that is newer than this script; `make ui` runs it so.)
"""
import json
import os
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTCollection, TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, '..', 'ui', 'public', 'fonts')
NOTO_CJK = '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc'
ROBOTO_ITALIC_CANDIDATES = [
    '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf',
    '/usr/share/fonts/truetype/roboto/hinted/Roboto-Italic.ttf',
]


def jis_characters(rows):
    out = []
    for row in rows:
        for cell in range(1, 95):
            try:
                out.append(bytes([0xA0 + row, 0xA0 + cell]).decode('euc_jp'))
            except UnicodeDecodeError:
                pass
    return out


def japanese_set():
    chars = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA0, 0x100)]
    chars += jis_characters(range(1, 9))      # symbols, full-width letters and digits, kana, Greek, Cyrillic, box lines
    chars += jis_characters(range(16, 48))    # level-1 kanji
    chars += ['ー', '〜', '・', '「', '」', '、', '。', '々', '〆', '￥', '№', '℃']
    seen, result = set(), []
    for ch in chars:
        if ch not in seen:
            seen.add(ch)
            result.append(ch)
    return result


def latin_set():
    return [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA0, 0x180)] + ['‘', '’', '“', '”', '–', '—', '…', '€']


class ContourPen(BasePen):
    """Collects contours as (start, [segments]); a segment is ('l', p) | ('q', c, p) | ('b', c1, c2, p)."""

    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.contours = []
        self.current = None

    def _moveTo(self, p):
        self.current = (p, [])
        self.contours.append(self.current)

    def _lineTo(self, p):
        self.current[1].append(('l', p))

    def _qCurveToOne(self, c, p):
        self.current[1].append(('q', c, p))

    def _curveToOne(self, c1, c2, p):
        self.current[1].append(('b', c1, c2, p))

    def _closePath(self):
        start, segs = self.current
        if segs and segs[-1][-1] != start:
            segs.append(('l', start))
        self.current = None

    _endPath = _closePath


def reverse_contour(start, segs):
    points = [start] + [s[-1] for s in segs]
    out = []
    for i in range(len(segs) - 1, -1, -1):
        seg, to = segs[i], points[i]
        if seg[0] == 'l':
            out.append(('l', to))
        elif seg[0] == 'q':
            out.append(('q', seg[1], to))
        else:
            out.append(('b', seg[2], seg[1], to))
    return points[-1], out


def num(v):
    r = round(v)
    return str(int(r))


def outline(contours, reverse):
    parts = []
    for start, segs in contours:
        if not segs:
            continue
        if reverse:
            start, segs = reverse_contour(start, segs)
        parts += ['m', num(start[0]), num(start[1])]
        for s in segs:
            if s[0] == 'l':
                parts += ['l', num(s[1][0]), num(s[1][1])]
            elif s[0] == 'q':  # end point first, then the control point
                parts += ['q', num(s[2][0]), num(s[2][1]), num(s[1][0]), num(s[1][1])]
            else:              # end point, then both control points
                parts += ['b', num(s[3][0]), num(s[3][1]), num(s[1][0]), num(s[1][1]), num(s[2][0]), num(s[2][1])]
    return ' '.join(parts)


def typeface(font, chars, family, style, weight, cubic_outlines):
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()
    hmtx = font['hmtx']
    glyphs = {}
    x_min = y_min = 10 ** 9
    x_max = y_max = -(10 ** 9)
    for ch in chars:
        name = cmap.get(ord(ch))
        if name is None:
            continue
        pen = ContourPen(glyph_set)
        glyph_set[name].draw(pen)
        xs = [p[0] for c in pen.contours for p in [c[0]] + [s[-1] for s in c[1]]]
        ys = [p[1] for c in pen.contours for p in [c[0]] + [s[-1] for s in c[1]]]
        entry = {'ha': hmtx[name][0], 'o': outline(pen.contours, cubic_outlines)}
        if xs:
            entry.update({'x_min': int(min(xs)), 'x_max': int(max(xs))})
            x_min, x_max = min(x_min, min(xs)), max(x_max, max(xs))
            y_min, y_max = min(y_min, min(ys)), max(y_max, max(ys))
        else:
            entry.update({'x_min': 0, 'x_max': hmtx[name][0]})
        glyphs[ch] = entry
    head, hhea, post = font['head'], font['hhea'], font['post']
    return {
        'glyphs': glyphs,
        'familyName': family,
        'ascender': hhea.ascent,
        'descender': hhea.descent,
        'underlinePosition': post.underlinePosition,
        'underlineThickness': post.underlineThickness,
        'boundingBox': {'yMin': int(y_min), 'xMin': int(x_min), 'yMax': int(y_max), 'xMax': int(x_max)},
        'resolution': head.unitsPerEm,
        'original_font_information': {'format': 0, 'fontFamily': family, 'fontSubfamily': style},
        'cssFontWeight': weight,
        'cssFontStyle': 'italic' if 'Italic' in style else 'normal',
    }


def noto_jp():
    for font in TTCollection(NOTO_CJK).fonts:
        family = font['name'].getDebugName(1) or ''
        if family == 'Noto Sans CJK JP':
            return font
    raise SystemExit('gen_typeface_fonts: Noto Sans CJK JP not found in ' + NOTO_CJK)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    out_dir = os.path.abspath(args[0] if args else DEFAULT_OUT)
    if_missing = '--if-missing' in sys.argv
    os.makedirs(out_dir, exist_ok=True)
    jobs = [
        ('NotoSansJP-Regular.json', lambda: typeface(noto_jp(), japanese_set(), 'Noto Sans JP', 'Regular', 'normal', True)),
        ('Roboto_Italic.json', lambda: typeface(TTFont(next(p for p in ROBOTO_ITALIC_CANDIDATES if os.path.exists(p))),
                                                latin_set(), 'Roboto', 'Italic', 'normal', False)),
    ]
    for name, make in jobs:
        path = os.path.join(out_dir, name)
        # cached: kept while it is newer than this generator
        if if_missing and os.path.exists(path) and os.path.getmtime(path) >= os.path.getmtime(__file__):
            continue
        data = make()
        tmp = path + '.tmp'
        with open(tmp, 'w', encoding='utf-8') as f:
            json.dump(data, f, ensure_ascii=False, separators=(',', ':'))
        os.replace(tmp, path)
        print(f'gen_typeface_fonts: {name}: {len(data["glyphs"])} glyphs, {os.path.getsize(path)} bytes')


if __name__ == '__main__':
    main()
