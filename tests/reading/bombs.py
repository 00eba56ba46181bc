#!/usr/bin/env python3
"""Small picture files whose headers claim huge pictures, for measuring what reading them costs
and as seeds and fixtures. Usage: bombs.py FOLDER [--small]

  jpeg-30000.jpg   a baseline grey JPEG of a few hundred bytes claiming 30000 x 30000 pixels
  png-20000.png    a whole PNG of 20000 x 20000 grey pixels, all black (about 380 KB deflated);
                   with --small only its first 2 KiB of pixel data, the header unchanged
and with --small, headers alone (and a little data) claiming too much in each other format:
  gif-65535.gif, gif-frame-60000.gif (a 100 x 100 picture whose first frame claims more),
  webp-16384.webp, bmp-40000.bmp, bmp-70000x1.bmp
"""
import struct
import sys
import zlib
from pathlib import Path


def png_chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bomb(side: int, small: bool) -> bytes:
    header = struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0)  # 8-bit grey, no interlace
    squeeze = zlib.compressobj(9)
    row = bytes(side + 1)  # filter byte 0, then black pixels
    data = b"".join(squeeze.compress(row) for _ in range(side)) + squeeze.flush()
    if small:
        data = data[:2048]
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data) + png_chunk(b"IEND", b"")


def jpeg_segment(marker: int, body: bytes) -> bytes:
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def jpeg_bomb(side: int) -> bytes:
    quant = jpeg_segment(0xDB, b"\x00" + bytes([1] * 64))
    frame = jpeg_segment(0xC0, struct.pack(">BHHB", 8, side, side, 1) + b"\x01\x11\x00")
    # The usual luminance tables of the standard's annex K.
    dc_counts = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
    dc_values = list(range(12))
    ac_counts = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
    ac_values = bytes.fromhex(
        "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435"
        "363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798"
        "999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4"
        "f5f6f7f8f9fa")
    tables = jpeg_segment(0xC4, b"\x00" + bytes(dc_counts) + bytes(dc_values) + b"\x10" + bytes(ac_counts) + ac_values)
    scan = jpeg_segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    # A few blocks of grey, then the data runs out before the end marker.
    entropy = bytes([0x28, 0xA2, 0x8A, 0x28, 0xA2, 0x8A, 0x28, 0xA2])
    return b"\xff\xd8" + quant + frame + tables + scan + entropy + b"\xff\xd9"


def gif_bomb(screen: int, frame: int) -> bytes:
    # A palette of black and white, then one frame with two bytes of LZW data.
    header = b"GIF89a" + struct.pack("<HHBBB", screen, screen, 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff"
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, frame, frame, 0) + b"\x02\x02\x44\x01\x00"
    return header + image + b"\x3b"


def webp_bomb(side: int) -> bytes:
    # A lossless bitstream: its signature, then 14 bits each of width - 1 and height - 1.
    bits = (side - 1) | (side - 1) << 14
    body = b"\x2f" + struct.pack("<I", bits) + bytes(16)
    chunk = b"VP8L" + struct.pack("<I", len(body)) + body
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def bmp_bomb(width: int, height: int) -> bytes:
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    data = bytes(64)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data


def main() -> None:
    folder = Path(sys.argv[1])
    small = "--small" in sys.argv[2:]
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "jpeg-30000.jpg").write_bytes(jpeg_bomb(30000))
    (folder / "png-20000.png").write_bytes(png_bomb(20000, small))
    if small:
        (folder / "gif-65535.gif").write_bytes(gif_bomb(65535, 16))
        (folder / "gif-frame-60000.gif").write_bytes(gif_bomb(100, 60000))
        (folder / "webp-16384.webp").write_bytes(webp_bomb(16384))
        (folder / "bmp-40000.bmp").write_bytes(bmp_bomb(40000, 40000))
        (folder / "bmp-70000x1.bmp").write_bytes(bmp_bomb(70000, 1))


if __name__ == "__main__":
    main()
