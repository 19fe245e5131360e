#!/usr/bin/env python3
"""Writes scenes/Carry.json, the third level's blockout, and the plate and elevator samples
scenes/test/PlateSample.json and scenes/test/ElevatorSample.json.

Carry runs along +x from checkpoint 0 to the pass zone:
- a zone around the start, which the figures occupy as they arrive: the lamp beside it lights
  and stays lit while someone is inside;
- a pressure plate on the path: standing on it lifts the elevator beside it to the ledge, where
  the crates wait;
- two crates to carry to the two pads in front of the gap door: each pad is a zone that counts
  the crates on it, and the door's two leaves part only while both pads hold a crate;
- a belt from the foot of the ledge towards the door, beside the path: a crate pushed off the
  ledge lands on it and rides to the pads' side of the level;
- checkpoints 0..2 along the way, the pass zone after the door and a fall volume under the
  ground.

Each piece is a function returning its objects, and carry_level() lists them in walking order:
a later piece (a conveyor between the ledge and the pads, say) is one more function and one more
entry in that list. Object ids: kinematic anchors 1..9, moving bodies 21..39; component ids from
100 (rigid bodies), 200 (joints), 300 (nodes and signals), the belt's from 901. Scene ids of
replicated objects from 10.

Run from anywhere: python3 assets/make_carry_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, trigger, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience
from make_rail_levels import Ids, conveyor

HERE = os.path.dirname(os.path.abspath(__file__))

GROUND = (0.55, 0.55, 0.45, 1)
WALL = (0.5, 0.5, 0.55, 1)
ANCHOR = (0.3, 0.3, 0.33, 1)
PLATE = (0.85, 0.35, 0.2, 1)
LIFT = (0.45, 0.6, 0.8, 1)
CRATE = (0.7, 0.5, 0.25, 1)
PAD = (0.3, 0.7, 0.35, 1)
DOOR = (0.6, 0.45, 0.28, 1)
LAMP = (1.0, 0.9, 0.5, 1)

LOCKED_BUT_Y = {k: "Locked" for k in ("xMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion")}


def link(component, socket, initial=0.0):
    return {"connectedNode": {"component": component}, "connectedSocket": socket, "initialValue": initial}


def replicated(scene_id):
    return [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}}]


def solid(name, pos, size, color):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}}],
        "children": [box_mesh(name + "Mesh", size, color)]}


def body(name, oid, pos, size, comps, color, mass=1, gravity=True, kinematic=False, rotation=None):
    rb = {"isKinematic": True} if kinematic else {"mass": mass, "useGravity": gravity}
    o = {"name": name, "id": oid, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "engine::RigidBody", "fields": rb}] + comps,
        "children": [box_mesh(name + "Mesh", size, color)]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def pressure_plate(name, oid, pos, signal_id):
    """A plate whose top rides a stiff vertical spring: a figure standing on it pushes the top
    below the pressing height, its own weight (and a crate's) does not."""
    top = body(name + "Top", oid, (0, 0.15, 0), (1.4, 0.1, 1.4), [
        {"type": "engine::ConfigurableJoint", "fields": dict(
            LOCKED_BUT_Y, yMotion="Limited", linearLimit={"limit": 0.1},
            yDrive={"positionSpring": 1500, "positionDamper": 60})}], PLATE, mass=2)
    return {"name": name, "position": list(pos), "components": [
        {"type": "PressurePlate2", "id": signal_id, "fields": {"sensor": {"object": oid}}}],
        "children": [top]}


def start_zone():
    # A figure inside lights the lamp; it goes out once nobody is inside. The zone lies around the
    # first checkpoint with room on every side: a figure dropping in there tumbles up to a couple of
    # units either way before it stands.
    return [
        {"name": "StartZone", "position": [0, 1, 0], "components": replicated(10) + [
            {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [6, 2, 8]}},
            {"type": "FloppetAPI::TriggerVolume", "id": 300, "fields": {
                "activateOnEnter": [{"object": 2}], "deactivateOnExit": [{"object": 2}]}}]},
        {"name": "StartLamp", "id": 2, "active": False, "position": [4, 2.5, 4],
         "children": [box_mesh("StartLampMesh", (0.4, 0.4, 0.4), LAMP)]},
    ]


def elevator(pos, signal_id):
    """A cage lifted 2 units at 1 unit per second while the signal is on. It moves in its shaft's
    space: a kinematic elevator needs a parent."""
    cage = body("ElevatorCage", 22, (0, 0.1, 0), (2, 0.2, 2), [
        {"type": "ElevatorServo", "fields": {
            "triggerSignal": {"component": signal_id}, "maxVelocity": 1, "onPos": [0, 2, 0]}}], LIFT, kinematic=True)
    return {"name": "ElevatorShaft", "position": list(pos), "children": [cage]}


def plate_and_elevator():
    return [
        pressure_plate("Plate", 21, (8, 0, -1), 301),
        elevator((8, 0, -4), 301),
        solid("Ledge", (12, 1, -4), (6, 2, 3), WALL),
    ]


def crates():
    sync = {"syncPosition": "World", "syncRotation": "World", "m_respawnEvent": []}
    return [body(name, oid, pos, (0.6, 0.6, 0.6), replicated(sid) + [
        {"type": "Multiplayer::NetBody", "fields": dict(sync)}], CRATE, mass=5)
        for name, oid, pos, sid in (("Crate1", 23, (11, 2.3, -4.5), 11), ("Crate2", 24, (13, 2.3, -4.5), 12))]


