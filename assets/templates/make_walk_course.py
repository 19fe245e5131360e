#!/usr/bin/env python3
"""Writes the course the figure's muscles are tried on, scenes/test/WalkCourse.json.

One floor (top face at y = 0) running along +z from the figure's start at the origin: a flat run
of 30 units, a 2 kg box resting on a table 1.1 high, 1.5 ahead of the start (the box to reach,
grab, lift and carry), and a ledge 1 unit high across the run at its end, 32 ahead.

Run from anywhere: python3 assets/templates/make_walk_course.py. CI runs it and fails on a
difference."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from asset_json import write_json  # noqa: E402 (found through the path above)

FLOOR_LENGTH = 60
TABLE = {"position": (0, 0.55, 1.5), "size": (0.3, 1.1, 0.3)}
# Wider than its table and wide enough for both hands, which reach ahead of the shoulders: the
# hands close on the box, not on the table under it.
BOX_SIZE = (0.7, 0.3, 0.3)
BOX_MASS = 2
LEDGE = {"position": (0, 0.5, 33), "size": (10, 1.0, 2)}


def block(name, pos, size, mass=None, extra=()):
    comps = [{"type": "engine::BoxCollider", "fields": {"size": list(size)}}]
    if mass is not None:
        comps.append({"type": "engine::RigidBody", "fields": {"mass": mass}})
    return {"name": name, "position": list(pos), "components": comps + list(extra)}


def course():
    table_top = TABLE["position"][1] + TABLE["size"][1] / 2
    tx, _, tz = TABLE["position"]
    return {"objects": [
        block("Floor", (0, -0.5, FLOOR_LENGTH / 2 - 10), (12, 1, FLOOR_LENGTH)),
        block("Table", TABLE["position"], TABLE["size"]),
        block("Box", (tx, table_top + BOX_SIZE[1] / 2, tz), BOX_SIZE, mass=BOX_MASS,
              extra=[{"type": "Carryable"}]),
        block("Ledge", LEDGE["position"], LEDGE["size"]),
    ]}


def main():
    write_json(os.path.join(HERE, "../scenes/test/WalkCourse.json"), course())


if __name__ == "__main__":
    main()
