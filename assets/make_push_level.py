#!/usr/bin/env python3
"""Writes scenes/Push.json, the level of levers and buttons: a lever whose signal drives a servo
that slides a door open, two push buttons (one pushed in and latching, one pressed by grabbing),
a swinging log that knocks figures down, and checkpoints 0..2 along +x with a pass zone after the
last and a fall volume just under the ground. The motor and clicks sound through the level kit's sound seams
until the sound emitters are bound.

The level's scope replicates the lever's angle and the door's slide with its servo's outputs to
joined clients, so a client sees what the host's figures do to them.

Object ids: kinematic anchors 1..5, moving bodies 21..25; component ids from 100 (rigid bodies of
the anchors), 200 (joints), 300 (nodes). Scene ids of the replicated objects from 10. Each solid is
drawn by a cube on a child the size of its collider, in a colour of its own.

Run from anywhere: python3 assets/make_push_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, with_net_hash, write_json

HERE = os.path.dirname(os.path.abspath(__file__))

LEVER_PIVOT = (7.2, 1, 0.8)

GROUND = (0.55, 0.6, 0.5, 1)
ANCHOR = (0.3, 0.3, 0.33, 1)
LEVER = (0.85, 0.2, 0.15, 1)
DOOR = (0.6, 0.45, 0.28, 1)
PUSH_BUTTON = (0.95, 0.8, 0.15, 1)
GRAB_BUTTON = (0.2, 0.7, 0.3, 1)
LOG = (0.4, 0.26, 0.14, 1)
WALL = (0.5, 0.5, 0.55, 1)


def link(component, socket, initial=0.0):
    return {"connectedNode": {"component": component}, "connectedSocket": socket, "initialValue": initial}


def trigger(name, pos, size, component):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
        component]}


def anchor(name, oid, rid, pos, rotation=None):
    o = {"name": name, "id": oid, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}},
        {"type": "engine::RigidBody", "id": rid, "fields": {"isKinematic": True}}],
        "children": [box_mesh(name + "Mesh", (0.2, 0.2, 0.2), ANCHOR)]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def replicated(scene_id):
    """What makes an object part of the level's replicated state: its identity in the level's
    scope (the kit's joints and servos on it replicate themselves)."""
    return [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}}]


def body(name, oid, pos, size, comps, color, center=(0, 0, 0), mass=1, gravity=False, kinematic=False, rotation=None):
    rb = {"mass": mass, "useGravity": gravity}
    if kinematic:
        rb = {"isKinematic": True}
    o = {"name": name, "id": oid, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size), "center": list(center)}},
        {"type": "engine::RigidBody", "fields": rb}] + comps,
        "children": [box_mesh(name + "Mesh", size, color, center)]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def sound(name, motor, velocity=None, pitch_per_velocity=0.0):
    fields = {"motor": motor, "pitchPerVelocity": pitch_per_velocity}
    if velocity is not None:
        fields["velocity"] = velocity
    return {"name": name, "components": [{"type": "FloppetAPI::SoundSeam", "fields": fields}]}


