#!/usr/bin/python3
"""Draws the three tileable wire-mesh pattern images (hex, square, diamond).

Each image is one texture repeat: wires in light grey on a transparent ground. The
green channel follows the alpha, since the page uses the image as its own alpha map.
Usage: scripts/gen_wire_mesh_textures.py [out_dir]   (default ui/public/textures)
"""
import math
import os
import struct
import sys
import zlib

SIZE = 512
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, '..', 'ui', 'public', 'textures')


def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def render(distance, half_width):
    """distance(u, v) in tile units (0..1, periodic) -> distance to the nearest wire."""
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            d = distance((i + 0.5) / SIZE, (j + 0.5) / SIZE)
            cover = max(0.0, min(1.0, (half_width - d) * SIZE + 0.5))
            a = int(round(cover * 255))
            g = int(round(cover * 225))
            row += [g, g, g, a]
        rows.append(row)
    return rows


def square(cells):
    def d(u, v):
        fu, fv = (u * cells) % 1.0, (v * cells) % 1.0
        return min(min(fu, 1 - fu), min(fv, 1 - fv)) / cells
    return d


def diamond(cells):
    def d(u, v):
        a, b = ((u + v) * cells) % 1.0, ((u - v) * cells) % 1.0
        return min(min(a, 1 - a), min(b, 1 - b)) / cells / math.sqrt(2)
    return d


def hexagons(cols, double_rows):
    # pointy-top hexagons; the lattice repeats after `cols` columns and `double_rows` pairs of rows
    w, h = cols * math.sqrt(3), double_rows * 3.0          # tile size in units of the cell radius
    normals = [(1.0, 0.0), (0.5, math.sqrt(3) / 2), (-0.5, math.sqrt(3) / 2)]
    apothem = math.sqrt(3) / 2

    def d(u, v):
        x, y = u * w, v * h
        best = 1e9
        for row in range(-1, double_rows * 2 + 2):
            cy = row * 1.5
            if abs(cy - y) > 2:
                continue
            shift = (math.sqrt(3) / 2) if row % 2 else 0.0
            for col in range(-1, cols + 2):
                cx = col * math.sqrt(3) + shift
                if abs(cx - x) > 2:
                    continue
                px, py = x - cx, y - cy
                inner = max(abs(px * n[0] + py * n[1]) for n in normals)
                if inner <= apothem + 1e-9:
                    best = min(best, apothem - inner)
        # back to tile units (the tile is near square, so average the two scales)
        return best / ((w + h) / 2)
    return d


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT)
    os.makedirs(out, exist_ok=True)
    jobs = {
        'wire_mesh_hex.png': (hexagons(7, 4), 0.0045),       # 0.2 m repeat, about 29 mm cells
        'wire_mesh_square.png': (square(12), 0.0035),        # 0.3 m repeat, 25 mm cells
        'wire_mesh_diamond.png': (diamond(5), 0.004),        # 0.25 m repeat, 50 mm diamonds
    }
    for name, (dist, half) in jobs.items():
        png(os.path.join(out, name), render(dist, half))
        print(f'gen_wire_mesh_textures: {name}')


if __name__ == '__main__':
    main()
