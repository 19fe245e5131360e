#!/usr/bin/env python3
"""Writes the two small levels the level runner's tests and benchmark play through:
scenes/test/LevelA.json and scenes/test/LevelB.json; and scenes/test/Joints.json, one of each
one-axis joint of the level kit (a wheel of two turns, a slider, a two-leaf gap door, a hook on a
tether); and scenes/test/Crates.json with its saved rest poses scenes/test/Crates.poses.txt
(falling crates on a pallet that respawn as one group, moved on at checkpoints 1 and 3); and
scenes/test/Tumbler.json, the session benchmark's level (a closed drum that rocks a hundred
replicated crates, beside the figures' spawn). The
first two have checkpoints 0..2 along +x (no floor:
the tests' stand-in figures float), a pass zone after the last, a fall volume just under the ground, a machine reset by a signal and a sleeping
chain (a box resting on a box that is its parent).

Run from anywhere: python3 assets/make_test_levels.py. CI runs it and fails on a difference."""
import os

from asset_json import fall_volume, with_net_hash, write_json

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
            fall_volume(lowest=-1),
            {"name": "Machine", "components": [{"type": "ResetOnSignal", "fields": {"height": 0}}],
             "children": [{"name": "Lamp", "components": [{"type": "SetStateOnReset", "fields": {"activeOnReset": True}}]}]},
            box("ChainGround", (5, -0.5, 6), (4, 1, 4)),
            box("ChainBase", (5, 0.5, 6), (1, 1, 1), mass=1,
                children=[box("ChainTop", (0, 1, 0), (1, 1, 1), mass=1)]),
        ]}]}


def body(name, pos, size, comps, rotation=None, gravity=False, oid=None):
    o = {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "engine::RigidBody", "fields": {"mass": 1, "useGravity": gravity}}] + comps}
    if rotation is not None:
        o["rotation"] = list(rotation)
    if oid is not None:
        o["id"] = oid
    return o


def kinematic(name, pos, size, oid):
    return {"name": name, "id": oid, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "engine::RigidBody", "fields": {"isKinematic": True}}]}


def joints_level():
    """Each joint's object is its body and its axis (the leaves' local z, their slide direction,
    points away from the door's middle). Anchors are kinematic bodies (object ids
    1..4), the jointed bodies have ids 21..25; the gap door's leaves (component ids 11, 12) carry their halves of the door's range
    themselves, since they set up before the door's driver hands them theirs."""
    leaf = {"minValue": 0, "maxValue": 0.85, "maxSpeed": 0.5, "tensionDist": 0.05, "maxForce": 40}
    return {"objects": [{
        "name": "Joints",
        "children": [
            box("Ground", (0, -0.5, 0), (40, 1, 40)),
            kinematic("WheelAxle", (-6, 3, 0), (0.2, 0.2, 0.2), 1),
            body("Wheel", (-6, 3, 0), (0.3, 2, 2), [{"type": "FloppetAPI::AngularJoint", "fields": {
                "body": {"object": 21}, "anchor": {"object": 1}, "minValue": 0, "maxValue": 720, "maxSpeed": 90, "tensionDist": 10,
                "maxForce": 50}}], oid=21),
            kinematic("SliderRail", (-2, 1, 0), (0.2, 0.2, 4), 2),
            body("Slider", (-2, 1, 0), (0.5, 0.5, 0.5), [{"type": "FloppetAPI::LinearJoint", "fields": {
                "body": {"object": 22}, "anchor": {"object": 2}, "minValue": -1, "maxValue": 3, "maxSpeed": 1, "tensionDist": 0.1,
                "maxForce": 20}}], oid=22),
            kinematic("DoorFrame", (3, 3.2, 0), (3.4, 0.2, 0.2), 3),
            {"name": "GapDoor", "position": [3, 1.5, 0], "components": [
                {"type": "FloppetAPI::GapJoint", "fields": {
                    "jointA": {"component": 11}, "jointB": {"component": 12}, "minValue": 0, "maxValue": 1.7,
                    "maxSpeed": 1, "tensionDist": 0.1, "maxForce": 80}}]},
            body("LeafA", (2.25, 1.5, 0), (0.1, 2.8, 1.4), [{"type": "FloppetAPI::LinearJoint", "id": 11,
                "fields": dict(leaf, body={"object": 23}, anchor={"object": 3})}], rotation=(0, -90, 0), oid=23),
            body("LeafB", (3.75, 1.5, 0), (0.1, 2.8, 1.4), [{"type": "FloppetAPI::LinearJoint", "id": 12,
                "fields": dict(leaf, body={"object": 24}, anchor={"object": 3})}], rotation=(0, 90, 0), oid=24),
            kinematic("HookAnchor", (8, 6, 0), (0.2, 0.2, 0.2), 4),
            body("Load", (8, 3.5, 0), (1, 1, 1), [{"type": "FloppetAPI::PullJoint", "fields": {
                "body": {"object": 25}, "anchor": {"object": 4}, "useSpring": False}}], gravity=True, oid=25),
        ]}]}


CRATES = [("Crate1", (-0.6, 0.5, 0)), ("Crate2", (0.6, 0.5, 0)), ("Crate3", (0, 1.5, 0))]


