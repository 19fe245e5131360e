#!/usr/bin/env python3
"""Writes the two small levels the level runner's tests and benchmark play through:
scenes/test/LevelA.json and scenes/test/LevelB.json. Each has checkpoints 0..2 along +x (no floor:
the tests' stand-in figures float), a pass zone after the last, a fall volume far below, a machine reset by a signal and a sleeping
chain (a box resting on a box that is its parent).

Run from anywhere: python3 assets/make_test_levels.py. CI runs it and fails on a difference."""
import os

from asset_json import write_json

HERE = os.path.dirname(os.path.abspath(__file__))


def trigger(name, pos, size, component):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
        component]}


def box(name, pos, size, mass=None, children=None):
    comps = [{"type": "engine::BoxCollider", "fields": {"size": list(size)}}]
    if mass is not None:
        comps.append({"type": "engine::RigidBody", "fields": {"mass": mass}})
    o = {"name": name, "position": list(pos), "components": comps}
    if children:
        o["children"] = children
    return o


def level(name):
    return {"objects": [{
        "name": name, "components": [{"type": "BuiltinLevel"}],
        "children": [
            trigger("Checkpoint0", (0, 0, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            trigger("Checkpoint1", (10, 0, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
            trigger("Checkpoint2", (20, 0, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 2}}),
            trigger("PassZone", (30, 0, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
            trigger("FallVolume", (0, -30, 0), (400, 2, 400), {"type": "FallTrigger"}),
            {"name": "Machine", "components": [{"type": "ResetOnSignal", "fields": {"height": 0}}],
             "children": [{"name": "Lamp", "components": [{"type": "SetStateOnReset", "fields": {"activeOnReset": True}}]}]},
            box("ChainGround", (5, -0.5, 6), (4, 1, 4)),
            box("ChainBase", (5, 0.5, 6), (1, 1, 1), mass=1,
                children=[box("ChainTop", (0, 1, 0), (1, 1, 1), mass=1)]),
        ]}]}


def write(rel, doc):
    write_json(os.path.join(HERE, rel), doc)


def main():
    write("scenes/test/LevelA.json", level("LevelA"))
    write("scenes/test/LevelB.json", level("LevelB"))


if __name__ == "__main__":
    main()
