#!/usr/bin/env python3
"""Writes the seed files of the metadata.json fuzz target: one record of each item class."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
base = '"workshopId":%s,"title":"%s","description":"%s","typeTags":%d,"playerTags":7,"themeTags":"","flags":0'


def record(kind, extra="", wid="0", title="", description="", type_tags=1):
    return ('{"type":"%s",' % kind + base % (wid, title, description, type_tags) + extra + "}").encode()


def part(path=""):
    return '{"modelPath":"%s","color1":"FF0000","color2":"","color3":""}' % path


seeds = {
    "level.json": record("", title="Castle", description="Climb it"),
    "level_v1.json": record("LevelGorvan", wid="18446744073709551615", title="Old \\u00fcnicode"),
    "lobby.json": record("LevelV1", wid="12", type_tags=2),
    "model.json": record("ModelHead", extra=',"model":"HardHat"', title="Hat"),
    "preset.json": record("RagdollPreset", extra=',"main":%s,"head":%s,"upperBody":%s,"lowerBody":%s'
                          % (part("builtin:FloppetDefaultBody"), part("builtin:FloppetHardHat"), part(), part())),
    "partial.json": b'{"title":"only a title"}',
    "wrong_kind.json": b'{"type":"Level","typeTags":"two"}',
    "not_an_object.json": b'["Level"]',
}
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
