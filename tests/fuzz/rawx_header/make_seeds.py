#!/usr/bin/env python3
"""Writes the seed files of the raw texture fuzz target."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
MAGIC = 0x58574152


def rawx(w, h, fmt, pixels, size=None):
    size = len(pixels) if size is None else size
    return struct.pack("<5i", MAGIC, w, h, fmt, size) + bytes(12) + pixels


seeds = {
    "rgb24.rawx": rawx(2, 2, 3, bytes(range(12))),
    "argb32_trailing.rawx": rawx(1, 1, 5, b"\xff\x10\x20\x30") + b"tail",
    "no_pixels.rawx": rawx(0, 0, 63, b""),
    "size_past_end.rawx": rawx(4, 4, 4, bytes(8), size=64),
}
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
