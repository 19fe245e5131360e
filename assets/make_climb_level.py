#!/usr/bin/env python3
"""Writes scenes/Climb.json, the blockout of the rope level: a path (along the level's +x, the world's +z) under a gantry from
which things hang to be swung on and climbed - two hanging ropes, a rope on a winch whose crank
stands across the path like a turnstile (a figure walking through turns it, and the turning,
counted by an angle control, lets the rope out from half to one and a half times its length), a
bendable bar beside the path that dents where it is struck hard, a chain whose weight pulls itself
back toward its hook when it is dragged too far, and a tire swing, the wheel gripping sideways
where it touches. Checkpoints 0 and 1 along the path, the pass zone at its end, a fall volume
just under the ground.

The winch creaks ("ropeCreak") each time its crank has let the rope out past a quarter.

The level's scope replicates the ropes (their bones as a chain of points), the bar's dents and the
crank to joined clients.

Object ids: the gantry's kinematic beam 1 (its body component 100), rope handles 40..49, the crank
28, the winch rope 50, the chain's weight 60, the swing 70 (its body 170) and its wheel 71;
component ids from 200 (joints) and 300 (nodes), 400 (sound emitters). Scene ids of the replicated
objects from 10. Each solid is drawn by a cube on a child the size of its collider.

Run from anywhere: python3 assets/make_climb_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, trigger, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience

HERE = os.path.dirname(os.path.abspath(__file__))

GROUND = (0.55, 0.6, 0.5, 1)
BEAM = (0.3, 0.3, 0.33, 1)
WALL = (0.5, 0.5, 0.55, 1)
ROPE = (0.72, 0.58, 0.36, 1)
CRANK = (0.85, 0.2, 0.15, 1)
BAR = (0.6, 0.62, 0.68, 1)
CHAIN = (0.4, 0.4, 0.42, 1)
TIRE = (0.12, 0.12, 0.12, 1)
SEAT = (0.45, 0.3, 0.18, 1)

BEAM_Y = 7


def link(component, socket, initial=0.0):
    return {"connectedNode": {"component": component}, "connectedSocket": socket, "initialValue": initial}


def replicated(scene_id):
    return [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}}]


def handle(name, oid, pos):
    return {"name": name, "id": oid, "position": list(pos)}


def rope(name, scene_id, kind, top, bottom, top_id, fields, oid=None):
    """A rope of `kind` from `top` (pinned to the gantry's beam) down to `bottom`, drawn as a tube."""
    comps = replicated(scene_id) + [
        {"type": "engine::MeshFilter"},
        {"type": "engine::MeshRenderer", "fields": {"color": list(ROPE)}},
        {"type": kind, "fields": dict({
            "handles": [{"object": top_id}, {"object": top_id + 1}],
            "fixStart": True, "startBody": {"component": 100}}, **fields)}]
    o = {"name": name, "components": comps,
         "children": [handle(name + "Top", top_id, top), handle(name + "Bottom", top_id + 1, bottom)]}
    if oid is not None:
        o["id"] = oid
    return o


def body(name, oid, pos, size, comps, color, mass=1, gravity=True, rid=None, center=(0, 0, 0)):
    rb = {"type": "engine::RigidBody", "fields": {"mass": mass, "useGravity": gravity}}
    if rid is not None:
        rb["id"] = rid
    return {"name": name, "id": oid, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size), "center": list(center)}}, rb] + comps,
        "children": [box_mesh(name + "Mesh", size, color, center)]}


def gantry():
    return [
        {"name": "Gantry", "id": 1, "position": [15, BEAM_Y + 0.25, 0], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [24, 0.5, 0.5]}},
            {"type": "engine::RigidBody", "id": 100, "fields": {"isKinematic": True}}],
         "children": [box_mesh("GantryMesh", (24, 0.5, 0.5), BEAM)]},
        {"name": "GantryPostNear", "position": [3.25, BEAM_Y / 2, -3], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.5, BEAM_Y, 0.5]}}],
         "children": [box_mesh("GantryPostNearMesh", (0.5, BEAM_Y, 0.5), BEAM)]},
        {"name": "GantryPostFar", "position": [26.75, BEAM_Y / 2, -3], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.5, BEAM_Y, 0.5]}}],
         "children": [box_mesh("GantryPostFarMesh", (0.5, BEAM_Y, 0.5), BEAM)]},
    ]


def hanging_ropes():
    # Beside the path (z = 1.5), within a step of a figure walking along it.
    return [
        rope("HangingRope1", 10, "Rope", (6, BEAM_Y, 1.5), (6, 1.2, 1.5), 40, {}),
        rope("HangingRope2", 11, "Rope", (8, BEAM_Y, 1.5), (8, 1.2, 1.5), 42, {"lengthMultiplier": 1.1}),
    ]


def winch():
    # The crank is a turnstile: an arm on a free hinge about y, from its pivot beside the path
    # across it. Either way it turns, the angle control (wrapping, one turn for the whole range)
    # moves the winch rope's value off its compressed start.
    crank = body("Crank", 28, (12, 1, -1.3), (0.15, 0.15, 2.4), replicated(14) + [
        {"type": "engine::HingeJoint", "id": 200, "fields": {"axis": [0, 1, 0]}},
        {"type": "FloppetAPI::ControlFromAngle", "id": 300, "fields": {
            "target": {"object": 50}, "axis": "Y", "rangeRotations": 1, "clampFullRotation": False}}],
        CRANK, gravity=False, center=(0, 0, 1.2))
    winch_rope = rope("WinchRope", 12, "RopeExtend", (14, BEAM_Y, -2), (14, 3, -2), 44,
                      {"targetExtend": 0, "extend": 1.5, "compress": 0.5}, oid=50)
    creak = {"name": "WinchCreak", "position": [14, BEAM_Y - 1, -2], "components": [
        {"type": "Sound2", "id": 400, "fields": {"group": "Climb", "sample": "ropeCreak"}},
        {"type": "FloppetAPI::SignalMathThreshold", "id": 301, "fields": {"input": link(300, "output"), "treshold": 0.25}},
        {"type": "FloppetAPI::SignalSoundTrigger", "fields": {"input": link(301, "output")}}]}
    return [crank, winch_rope, creak]


