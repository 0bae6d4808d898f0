#!/usr/bin/env python3
"""Reads an 8-bit RGB/RGBA PNG with the standard library and checks pixel rules.

    png_pixels.py FILE size W H
    png_pixels.py FILE dominant X0 Y0 X1 Y1 CHANNEL MIN_FRACTION
        at least MIN_FRACTION of the box's pixels have CHANNEL (r, g or b) above both others by 60
    png_pixels.py FILE bright X0 Y0 X1 Y1 MIN_COUNT
        at least MIN_COUNT pixels of the box are near white (every channel >= 200)
    png_pixels.py FILE hue X0 Y0 X1 Y1 H0 H1 MIN_SAT MIN_COUNT
        at least MIN_COUNT pixels of the box have a hue from H0 to H1 degrees, a saturation of
        at least MIN_SAT and are not dark (value >= 0.2): a material's colour under any light
    png_pixels.py FILE grey X0 Y0 X1 Y1 V0 V1 MIN_COUNT
        at least MIN_COUNT pixels of the box are grey (saturation <= 0.12) with a value from V0
        to V1
Boxes are in pixels from the top left, X1/Y1 exclusive. Exit 0 when the rule holds.
"""
import colorsys
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("only 8-bit RGB or RGBA")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pr) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def box_pixels(img, x0, y0, x1, y1):
    width, height, channels, rows = img
    for y in range(max(0, y0), min(height, y1)):
        row = rows[y]
        for x in range(max(0, x0), min(width, x1)):
            yield row[x * channels:x * channels + 3]


def main(argv):
    img = read_png(argv[1])
    rule, args = argv[2], argv[3:]
    if rule == "size":
        ok = (img[0], img[1]) == (int(args[0]), int(args[1]))
        print(f"size {img[0]}x{img[1]}")
        return 0 if ok else 1
    x0, y0, x1, y1 = (int(v) for v in args[:4])
    pixels = list(box_pixels(img, x0, y0, x1, y1))
    if rule == "dominant":
        ch = "rgb".index(args[4])
        hits = sum(1 for p in pixels if all(p[ch] >= p[k] + 60 for k in range(3) if k != ch))
        frac = hits / max(1, len(pixels))
        print(f"{args[4]}-dominant fraction {frac:.3f} of {len(pixels)} pixels")
        return 0 if frac >= float(args[5]) else 1
    if rule == "bright":
        hits = sum(1 for p in pixels if min(p) >= 200)
        print(f"near-white pixels {hits}")
        return 0 if hits >= int(args[4]) else 1
    if rule == "hue":
        h0, h1, min_sat, need = float(args[4]), float(args[5]), float(args[6]), int(args[7])
        hits = 0
        for p in pixels:
            h, sat, v = colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)
            hits += h0 <= h * 360 <= h1 and sat >= min_sat and v >= 0.2
        print(f"pixels of hue {h0:g}-{h1:g}: {hits}")
        return 0 if hits >= need else 1
    if rule == "grey":
        v0, v1, need = float(args[4]), float(args[5]), int(args[6])
        hits = 0
        for p in pixels:
            _, sat, v = colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)
            hits += sat <= 0.12 and v0 <= v <= v1
        print(f"grey pixels of value {v0:g}-{v1:g}: {hits}")
        return 0 if hits >= need else 1
    print("unknown rule", rule)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
