#!/usr/bin/env python3
"""Seeds for render_png: small valid PNGs (grey, RGB, RGBA, palette, 16-bit, interlaced)."""
import os
import struct
import zlib

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
os.makedirs(here, exist_ok=True)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(w, h, depth, colour, row, extra=b"", interlace=0):
    raw = b"".join(b"\0" + row(y) for y in range(h))
    ihdr = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


seeds = {
    "grey4x4.png": png(4, 4, 8, 0, lambda y: bytes(range(y * 4, y * 4 + 4))),
    "rgb3x2.png": png(3, 2, 8, 2, lambda y: bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])),
    "rgba2x2.png": png(2, 2, 8, 6, lambda y: bytes([10, 20, 30, 128, 200, 100, 50, 255])),
    "palette2x2.png": png(2, 2, 8, 3, lambda y: bytes([0, 1]), extra=chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255]))),
    "grey16_2x1.png": png(2, 1, 16, 0, lambda y: bytes([0x12, 0x34, 0xFF, 0xFF])),
    "interlaced8x8.png": png(8, 8, 8, 2, lambda y: bytes((x * 30 + y * 7) & 0xFF for x in range(24)), interlace=1),
}
for name, b in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(b)