def lever_and_door():
    # The handle's origin is its pivot, so the lever's centre-of-gravity shifter (which moves the
    # centre of mass to the origin) keeps gravity from swinging it. It stands beside the door in
    # front of a post, within reach of a figure that walks up to the door (the post stops one
    # that slides along the door), and turns about the level's x axis: pulled toward the figure
    # (-z) it goes positive and opens the door.
    lever_joint, lever, servo, door_joint = 200, 300, 301, 201
    return [
        {"name": "LeverPost", "position": [7.45, 1, 1.15], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.8, 2, 0.3]}}],
         "children": [box_mesh("LeverPostMesh", (0.8, 2, 0.3), ANCHOR)]},
        # The door closes the way: a wall on its near side, and one on its far side set back so
        # the opening door slides along it.
        {"name": "DoorWallNear", "position": [8, 1.5, -3.45], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 3, 5.1]}}],
         "children": [box_mesh("DoorWallNearMesh", (0.2, 3, 5.1), WALL)]},
        {"name": "DoorWallFar", "position": [8.3, 1.5, 2.7], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 3, 3.6]}}],
         "children": [box_mesh("DoorWallFarMesh", (0.2, 3, 3.6), WALL)]},
        anchor("LeverBase", 1, 100, LEVER_PIVOT, rotation=(0, 180, 0)),
        body("LeverHandle", 21, LEVER_PIVOT, (0.15, 1, 0.15), replicated(10) + [
            {"type": "FloppetAPI::AngularJoint", "id": lever_joint, "fields": {
                "body": {"object": 21}, "anchor": {"object": 1}, "minValue": -45, "maxValue": 45,
                "maxSpeed": 90, "tensionDist": 10, "maxForce": 20}},
            {"type": "FloppetAPI::Lever", "id": lever, "fields": {
                "angularJoint": {"component": lever_joint}, "fromAngle": -40, "fromDeadAngle": -10,
                "toDeadAngle": 10, "toAngle": 40, "snapPositive": True}}], LEVER,
            center=(0, 0.5, 0), mass=2, gravity=True, rotation=(0, 180, 0)),
        anchor("DoorFrame", 2, 101, (8, 3.2, 0)),
        body("Door", 22, (8, 1.5, 0), (0.2, 2.8, 1.8), replicated(11) + [
            {"type": "FloppetAPI::LinearJoint", "id": door_joint, "fields": {
                "body": {"object": 22}, "anchor": {"object": 2}, "minValue": 0, "maxValue": 2,
                "maxSpeed": 0.5, "tensionDist": 0.1, "maxForce": 200}},
            {"type": "FloppetAPI::ServoMotor", "id": servo, "fields": {
                "joint": {"component": door_joint}, "input": link(lever, "output"),
                "power": {"initialValue": 1, "value": 1}}}], DOOR, mass=5),
        sound("DoorMotorSound", link(servo, "motor"), link(servo, "velocity"), 0.5),
        sound("LeverClick", link(lever, "output")),
    ]


def button(name, oid, base_id, base_rid, x, mode, nid, latch, color):
    fields = {"activationMode": mode, "motionRange": 0.05}
    if latch:
        fields.update({"usebuttonaction": True, "buttonAction": "Press"})
    locked = {k: "Locked" for k in ("yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion")}
    # The slide's drive aims beyond the released end; a push (or a grab's drive) takes it in.
    joint = dict(locked, connectedBody={"component": base_rid}, targetPosition=[0.05, 0, 0])
    return [
        anchor(name + "Base", base_id, base_rid, (x + 0.2, 1, -2)),
        body(name, oid, (x, 1, -2), (0.05, 0.3, 0.3), [
            {"type": "engine::ConfigurableJoint", "fields": joint},
            {"type": "FloppetAPI::Button", "id": nid, "fields": fields}], color),
        sound(name + "Click", link(nid, "value")),
    ]


def pendulum():
    # Pivot at the object's origin, the log hangs below it.
    return body("SwingingLog", 25, (16, 4, 0), (0.6, 3, 0.6), [
        {"type": "FloppetAPI::Pendulum", "fields": {"axis": [0, 0, 1], "period": 2, "amplitude": 30}},
        {"type": "FloppetAPI::Knockout"}], LOG, center=(0, -1.5, 0), kinematic=True)


def push_level():
    return {"objects": [sun(), {
        "name": "Push", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            {"name": "Ground", "position": [10, -0.5, 0], "components": [
                {"type": "engine::BoxCollider", "fields": {"size": [40, 1, 12]}}],
             "children": [box_mesh("GroundMesh", (40, 1, 12), GROUND)]},
            # Along the far side, so a figure that walks away from the path meets a wall before
            # the edge.
            {"name": "SideWall", "position": [10, 1.5, 4.75], "components": [
                {"type": "engine::BoxCollider", "fields": {"size": [40, 3, 0.5]}}],
             "children": [box_mesh("SideWallMesh", (40, 3, 0.5), WALL)]},
            trigger("Checkpoint0", (0, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            trigger("Checkpoint1", (10, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
            trigger("Checkpoint2", (20, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 2}}),
            trigger("PassZone", (26, 1, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
            fall_volume(lowest=-1),  # under the ground
        ] + lever_and_door()
          + button("PushButton", 23, 3, 102, 12, "Physics", 302, True, PUSH_BUTTON)
          + button("GrabButton", 24, 4, 103, 14, "Touch", 303, False, GRAB_BUTTON)
          + [pendulum()]}]}


def main():
    write_json(os.path.join(HERE, "scenes/Push.json"), with_net_hash(push_level()))


if __name__ == "__main__":
    main()
