#!/usr/bin/env python3
"""Writes the ground textures: treadmill belt stripes and a water ripple pattern."""

import math
import struct
import zlib

from scene_nodes import ASSETS


def write_png(relative_path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = ASSETS / relative_path
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def treadmill(x, y):
    """One slat of the belt: a light steel bar across dark rubber, with the hazard yellow of the
    belt's edges; the levels repeat it every few units, so its scroll shows the belt running."""
    if x < 3 or x > 28:
        return (240, 190, 30, 255) if ((x + y) // 4) % 2 == 0 else (40, 40, 44, 255)
    if y < 10:
        shade = 200 - abs(y - 5) * 12
        return (shade, shade, shade + 8, 255)
    return (58, 58, 64, 255)


def water(x, y):
    v = 0.5 + 0.25 * math.sin(x * 2 * math.pi / 32) + 0.25 * math.sin((x + y) * 2 * math.pi / 64)
    return (int(40 + 60 * v), int(120 + 70 * v), int(220 + 35 * v), 255)


def main():
    write_png("Textures/Treadmill.png", 32, 32, treadmill)
    write_png("Textures/Water.png", 64, 64, water)


if __name__ == "__main__":
    main()
