#!/usr/bin/env python3
"""Draws the busy animation of the data refresh (24 x 24, eight frames: a
ring of eight dots with a darker head running round) and writes it as an
animated GIF. Run: python3 makegif.py 1000-refresh.gif"""
import math
import struct
import sys

SIZE = 24
FRAMES = 8
# palette: 0 transparent background, 1..8 the dot shades from light to dark
SHADES = [(0xFF, 0xFF, 0xFF)] + [(0xC0 - i * 0x14, 0xC8 - i * 0x14, 0xDC - i * 0x0E) for i in range(8)]
SHADES += [(0, 0, 0)] * (16 - len(SHADES))


def frame(n):
    px = [[0] * SIZE for _ in range(SIZE)]
    for d in range(8):
        ang = 2 * math.pi * d / 8 - math.pi / 2
        cx = SIZE / 2 - 0.5 + 8 * math.cos(ang)
        cy = SIZE / 2 - 0.5 + 8 * math.sin(ang)
        age = (n - d) % 8          # 0: the head
        shade = 8 - age            # 8 darkest
        r = 2.6 if age == 0 else 2.2
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    px[y][x] = shade
    return px


def lzw(pixels, min_code=4):
    # Plain codes, a clear code before the table would need wider codes: the
    # code width stays min_code + 1 bits.
    clear, end = 1 << min_code, (1 << min_code) + 1
    width = min_code + 1
    room = (1 << width) - end - 2
    codes = [clear]
    for i, p in enumerate(pixels):
        if i and i % room == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_code])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return blocks + b"\x00"


def main(path):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0)  # global table of 16
    for r, g, b in SHADES:
        data += bytes([r, g, b])
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for n in range(FRAMES):
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, 10, 0, 0)  # 0.1 s, restore, transparent 0
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        data += lzw([p for row in frame(n) for p in row])
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
