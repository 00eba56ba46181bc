#!/usr/bin/env python3
"""Makes a photo-like grey PNG of a code from a 24-bit BMP: turned by a few degrees, on a
background lit unevenly, with lower contrast and seeded noise.

    photo_like.py CODE.bmp OUT.png
"""
import math
import random
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 24:
        sys.exit("photo_like: a 24-bit BMP is needed")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row_index = abs(height) - 1 - y if height > 0 else y
        start = offset + row_index * stride
        rows.append([sum(data[start + 3 * x:start + 3 * x + 3]) // 3 for x in range(width)])
    return width, abs(height), rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main(source, target):
    width, height, pixels = read_bmp(source)
    size = int(max(width, height) * 1.4)
    angle = math.radians(7)
    cos, sin = math.cos(angle), math.sin(angle)
    rng = random.Random(16)
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            # The source pixel under this one, turned about the centres.
            dx, dy = x - size / 2, y - size / 2
            sx = int(cos * dx + sin * dy + width / 2)
            sy = int(-sin * dx + cos * dy + height / 2)
            value = pixels[sy][sx] if 0 <= sx < width and 0 <= sy < height else 255
            light = 0.75 + 0.25 * x / size - 0.1 * y / size
            grey = 40 + value * 0.7 * light + rng.gauss(0, 8)
            row.append(max(0, min(255, int(grey))))
        out.append(row)
    write_png(target, size, size, out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
