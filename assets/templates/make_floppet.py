#!/usr/bin/env python3
"""Writes the figure's object template, templates/Floppet.json, the flat floor its tests and
benchmark land on, scenes/test/Ground.json, and the course its hands and hip ball are tried on,
scenes/test/GrabCourse.json.

The figure: the root object "Floppet" is the hip ball (rigid body, sphere collider, contact
sensor that may report standing, spring joint bound to the hips at run time, the step kick) with
the figure's components; under it the "Ragdoll" object holds the sixteen capsule parts in a T pose, facing +z
with the left side at -x, each jointed to its parent part by a configurable joint (locked
position, limited swing and twist; the hands' own joints turn freely).

Run from anywhere: python3 assets/templates/make_floppet.py. CI runs it and fails on a difference."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from asset_json import write_json  # noqa: E402 (found through the path above)

X, Y, Z = 0, 1, 2  # capsule directions

# name: (position, capsule radius, capsule height, direction, mass)
PARTS = {
    "head": ((0, 1.8, 0), 0.17, 0.34, Y, 5),
    "chest": ((0, 1.45, 0), 0.14, 0.6, X, 10),
    "waist": ((0, 1.2, 0), 0.12, 0.5, X, 8),
    "hips": ((0, 0.95, 0), 0.12, 0.7, X, 10),
}
for side, s in (("left", -1), ("right", 1)):
    PARTS.update({
        side + "Arm": ((0.45 * s, 1.5, 0), 0.07, 0.35, Y, 5),
        side + "Forearm": ((0.8 * s, 1.5, 0), 0.07, 0.35, Y, 5),
        side + "Hand": ((1.05 * s, 1.5, 0), 0.07, 0.14, X, 5),
        side + "Thigh": ((0.3 * s, 0.65, 0), 0.09, 0.45, Y, 7),
        side + "Leg": ((0.3 * s, 0.22, 0), 0.08, 0.5, Y, 5),
        side + "Foot": ((0.3 * s, -0.12, 0.05), 0.08, 0.3, Z, 4),
    })

# The limbs' own up axis runs along the bone, from the joint toward the next part (shoulder to
# elbow to wrist, hip to knee to ankle): the muscles turn a limb by that axis (the arm swing,
# the relaxed arms, the step cycle, the straight standing legs). Roll in degrees about z.
LIMB_ROLL = {"leftArm": 90, "leftForearm": 90, "rightArm": -90, "rightForearm": -90,
             "leftThigh": 180, "leftLeg": 180, "rightThigh": 180, "rightLeg": 180}
# Arms twist about their bone (local y); the second axis is local x.
BONE_AXES = {"axis": [0, 1, 0], "secondaryAxis": [1, 0, 0]}

# child: (parent, anchor in the child's frame, swing limit, twist limit; None: free)
JOINTS = {"head": ("chest", (0, -0.17, 0), 40, 30), "chest": ("waist", (0, -0.12, 0), 30, 20),
          "waist": ("hips", (0, -0.12, 0), 30, 20)}
for side, s in (("left", -1), ("right", 1)):
    JOINTS.update({
        side + "Arm": ("chest", (0, -0.175, 0), 80, 40),
        side + "Forearm": (side + "Arm", (0, -0.175, 0), 80, 20),
        side + "Hand": (side + "Forearm", (-0.07 * s, 0, 0), None, None),
        side + "Thigh": ("hips", (0, -0.225, 0), 70, 20),
        side + "Leg": (side + "Thigh", (0, -0.25, 0), 70, 10),
        side + "Foot": (side + "Leg", (0, 0.09, -0.05), 30, 10),
    })

# The figure's own layer: its hands' target search looks at every other layer, so a sweep
# never stops on the figure's own arm or head.
FIGURE_LAYER = 9
GRAB_LAYERS = ~(1 << FIGURE_LAYER)  # as a signed 32-bit mask

BALL_RADIUS = 0.2
SPRING = {"spring": 2000.0, "damper": 100.0, "minDistance": 0.0, "maxDistance": 0.6}
BALL_MASS = 8


def body_id(name):
    return 100 + list(PARTS).index(name)


def part(name):
    pos, radius, height, direction, mass = PARTS[name]
    comps = [
        {"type": "engine::CapsuleCollider", "fields": {"radius": radius, "height": height, "direction": direction}},
        {"type": "engine::RigidBody", "id": body_id(name), "fields": {"mass": mass, "angularDrag": 0.05}},
    ]
    if name in JOINTS:
        parent, anchor, swing, twist = JOINTS[name]
        free = swing is None
        fields = {
            "connectedBody": {"component": body_id(parent)},
            "anchor": list(anchor),
            **(BONE_AXES if name.endswith("Arm") or name.endswith("Forearm") else {}),
            "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
            "angularXMotion": "Free" if free else "Limited",
            "angularYMotion": "Free" if free else "Limited",
            "angularZMotion": "Free" if free else "Limited",
        }
        if not free:
            fields.update({"lowAngularXLimit": {"limit": -twist}, "highAngularXLimit": {"limit": twist},
                           "angularYLimit": {"limit": swing}, "angularZLimit": {"limit": swing}})
        comps.append({"type": "engine::ConfigurableJoint", "fields": fields})
    obj = {"name": name, "position": list(pos), "layer": FIGURE_LAYER, "components": comps}
    if name in LIMB_ROLL:
        obj["rotation"] = [0, 0, LIMB_ROLL[name]]
    return obj


def figure():
    return {"objects": [{
        "name": "Floppet",
        "tag": "Player",
        "layer": FIGURE_LAYER,
        "components": [
            {"type": "engine::SphereCollider", "fields": {"radius": BALL_RADIUS}},
            {"type": "engine::RigidBody", "fields": {"mass": BALL_MASS, "angularDrag": 0.05}},
            {"type": "engine::SpringJoint", "fields": dict(SPRING)},
            {"type": "CollisionSensor", "fields": {"groundCheck": True}},
            {"type": "Ball"},
            {"type": "FloppetMotion2", "fields": {"grabLayers": GRAB_LAYERS}},
            {"type": "GrabManager"},
            {"type": "GroundManager"},
            {"type": "Floppet"},
            {"type": "StatMonitorFloppet"},
        ],
        "children": [{"name": "Ragdoll", "components": [{"type": "Ragdoll"}],
                      "children": [part(n) for n in PARTS]}],
    }]}


def ground():
    return {"objects": [{"name": "Ground", "position": [0, -0.5, 0],
                         "components": [{"type": "engine::BoxCollider", "fields": {"size": [200, 1, 200]}}]}]}


def box(name, pos, size, tag=None, mass=None, extra=(), children=()):
    comps = [{"type": "engine::BoxCollider", "fields": {"size": list(size)}}]
    if mass is not None:
        comps.append({"type": "engine::RigidBody", "fields": {"mass": mass}})
    obj = {"name": name, "position": list(pos), "components": comps + list(extra)}
    if tag:
        obj["tag"] = tag
    if children:
        obj["children"] = list(children)
    return obj


def course():
    """Each piece stands apart on one floor (top face at y = 0), so a case can bring a hand to
    one of them without touching the others."""
    door_hinge = {"type": "engine::HingeJoint", "fields": {"anchor": [-0.5, 0, 0], "axis": [0, 1, 0]}}
    return {"objects": [
        box("Floor", (0, -0.5, 0), (40, 1, 40)),
        # A loose box to carry.
        box("Box", (-4, 0.25, 0), (0.5, 0.5, 0.5), mass=2),
        # A door on a hinge at its left edge; its handle is a child collider of the door's body.
        box("Door", (0, 1.0, 4), (1.0, 2.0, 0.1), mass=10, extra=[door_hinge],
            children=[box("Handle", (0.35, 0, -0.1), (0.1, 0.1, 0.1))]),
        # A kerb 0.1 high, long across the walk along +x.
        box("Kerb", (4, 0.05, 0), (1.0, 0.1, 6.0)),
        # Level geometry no hand may hold.
        box("NoGrabPost", (-4, 0.75, 4), (0.5, 1.5, 0.5), tag="NoGrab"),
        # A zone inside which hands hold nothing.
        {"name": "NoGrabZone", "position": [8, 1, 0], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": True}},
            {"type": "FloppetAPI::ReleaseGrabTrigger"}]},
    ]}


def write(rel, doc):
    write_json(os.path.join(HERE, rel), doc)


def main():
    write("Floppet.json", figure())
    write("../scenes/test/Ground.json", ground())
    write("../scenes/test/GrabCourse.json", course())


if __name__ == "__main__":
    main()
