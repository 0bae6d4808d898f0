#!/usr/bin/env python3
"""Writes the png target's seeds beside the shipped images: small PNG files made from scratch
in the colour types and bit depths the decoder handles (grey, grey with alpha, RGB, RGBA,
palette with transparency, 16-bit, Adam7 interlaced), each a few pixels with varied filters.
    fuzz/make_png_seeds.py fuzz/corpus/png"""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind, body):
    crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def png(width, height, colour, depth, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(bytes([i % 5]) + row for i, row in enumerate(rows))  # filters 0-4
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rows(width, height, channels, depth=8):
    size = (width * channels * depth + 7) // 8
    return [bytes((x * 37 + y * 11) & 0xFF for x in range(size)) for y in range(height)]


def adam7_rows(width, height, channels):
    # Each of the seven passes' rows, with its own filter byte, one after the other.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    out = []
    for x0, y0, dx, dy in passes:
        w = max(0, (width - x0 + dx - 1) // dx)
        h = max(0, (height - y0 + dy - 1) // dy)
        if w and h:
            out += rows(w, h, channels)
    return out


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    palette = chunk(b"PLTE", bytes(range(48))) + chunk(b"tRNS", bytes([0, 128, 255]))
    seeds = {
        "grey.png": png(5, 3, 0, 8, rows(5, 3, 1)),
        "grey_4bit.png": png(7, 2, 0, 4, rows(7, 2, 1, 4)),
        "grey_alpha.png": png(4, 4, 4, 8, rows(4, 4, 2)),
        "rgb_16bit.png": png(3, 3, 2, 16, rows(3, 3, 6)),
        "rgba.png": png(6, 5, 6, 8, rows(6, 5, 4)),
        "palette.png": png(8, 2, 3, 8, [bytes(i % 16 for i in range(8))] * 2, extra=palette),
        "interlaced.png": png(9, 9, 6, 8, adam7_rows(9, 9, 4), interlace=1),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/png")
