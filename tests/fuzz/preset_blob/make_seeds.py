#!/usr/bin/env python3
"""Writes the seed files of the preset blob fuzz target."""
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def part(path=""):
    return '{"modelPath":"%s","color1":"","color2":"","color3":""}' % path


record = ('{"type":"RagdollPreset","workshopId":0,"title":"","description":"","typeTags":1,"playerTags":7,'
          '"themeTags":"","flags":0,"main":%s,"head":%s,"upperBody":%s,"lowerBody":%s}'
          % (part("builtin:FloppetDefaultBody"), part("builtin:FloppetHardHat"), part(), part())).encode()
head = struct.pack(">I", len(record)) + record
texture = b"\x89PNGDATA"
seeds = {
    "default.blob": head + b"\x00",
    "head_texture.blob": head + b"\x40" + struct.pack(">I", len(texture)) + texture + b"\x00",
    "four_textures.blob": head + b"".join(b"\x80" + struct.pack(">I", 2) + b"ab" for _ in range(4)),
}
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
