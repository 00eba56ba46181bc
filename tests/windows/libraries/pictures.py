#!/usr/bin/env python3
"""The pictures the check of the Windows libraries decodes (tests/windows/libraries_test.sh).

    pictures.py make DIR        writes into DIR:
        pattern.ppm, pattern.rgb    35 pixels of different colours, as PPM and as raw RGB
        pattern.png                 those pixels as PNG, rows filtered with None and Sub
        pattern.gif                 those pixels as GIF (codes written without compression)
        photo.ppm                   a photo-like picture (gradients and noise) for the lossy formats
    pictures.py rgb IN.ppm OUT      the pixels of a binary PPM as raw RGB

Each writer here is the format's plain procedure, written out by hand from its published format,
so that what the Windows decoders give back can be compared with pixels known without them.
"""
import random
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 7, 5


def pattern():
    """Row-major RGB triples, every one different."""
    return [((x * 37 + y * 11) % 256, (y * 51 + 3) % 256, (x * y * 13 + x + 7) % 256)
            for y in range(HEIGHT) for x in range(WIDTH)]


def ppm(width, height, pixels):
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(c for p in pixels for c in p)


def png(width, height, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = bytearray()
    for y in range(height):
        row = bytes(c for p in pixels[y * width:(y + 1) * width] for c in p)
        if y % 2 == 0:
            raw += b"\x00" + row
        else:  # Sub: each byte less the byte of the pixel to its left
            raw += b"\x01" + bytes((row[i] - (row[i - 3] if i >= 3 else 0)) % 256 for i in range(len(row)))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


def gif(width, height, pixels):
    colours = list(dict.fromkeys(pixels))
    assert len(colours) <= 64
    palette = b"".join(bytes(c) for c in colours) + b"\x00" * 3 * (64 - len(colours))
    indices = [colours.index(p) for p in pixels]
    # LZW with 6-bit colours: clear is 64, end 65, codes 7 bits wide. A clear code every 32 pixels
    # keeps the decoder's table below 128 entries, so the width never grows.
    codes = []
    for i, index in enumerate(indices):
        if i % 32 == 0:
            codes.append(64)
        codes.append(index)
    codes.append(65)
    stream, bits, count = bytearray(), 0, 0
    for code in codes:
        bits |= code << count
        count += 7
        while count >= 8:
            stream.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        stream.append(bits)
    blocks = b"".join(bytes([len(stream[i:i + 255])]) + stream[i:i + 255] for i in range(0, len(stream), 255))
    screen = struct.pack("<HHBBB", width, height, 0x80 | (5 << 4) | 5, 0, 0)
    image = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    return b"GIF89a" + screen + palette + image + b"\x06" + blocks + b"\x00;"


def photo():
    """48 x 32 pixels of smooth colour with a little noise, like a photograph's."""
    rng = random.Random(16)
    width, height = 48, 32
    pixels = []
    for y in range(height):
        for x in range(width):
            noise = rng.randint(-12, 12)
            pixels.append(tuple(max(0, min(255, v + noise)) for v in
                                (x * 5 + 10, y * 7 + 20, 200 - x * 2 - y * 3)))
    return width, height, pixels


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        out = Path(argv[2])
        out.mkdir(parents=True, exist_ok=True)
        pixels = pattern()
        (out / "pattern.ppm").write_bytes(ppm(WIDTH, HEIGHT, pixels))
        (out / "pattern.rgb").write_bytes(bytes(c for p in pixels for c in p))
        (out / "pattern.png").write_bytes(png(WIDTH, HEIGHT, pixels))
        (out / "pattern.gif").write_bytes(gif(WIDTH, HEIGHT, pixels))
        (out / "photo.ppm").write_bytes(ppm(*photo()))
        return 0
    if len(argv) == 4 and argv[1] == "rgb":
        data = Path(argv[2]).read_bytes()
        fields, at = [], 0
        while len(fields) < 4:  # magic, width, height, maximum; comments are not written here
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        if fields[0] != b"P6" or fields[3] != b"255":
            sys.exit(f"{argv[2]}: not an 8-bit binary PPM")
        Path(argv[3]).write_bytes(data[at + 1:])
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
