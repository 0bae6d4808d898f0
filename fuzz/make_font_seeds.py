#!/usr/bin/env python3
"""Writes the font target's seeds: tiny TrueType files made from scratch (a shipped font is
far too large for a seed). Glyphs: .notdef, A, V, space, o (a contour with a hole), a dot,
and A-umlaut built from A and two dots (a composite glyph); A and V kern. huge_glyph.ttf has
the same outlines on an em of 16 units, so its glyphs are over a hundred times larger.
    fuzz/make_font_seeds.py fuzz/corpus/font"""
import struct
import sys
from pathlib import Path


def simple_glyph(contours):
    xs = [x for c in contours for x, _ in c]
    ys = [y for c in contours for _, y in c]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    points = [p for c in contours for p in c]
    out += struct.pack(">H", 0) + bytes([1] * len(points))  # no instructions; on-curve
    for axis in (0, 1):
        last = 0
        for p in points:
            out += struct.pack(">h", p[axis] - last)
            last = p[axis]
    return out


def composite_glyph(box, parts):
    out = struct.pack(">hhhhh", -1, *box)
    for i, (glyph, dx, dy) in enumerate(parts):
        flags = 0x0001 | 0x0002 | (0x0020 if i + 1 < len(parts) else 0)
        out += struct.pack(">HHhh", flags, glyph, dx, dy)
    return out


def square(x0, y0, x1, y1, clockwise=True):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    return pts if clockwise else pts[::-1]


GLYPHS = [
    simple_glyph([square(100, 0, 900, 1400)]),                       # 0 .notdef
    simple_glyph([[(0, 0), (650, 1500), (1300, 0)]]),                # 1 A
    simple_glyph([[(0, 1500), (1300, 1500), (650, 0)]]),             # 2 V
    b"",                                                             # 3 space
    simple_glyph([square(100, 0, 1000, 1100), square(300, 200, 800, 900, False)]),  # 4 o
    simple_glyph([square(0, 0, 250, 250)]),                          # 5 .
    composite_glyph((0, 0, 1300, 1900), [(1, 0, 0), (5, 300, 1650), (5, 750, 1650)]),  # 6 Ä
]
ADVANCES = [1000, 1300, 1300, 600, 1100, 350, 1300]
CMAP = {0x20: 3, 0x2E: 5, 0x41: 1, 0x56: 2, 0x6F: 4, 0xC4: 6}
KERNING = [(1, 2, -120), (2, 1, -120)]


def cmap_table():
    codes = sorted(CMAP)
    ends, starts, deltas = codes + [0xFFFF], codes + [0xFFFF], [(CMAP[c] - c) & 0xFFFF for c in codes] + [1]
    seg = len(ends)
    sub = struct.pack(">HHH", 4, 16 + 8 * seg, 0)
    search = 2 * (1 << (seg.bit_length() - 1))
    sub += struct.pack(">HHHH", 2 * seg, search, search.bit_length() - 2, 2 * seg - search)
    sub += struct.pack(f">{seg}H", *ends) + b"\0\0" + struct.pack(f">{seg}H", *starts)
    sub += struct.pack(f">{seg}H", *deltas) + struct.pack(f">{seg}H", *([0] * seg))
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def kern_table():
    n = len(KERNING)
    search = 6 * (1 << (n.bit_length() - 1))
    sub = struct.pack(">HHHHHHH", 0, 14 + 6 * n, 1, n, search, n.bit_length() - 1, 6 * n - search)
    for left, right, value in KERNING:
        sub += struct.pack(">HHh", left, right, value)
    return struct.pack(">HH", 0, 1) + sub


def font(units_per_em=2048):
    glyf, loca = b"", []
    for g in GLYPHS:
        loca.append(len(glyf) // 2)
        glyf += g + b"\0" * (-len(g) % 4)
    loca.append(len(glyf) // 2)
    n = len(GLYPHS)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 3, units_per_em,
                             0, 0, 0, 0, 1300, 1900, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhh" + "H" + "hhhhhh" + "hhhh" + "hH", 0x10000, 1900, -500, 100,
                             1300, 0, 0, 1300, 1, 0, 0, 0, 0, 0, 0, 0, n),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x10000, n, 8, 2, 9, 3, 2, 0, 0, 0, 0, 0, 0, 3, 1),
        b"hmtx": b"".join(struct.pack(">Hh", a, 0) for a in ADVANCES),
        b"cmap": cmap_table(),
        b"loca": struct.pack(f">{n + 1}H", *loca),
        b"glyf": glyf,
        b"kern": kern_table(),
        b"post": struct.pack(">IIhhIIIII", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    tags = sorted(tables)
    search = 16 * (1 << (len(tags).bit_length() - 1))
    out = struct.pack(">IHHHH", 0x10000, len(tags), search, len(tags).bit_length() - 1,
                      16 * len(tags) - search)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(f">{len(padded) // 4}I", padded)) & 0xFFFFFFFF
        out += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += padded
    return out + body


if __name__ == "__main__":
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/font")
    folder.mkdir(parents=True, exist_ok=True)
    data = font()
    (folder / "tiny.ttf").write_bytes(data)
    # The same font cut short, so the seeds also reach the reader's refusals.
    (folder / "cut_off.ttf").write_bytes(data[: len(data) // 2])
    (folder / "huge_glyph.ttf").write_bytes(font(units_per_em=16))
