#!/usr/bin/env python3
"""Reads an 8-bit RGB/RGBA PNG with the standard library and checks pixel rules.

    png_pixels.py FILE RULE ARGS... [RULE ARGS...]...
Rules, each checked on the one decoded picture (decoding is most of the time):
    size W H
    dominant X0 Y0 X1 Y1 CHANNEL MIN_FRACTION
        at least MIN_FRACTION of the box's pixels have CHANNEL (r, g or b) above both others by 60
    bright X0 Y0 X1 Y1 MIN_COUNT
        at least MIN_COUNT pixels of the box are near white (every channel >= 200)
    hue X0 Y0 X1 Y1 H0 H1 MIN_SAT MIN_COUNT
        at least MIN_COUNT pixels of the box have a hue from H0 to H1 degrees, a saturation of
        at least MIN_SAT and are not dark (value >= 0.2): a material's colour under any light
    grey X0 Y0 X1 Y1 V0 V1 MIN_COUNT
        at least MIN_COUNT pixels of the box are grey (saturation <= 0.12) with a value from V0
        to V1
    not RULE ARGS...
        the rule does not hold
Boxes are in pixels from the top left, X1/Y1 exclusive. Prints what each rule measured; exit 0
when every rule holds, 1 when one does not, 2 on a rule it does not know.
"""
import colorsys
import struct
import sys
import zlib
from itertools import accumulate

ARG_COUNTS = {"size": 2, "dominant": 6, "bright": 5, "hue": 8, "grey": 7}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, [], 0, 0, 0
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
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = unfilter(raw[start], raw[start + 1:start + 1 + stride], prev, channels)
        rows.append(row)
        prev = row
    return width, height, channels, rows


def unfilter(kind, line, prev, n):
    """One row from its filtered bytes and the row above (both of the same length)."""
    size = len(line)
    if kind == 0:
        return bytes(line)
    if kind == 1:  # Sub: a running sum along each channel
        out = bytearray(size)
        for c in range(n):
            out[c::n] = bytes(accumulate(line[c::n], lambda a, b: (a + b) & 255))
        return bytes(out)
    if kind == 2:  # Up: bytewise sums of two rows at once, as integers with no carry between bytes
        low, high = int.from_bytes(b"\x7f" * size, "big"), int.from_bytes(b"\x80" * size, "big")
        x, b = int.from_bytes(line, "big"), int.from_bytes(prev, "big")
        return (((x & low) + (b & low)) ^ ((x ^ b) & high)).to_bytes(size, "big")
    out = bytearray(line)
    if kind == 3:  # Average
        for i in range(size):
            a = out[i - n] if i >= n else 0
            out[i] = (out[i] + ((a + prev[i]) >> 1)) & 255
        return bytes(out)
    for i in range(n):  # Paeth: left and upper left are 0 in the first pixel
        out[i] = (out[i] + prev[i]) & 255
    for i in range(n, size):
        a, b, c = out[i - n], prev[i], prev[i - n]
        pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
        out[i] = (out[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    return bytes(out)


def box_pixels(img, x0, y0, x1, y1):
    width, height, channels, rows = img
    for y in range(max(0, y0), min(height, y1)):
        row = rows[y]
        for x in range(max(0, x0), min(width, x1)):
            yield row[x * channels:x * channels + 3]


def check(img, rule, args):
    """Whether the rule holds, and what it measured."""
    if rule == "size":
        return (img[0], img[1]) == (int(args[0]), int(args[1])), f"size {img[0]}x{img[1]}"
    x0, y0, x1, y1 = (int(v) for v in args[:4])
    pixels = list(box_pixels(img, x0, y0, x1, y1))
    if rule == "dominant":
        ch = "rgb".index(args[4])
        hits = sum(1 for p in pixels if all(p[ch] >= p[k] + 60 for k in range(3) if k != ch))
        frac = hits / max(1, len(pixels))
        return frac >= float(args[5]), f"{args[4]}-dominant fraction {frac:.3f} of {len(pixels)} pixels"
    if rule == "bright":
        hits = sum(1 for p in pixels if min(p) >= 200)
        return hits >= int(args[4]), f"near-white pixels {hits}"
    if rule == "hue":
        h0, h1, min_sat, need = float(args[4]), float(args[5]), float(args[6]), int(args[7])
        hits = 0
        for p in pixels:
            h, sat, v = colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)
            hits += h0 <= h * 360 <= h1 and sat >= min_sat and v >= 0.2
        return hits >= need, f"pixels of hue {h0:g}-{h1:g}: {hits}"
    v0, v1, need = float(args[4]), float(args[5]), int(args[6])
    hits = 0
    for p in pixels:
        _, sat, v = colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)
        hits += sat <= 0.12 and v0 <= v <= v1
    return hits >= need, f"grey pixels of value {v0:g}-{v1:g}: {hits}"


def main(argv):
    img = read_png(argv[1])
    words, status = argv[2:], 0
    while words:
        negate = words[0] == "not"
        if negate:
            words = words[1:]
        rule = words[0] if words else ""
        if rule not in ARG_COUNTS or len(words) <= ARG_COUNTS[rule]:
            print("unknown rule or missing arguments:", " ".join(words))
            return 2
        args, words = words[1:1 + ARG_COUNTS[rule]], words[1 + ARG_COUNTS[rule]:]
        holds, measured = check(img, rule, args)
        ok = holds != negate
        print(f"{'ok' if ok else 'FAILS'}: {'not ' if negate else ''}{rule} {' '.join(args)}: {measured}")
        status = status or (0 if ok else 1)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
