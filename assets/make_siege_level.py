#!/usr/bin/env python3
"""Writes scenes/Siege.json, the blockout of the siege level: a hand-worked siege catapult (a
winch players turn until it is armed, a release lever that throws the arm) with a boulder on its
arm aimed at a wall of loose blocks, a joint-kit catapult beside it, two trees to fell with an
axe, cement bags that puff when hit hard, and a wheeled container to push. Sounds come from the
sample library ("winchClick", "whoosh", "chop", "thud").

Object ids from 1; component ids from 100 (rigid bodies and colliders), 200 (joints), 300
(mechanisms), 400 (sound emitters). Scene ids of the replicated objects from 10.

Run from anywhere: python3 assets/make_siege_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, trigger, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience

HERE = os.path.dirname(os.path.abspath(__file__))
WOOD = (0.55, 0.4, 0.25, 1)
DARK_WOOD = (0.4, 0.28, 0.18, 1)
STONE = (0.5, 0.5, 0.52, 1)


def emitter(name, cid, sample):
    return {"name": name, "components": [{"type": "Sound2", "id": cid, "fields": {"group": "Siege", "sample": sample}}]}


def body(mass, cid=None, **fields):
    c = {"type": "engine::RigidBody", "fields": dict({"mass": mass}, **fields)}
    if cid is not None:
        c["id"] = cid
    return c


def box(size, center=(0, 0, 0), cid=None):
    c = {"type": "engine::BoxCollider", "fields": {"size": list(size), "center": list(center)}}
    if cid is not None:
        c["id"] = cid
    return c


def net(scene_id, net_body=True):
    out = [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}}]
    if net_body:
        # An empty respawn event: nothing listens, and the level says so.
        out.append({"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}})
    return out


def siege_catapult():
    # The arm turns about the frame's x and lies along its z, the long end at +z, where the
    # boulder sits: thrown, the end swings up over the pivot and lets go toward -z. The frame is
    # turned so that its -z faces the wall down the level (+x). The winch drum turns about its own
    # z (put sideways by the yaw of -90 the machine writes), the release lever about x; the
    # springs act at the frame's back.
    frame, arm, drum, lever, spring, boulder = 1, 2, 3, 4, 5, 6
    frame_body, arm_body, drum_body, hinge_drum, hinge_lever = 100, 101, 102, 200, 201
    return {"name": "SiegeCatapult", "id": frame, "position": [8, 0.4, 0], "rotation": [0, -90, 0], "components": [
        box((2, 0.8, 3)),
        body(300, frame_body),
        {"type": "Catapult", "id": 300, "fields": {
            "ratchetSound": {"component": 400}, "releaseSound": {"component": 401},
            "arm": {"component": arm_body}, "body": {"component": frame_body}, "windlass": {"component": drum_body},
            "release": {"component": hinge_lever}, "springRatchet": {"object": spring}}}] + net(10),
        "children": [
            box_mesh("FrameMesh", (2, 0.8, 3), DARK_WOOD),
            {"name": "Arm", "id": arm, "position": [0, 0.9, 0], "components": [
                box((0.4, 0.3, 4), (0, 0, 1)), body(20, arm_body)],
             "children": [box_mesh("ArmMesh", (0.4, 0.3, 4), WOOD, (0, 0, 1))]},
            {"name": "Windlass", "id": drum, "position": [1.3, 0.2, -1.2], "rotation": [0, -90, 0], "components": [
                box((0.6, 0.6, 0.8)), body(8, drum_body),
                {"type": "engine::HingeJoint", "id": hinge_drum, "fields": {
                    "connectedBody": {"component": frame_body}, "axis": [0, 0, 1]}}],
             "children": [box_mesh("WindlassMesh", (0.6, 0.6, 0.8), WOOD)]},
            {"name": "Release", "id": lever, "position": [-1.2, 0.6, -1.2], "components": [
                box((0.15, 1, 0.15), (0, 0.5, 0)), body(2),
                {"type": "engine::HingeJoint", "id": hinge_lever, "fields": {
                    "connectedBody": {"component": frame_body}, "axis": [1, 0, 0], "useLimits": True,
                    "limits": {"min": -30, "max": 30}}}],
             "children": [box_mesh("ReleaseMesh", (0.15, 1, 0.15), (0.8, 0.2, 0.15, 1), (0, 0.5, 0))]},
            {"name": "SpringPoint", "id": spring, "position": [1.3, 0.3, -1.4]},
            emitter("WinchClick", 400, "winchClick"),
            emitter("Whoosh", 401, "whoosh"),
        ]}, {"name": "Boulder", "id": boulder, "position": [5.4, 1.76, 0], "components": [
            box((0.6, 0.6, 0.6)), body(15),
            {"type": "Projectile", "fields": {"explodeForce": 1000}}] + net(11),
            "children": [box_mesh("BoulderMesh", (0.6, 0.6, 0.6), STONE)]}


def kit_catapult():
    # The same machine from the kit's joints: a ratchet drum, an arm joint and a release joint on
    # a frame that stays put.
    frame, drum, arm, lever = 10, 11, 12, 13
    ratchet, arm_joint, release_joint = 210, 211, 212
    joint = lambda oid, kind, cid, lo, hi, extra: {
        "type": kind, "id": cid, "fields": dict({
            "body": {"object": oid}, "anchor": {"object": frame}, "minValue": lo, "maxValue": hi,
            "maxSpeed": 360, "tensionDist": 10, "maxForce": 500}, **extra)}
    return {"name": "KitCatapult", "id": frame, "position": [8, 0.4, 8], "components": [
        box((3, 0.8, 2)), body(200, 110, isKinematic=True),
        {"type": "CatapultNew", "id": 310, "fields": {
            "ratchet": {"component": ratchet}, "arm": {"component": arm_joint},
            "release": {"component": release_joint}, "releaseSound": {"component": 411}}}] + net(20, False),
        "children": [
            box_mesh("KitFrameMesh", (3, 0.8, 2), DARK_WOOD),
            {"name": "KitWinch", "id": drum, "position": [-1.2, 0.2, -1.3], "components": [
                box((0.8, 0.6, 0.6)), body(8, 111),
                joint(drum, "FloppetAPI::RatchetJoint", ratchet, 0, 720, {"sound": {"component": 410}})] + net(21, False),
             "children": [box_mesh("KitWinchMesh", (0.8, 0.6, 0.6), WOOD)]},
            {"name": "KitArm", "id": arm, "position": [0, 0.9, 0], "components": [
                box((4, 0.3, 0.4), (0.5, 0, 0)), body(20, 112),
                joint(arm, "FloppetAPI::AngularJoint", arm_joint, -10, 90, {})] + net(22, False),
             "children": [box_mesh("KitArmMesh", (4, 0.3, 0.4), WOOD, (0.5, 0, 0))]},
            {"name": "KitRelease", "id": lever, "position": [1.2, 0.6, -1.2], "components": [
                box((0.15, 1, 0.15), (0, 0.5, 0)), body(2, 113),
                joint(lever, "FloppetAPI::AngularJoint", release_joint, -30, 30, {})] + net(23, False),
             "children": [box_mesh("KitReleaseMesh", (0.15, 1, 0.15), (0.8, 0.2, 0.15, 1), (0, 0.5, 0))]},
            emitter("KitWinchClick", 410, "winchClick"),
            emitter("KitWhoosh", 411, "whoosh"),
        ]}


def tree(name, oid, scene_id, x, z, axe_collider, cut_sound):
    stump = oid + 1
    return [
        {"name": name + "Stump", "id": stump, "position": [x, 0.25, z], "components": [box((0.8, 0.5, 0.8), cid=120 + scene_id)],
         "children": [box_mesh(name + "StumpMesh", (0.8, 0.5, 0.8), DARK_WOOD)]},
        {"name": name, "id": oid, "position": [x, 2.55, z], "components": [
            box((0.6, 4, 0.6)), body(40),
            {"type": "TreeCutting", "fields": {
                "axe": {"component": axe_collider}, "stump": {"component": 120 + scene_id},
                "pushDirection": [0, 0, 400], "pushLocation": [x, 4, z], "cutSound": {"component": cut_sound}}}]
         + net(scene_id),
         "children": [box_mesh(name + "Mesh", (0.6, 4, 0.6), WOOD), emitter(name + "Chop", cut_sound, "chop")]},
    ]


def axe():
    return {"name": "Axe", "id": 30, "position": [15, 0.3, -3], "components": [
        box((0.15, 0.15, 1.2), cid=130), body(3)] + net(30),
        "children": [box_mesh("AxeHandle", (0.15, 0.15, 1.2), WOOD),
                     box_mesh("AxeHead", (0.1, 0.4, 0.3), STONE, (0, 0, 0.55))]}


def cement_bag(name, oid, scene_id, pos):
    return {"name": name, "id": oid, "position": list(pos), "components": [
        box((0.8, 0.4, 0.5)), body(25),
        {"type": "CementBag", "fields": {"impactTreshold": 100, "explodeDelay": 1}},
        {"type": "CementBagSegment"}] + net(scene_id),
        "children": [box_mesh(name + "Mesh", (0.8, 0.4, 0.5), (0.75, 0.72, 0.65, 1))]}


def container():
    # A skip on four wheels that roll with friction: it stays where players leave it.
    oid = 50
    wheels = []
    for k, (wx, wz) in enumerate([(-0.9, -0.7), (0.9, -0.7), (-0.9, 0.7), (0.9, 0.7)]):
        wheels.append({"name": "Wheel%d" % (k + 1), "position": [wx, -0.5, wz], "components": [
            {"type": "ContainerWheel", "fields": {"staticFriction": 0.3, "rollingFriction": 0.2, "connectedMass": 60,
                                                  "treshold": 1, "upAxis": [0, 1, 0], "forwardAxis": [1, 0, 0]}}],
                       "children": [box_mesh("Wheel%dMesh" % (k + 1), (0.3, 0.3, 0.1), STONE)]})
    return {"name": "Container", "id": oid, "position": [20, 0.75, 6], "components": [
        box((2.2, 1, 1.6)), body(60)] + net(50),
        "children": [box_mesh("ContainerMesh", (2.2, 1, 1.6), (0.3, 0.45, 0.6, 1))] + wheels}


def wall():
    # Loose blocks the thrown boulder scatters: tagged to be thrown by its burst.
    blocks = []
    for row in range(3):
        for col in range(4):
            k = row * 4 + col
            blocks.append({"name": "WallBlock%d" % (k + 1), "id": 60 + k, "tag": "Explodable",
                           "position": [21, 0.4 + 0.8 * row, -1.5 + 1.0 * col], "components": [
                               box((0.8, 0.8, 0.95)), body(8)] + net(60 + k),
                           "children": [box_mesh("WallBlock%dMesh" % (k + 1), (0.8, 0.8, 0.95), STONE)]})
    return blocks


def siege_progress():
    """Where players start, come back after a fall and pass the level."""
    return [
        trigger("Checkpoint0", (0, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
        trigger("Checkpoint1", (25, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
        trigger("PassZone", (36, 1, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
    ]


def siege_level():
    catapult, boulder = siege_catapult()
    return {"objects": [sun(), {
        "name": "Siege", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            {"name": "Ground", "position": [18, -0.5, 2], "components": [
                {"type": "engine::BoxCollider", "fields": {"size": [44, 1, 24]}}],
             "children": [box_mesh("GroundMesh", (44, 1, 24), (0.5, 0.58, 0.42, 1))]},
            fall_volume(lowest=-1),
        ] + siege_progress() + [catapult, boulder, kit_catapult()]
          + tree("Tree1", 40, 40, 15, -5, 130, 420) + tree("Tree2", 42, 41, 17, -6, 130, 421) + [axe()]
          + [cement_bag("CementBag1", 44, 44, (12, 0.2, 4)), cement_bag("CementBag2", 45, 45, (12.2, 0.6, 4.1))]
          + [container()] + wall()}]}


def siege_ambience(level):
    """Wind over the open field; under the trees it drops and the catapult's winch machinery
    carries less far."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Siege",
                         [("WindBed", "wind"), ("MachineryBed", "machinery")],
                         [{"name": "Field", "position": (18, 4, 2), "size": (44, 10, 24), "transition": 3,
                           "beds": [("WindBed", 0.8), ("MachineryBed", 0.1)]},
                          {"name": "Woods", "position": (16, 3, -5), "size": (8, 6, 6), "priority": 1,
                           "transition": 2, "beds": [("WindBed", 0.4), ("MachineryBed", 0.0)]}],
                         [{"name": "WoodsReverb", "position": (16, 3, -5), "size": (8, 6, 6),
                           "settings": {"level": -14, "delay": 0.3, "diffusion": 0.7}}], song="LevelTheme2")


def main():
    write_json(os.path.join(HERE, "scenes/Siege.json"),
               with_net_hash(with_sound_state(siege_ambience(siege_level()), os.path.join(HERE, "Audio"))))


if __name__ == "__main__":
    main()