def pad(name, pos, zone_id, scene_id):
    # Counts the crates on it: occupied from the first one in until the last one out.
    return {"name": name, "position": list(pos), "components": replicated(scene_id) + [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 1.2, 1.2]}},
        {"type": "FloppetAPI::TriggerVolume", "id": zone_id, "fields": {
            "additionalColliders": [{"object": 23}, {"object": 24}]}}],
        "children": [box_mesh(name + "Mesh", (1.2, 0.02, 1.2), PAD)]}


def gap_door():
    """Two leaves meeting on the path at x = 26, each sliding away from the middle along z (its own
    forward: the left leaf is turned half round), as one gap joint driven by a servo while both
    pads are occupied."""
    leaves = []
    for name, oid, z, rot, jid, sid in (("DoorLeafLeft", 25, -0.75, (0, 180, 0), 201, 13),
                                        ("DoorLeafRight", 26, 0.75, None, 202, 14)):
        leaves.append(body(name, oid, (26, 1.25, z), (0.2, 2.5, 1.5), replicated(sid) + [
            {"type": "FloppetAPI::LinearJoint", "id": jid, "fields": {
                "body": {"object": oid}, "anchor": {"object": 3}, "minValue": 0, "maxValue": 1.5,
                "maxSpeed": 0.5, "tensionDist": 0.1, "maxForce": 300}}], DOOR, mass=4, rotation=rot))
    frame = {"name": "DoorFrame", "id": 3, "position": [26, 2.7, 0], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [0.3, 0.3, 3]}},
        {"type": "engine::RigidBody", "fields": {"isKinematic": True}}],
        "children": [box_mesh("DoorFrameMesh", (0.3, 0.3, 3), ANCHOR)]}
    door = {"name": "GapDoor", "components": replicated(15) + [
        {"type": "FloppetAPI::GapJoint", "id": 203, "fields": {
            "jointA": {"component": 201}, "jointB": {"component": 202}, "minValue": 0, "maxValue": 3,
            "maxSpeed": 1, "tensionDist": 0.2, "maxForce": 600}},
        {"type": "FloppetAPI::SignalCombine", "id": 304, "fields": {
            "inputs": [link(302, "output"), link(303, "output")], "operation": "And"}},
        {"type": "FloppetAPI::ServoMotor", "fields": {
            "joint": {"component": 203}, "input": link(304, "output"), "power": {"initialValue": 1, "value": 1}}}]}
    # Set back behind the leaves, so the opening leaves slide along them.
    walls = [solid("DoorWallNear", (26.3, 1.5, -3.9), (0.2, 3, 4.2), WALL),
             solid("DoorWallFar", (26.3, 1.5, 3.9), (0.2, 3, 4.2), WALL)]
    return [frame] + leaves + [door] + walls


def crates_to_the_door():
    return crates() + [pad("PadA", (23, 0.6, -1.5), 302, 16), pad("PadB", (23, 0.6, 1.5), 303, 17)] + gap_door()


def belt_to_the_pads():
    # Turned to run along +x from just past the ledge's end to beside pad A, its top a step above
    # the ground (its bottom run passes inside the ground) and its width clear of the path at z 0.
    return [conveyor("Belt", (15.5, 0, -4), Ids(900), length=8, speed=1.5, scene_id=18, rotation=(0, 90, 0))]


def carry_level():
    pieces = [
        [solid("Ground", (20, -0.5, 0), (48, 1, 12), GROUND),
         solid("SideWall", (20, 1.5, 5.75), (48, 3, 0.5), WALL),
         trigger("Checkpoint0", (0, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
         trigger("Checkpoint1", (10, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
         trigger("Checkpoint2", (20, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 2}}),
         trigger("PassZone", (32, 1, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
         fall_volume(lowest=-1)],
        start_zone(),
        plate_and_elevator(),
        crates_to_the_door(),
        belt_to_the_pads(),
    ]
    children = [{"name": "SceneManager", "components": [
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]}]
    for piece in pieces:
        children += piece
    return {"objects": [sun(), {
        "name": "Carry", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": children}]}


def carry_ambience(level):
    """Wind over the yard; the belt's and the elevator's machinery louder between the ledge and the
    gap door, where the side wall closes the room a little."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Carry",
                         [("WindBed", "wind"), ("MachineryBed", "machinery")],
                         [{"name": "Yard", "position": (20, 3, 0), "size": (48, 12, 12), "transition": 3,
                           "beds": [("WindBed", 0.7), ("MachineryBed", 0.1)]},
                          {"name": "BeltBay", "position": (19, 2.5, 0), "size": (14, 6, 12), "priority": 1,
                           "transition": 2, "levels": {"mainVerbLevel": 2},
                           "beds": [("WindBed", 0.3), ("MachineryBed", 0.7)]}],
                         [{"name": "BeltBayReverb", "position": (19, 2.5, 0), "size": (14, 6, 12),
                           "settings": {"level": -10, "delay": 0.6, "diffusion": 0.5}}], song="LevelTheme3")


def sample(name, objects):
    """A small scene of one mechanism on a floor, for trying it out and for its tests."""
    return {"objects": [sun(), {"name": name, "children": [solid("Floor", (0, -0.5, 0), (12, 1, 12), GROUND)] + objects}]}


def main():
    write_json(os.path.join(HERE, "scenes/Carry.json"),
               with_net_hash(with_sound_state(carry_ambience(carry_level()), os.path.join(HERE, "Audio"))))
    write_json(os.path.join(HERE, "scenes/test/PlateSample.json"),
               sample("PlateSample", [pressure_plate("Plate", 21, (0, 0, 0), 301)]))
    write_json(os.path.join(HERE, "scenes/test/ElevatorSample.json"),
               sample("ElevatorSample", [pressure_plate("Plate", 21, (-2, 0, 0), 301), elevator((2, 0, 0), 301)]))


if __name__ == "__main__":
    main()