def bendable_bar():
    # Low beside the path on the near side, on two posts: a bar to strike or stand on.
    return [
        {"name": "BendBar", "components": replicated(13) + [
            {"type": "engine::MeshFilter"},
            {"type": "engine::MeshRenderer", "fields": {"color": list(BAR)}},
            {"type": "Bendable", "fields": {
                "handles": [{"object": 46}, {"object": 47}], "radius": 0.08, "treshold": 500}}],
         "children": [handle("BendBarStart", 46, (16, 0.9, -2.2)), handle("BendBarEnd", 47, (22, 0.9, -2.2))]},
        {"name": "BendBarPostStart", "position": [16, 0.4, -2.2], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 0.8, 0.2]}}],
         "children": [box_mesh("BendBarPostStartMesh", (0.2, 0.8, 0.2), BEAM)]},
        {"name": "BendBarPostEnd", "position": [22, 0.4, -2.2], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 0.8, 0.2]}}],
         "children": [box_mesh("BendBarPostEndMesh", (0.2, 0.8, 0.2), BEAM)]},
    ]


def chain():
    # A chain of rope bones down from its hook to a weight on a string; dragged more than 4.5 from
    # the hook, the weight pulls itself back toward it.
    chain_rope = rope("Chain", 15, "Rope", (19, BEAM_Y, 1.5), (19, 3, 1.5), 48, {"rigidSegments": 8, "radius": 0.06})
    weight = body("ChainWeight", 60, (19, 2.6, 1.5), (0.4, 0.4, 0.4), [
        {"type": "StringJoint", "fields": {
            "connectedBody": {"component": 100}, "anchor": [0, 0.2, 0], "autoConfigureConnectedAnchor": True,
            "autoconfigureStringLength": True}},
        {"type": "UnhookChainOnStretch", "fields": {"chainRoot": {"object": 48}, "maxLength": 4.5}}],
        CHAIN, mass=2)
    return [chain_rope, weight]


def tire_swing():
    # A seat hung on two strings; the wheel below it on a hinge about x, gripping sideways.
    seat = body("SwingSeat", 70, (24, 3, 1.5), (1, 0.1, 0.6), [
        {"type": "StringJoint", "fields": {
            "connectedBody": {"component": 100}, "anchor": [-0.45, 0, 0], "autoConfigureConnectedAnchor": True,
            "autoconfigureStringLength": True}},
        {"type": "StringJoint", "fields": {
            "connectedBody": {"component": 100}, "anchor": [0.45, 0, 0], "autoConfigureConnectedAnchor": True,
            "autoconfigureStringLength": True}}],
        SEAT, mass=2, rid=170)
    wheel = body("TireWheel", 71, (24, 2.5, 1.5), (0.3, 0.8, 0.8), [
        {"type": "engine::HingeJoint", "id": 201, "fields": {"axis": [1, 0, 0], "connectedBody": {"component": 170}}},
        {"type": "Tire"}], TIRE, mass=1)
    return [seat, wheel]


def climb_level():
    return {"objects": [sun(), {
        # Laid out along its own +x, turned so that the path runs along the world's +z, the way a
        # figure faces when it spawns.
        "name": "Climb", "rotation": [0, -90, 0],
        "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            {"name": "Ground", "position": [15, -0.5, 0], "components": [
                {"type": "engine::BoxCollider", "fields": {"size": [36, 1, 10]}}],
             "children": [box_mesh("GroundMesh", (36, 1, 10), GROUND)]},
            {"name": "SideWall", "position": [15, 1.5, 4.75], "components": [
                {"type": "engine::BoxCollider", "fields": {"size": [36, 3, 0.5]}}],
             "children": [box_mesh("SideWallMesh", (36, 3, 0.5), WALL)]},
            trigger("Checkpoint0", (0, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            trigger("Checkpoint1", (16, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
            trigger("PassZone", (29, 1, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
            fall_volume(lowest=-1),
        ] + gantry() + hanging_ropes() + winch() + bendable_bar() + chain() + tire_swing()}]}


def climb_ambience(level):
    """The gantry's machinery over a bed of wind; the winch end is the loudest."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Climb",
                         [("WindBed", "wind"), ("MachineryBed", "machinery")],
                         [{"name": "Course", "position": (15, 4, 0), "size": (44, 16, 14),
                           "beds": [("WindBed", 0.6), ("MachineryBed", 0.3)]},
                          {"name": "Winch", "position": (13, 4, 0), "size": (8, 10, 10), "priority": 1,
                           "transition": 1.5, "beds": [("WindBed", 0.3), ("MachineryBed", 0.8)]}],
                         [{"name": "GantryReverb", "position": (15, 6, 0), "size": (30, 6, 10),
                           "settings": {"level": -9, "delay": 0.6}}], song="LevelTheme1")


def main():
    write_json(os.path.join(HERE, "scenes/Climb.json"), with_net_hash(with_sound_state(climb_ambience(climb_level()), os.path.join(HERE, "Audio"))))


if __name__ == "__main__":
    main()