def crates_level():
    """Checkpoints 0..3 along +x over a floor; a kinematic pallet (object id 30) carrying three
    crates (bodies: component ids 60..62) dropped from above it, the group a respawn root; respawn-place overrides that carry the
    pallet and its crates to checkpoints 1 and 3 once reached. The crates' saved rest poses
    (Crates.poses.txt) go to the pallet's restartable-rigid record. Scene ids: the manager 1,
    pallet 2, crates 3.."""
    def checkpoint(n):
        return {"name": "Checkpoint%d" % n, "position": [10 * n, 1, 0], "components": [
            {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [2, 2, 2]}},
            {"type": "Checkpoint", "id": 40 + n, "fields": {"number": n}}]}

    def crate(i, name, pos):
        return {"name": name, "id": 31 + i, "position": [pos[0], pos[1] + 3, pos[2]], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [1, 1, 1]}},
            {"type": "engine::RigidBody", "id": 60 + i, "fields": {"mass": 5}},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 3 + i}},
            {"type": "Multiplayer::NetBody", "fields": {"respawn": True}}]}

    def override(name, n):
        return {"name": name, "position": [10 * n, 0.25, 0], "components": [
            {"type": "RespawningBodyOverride", "fields": {"netBody": {"component": 50}, "checkpoint": {"component": 40 + n}}}]}

    pallet = {"name": "Pallet", "id": 30, "position": [0, 0.25, 0], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [3, 0.5, 2]}},
        {"type": "engine::RigidBody", "fields": {"isKinematic": True}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 2}},
        {"type": "Multiplayer::NetBody", "id": 50, "fields": {}},
        {"type": "RespawnRoot"},
        {"type": "RestartableRigid", "fields": {"initialState": [
            {"rigid": {"component": 60 + i}, "position": [p[0], p[1] + 3, p[2]], "rotation": [0, 0, 0, 1]}
            for i, (_, p) in enumerate(CRATES)]}}],
        "children": [crate(i, name, pos) for i, (name, pos) in enumerate(CRATES)]}
    return {"objects": [{
        "name": "Crates", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}},
                                        {"type": "LevelPhysicsInfo", "fields": {"levels": ["scenes/test/Crates.poses.txt"]}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            box("Floor", (15, -0.5, 0), (60, 1, 10)),
            fall_volume(lowest=-1),
        ] + [checkpoint(n) for n in range(4)] + [pallet, override("AtCheckpoint1", 1), override("AtCheckpoint3", 3)]}]}


TUMBLER_CRATES = (10, 5, 2)  # along x, along z, layers: 100
TUMBLER_INSIDE = (6.0, 3.0, 3.0)  # the drum's hollow
TUMBLER_WALL = 0.2


def tumbler_level():
    """A ground, checkpoint 0 (the figures' spawn) at the origin and, 8 along z, a closed kinematic
    drum (a compound of six walls) that rocks 40 degrees either way about x every 4 seconds and
    tumbles the hundred 0.5-unit crates inside it, each a replicated body (scene ids 2..101;
    the drum itself 102, the manager 1)."""
    ix, iy, iz = TUMBLER_INSIDE
    w = TUMBLER_WALL

    def wall(name, pos, size):
        return {"name": name, "position": list(pos), "components": [
            {"type": "engine::BoxCollider", "fields": {"size": list(size)}}]}

    walls = [wall("Bottom", (0, -(iy + w) / 2, 0), (ix + 2 * w, w, iz + 2 * w)),
             wall("Top", (0, (iy + w) / 2, 0), (ix + 2 * w, w, iz + 2 * w)),
             wall("Left", (-(ix + w) / 2, 0, 0), (w, iy, iz)),
             wall("Right", ((ix + w) / 2, 0, 0), (w, iy, iz)),
             wall("Back", (0, 0, -(iz + w) / 2), (ix, iy, w)),
             wall("Front", (0, 0, (iz + w) / 2), (ix, iy, w))]
    nx, nz, layers = TUMBLER_CRATES
    crates = []
    for layer in range(layers):
        for k in range(nz):
            for i in range(nx):
                n = len(crates)
                pos = (-2.5 + 0.55 * i, -1.2 + 0.6 * layer, -1.1 + 0.55 * k)
                crates.append({"name": "Crate%d" % n, "position": [round(c, 3) for c in pos], "components": [
                    {"type": "engine::BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
                    {"type": "engine::RigidBody", "fields": {"mass": 1}},
                    {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 2 + n}},
                    {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}]})
    drum = {"name": "Drum", "position": [0, 2.5, 8], "components": [
        {"type": "engine::RigidBody", "fields": {"isKinematic": True}},
        {"type": "FloppetAPI::Pendulum", "fields": {"axis": [1, 0, 0], "period": 4, "amplitude": 40}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 102}},
        {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}],
        "children": walls}
    # The crates are the drum's neighbours, not its children: a child would ride its parent's
    # transform instead of tumbling.
    for c in crates:
        c["position"] = [c["position"][0], c["position"][1] + 2.5, c["position"][2] + 8]
    return {"objects": [{
        "name": "Tumbler", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            box("Ground", (0, -0.5, 4), (20, 1, 20)),
            trigger("Checkpoint0", (0, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            fall_volume(lowest=-1),
            drum,
            {"name": "Crates", "children": crates}]}]}


def crates_poses():
    """The crates at rest on the pallet: one record of four lines each, every line ending in CR LF."""
    lines = []
    for name, (x, y, z) in CRATES:
        lines += ["Crates/Pallet", "Crates/Pallet/" + name, "(%g, %g, %g)" % (x, y + 0.5, z), "(0, 0, 0, 1)"]
    return "".join(line + "\r\n" for line in lines)


def write(rel, doc):
    write_json(os.path.join(HERE, rel), doc)


def main():
    write("scenes/test/LevelA.json", level("LevelA"))
    write("scenes/test/LevelB.json", level("LevelB"))
    write("scenes/test/Joints.json", joints_level())
    write("scenes/test/Crates.json", crates_level())
    write("scenes/test/Tumbler.json", with_net_hash(tumbler_level()))
    with open(os.path.join(HERE, "scenes/test/Crates.poses.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(crates_poses())


if __name__ == "__main__":
    main()
