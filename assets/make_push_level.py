#!/usr/bin/env python3
"""Writes scenes/Push.json, the level of levers and buttons: a lever whose signal drives a servo
that slides a door open, two push buttons (one pushed in and latching, one pressed by grabbing),
a swinging log that knocks figures down, and checkpoints 0..2 along +x with a pass zone after the
last and a fall volume just under the ground.

Sounds come from the sample library through emitters bound by sample name, each driven by a node
that follows a signal: the lever clicks as it is pulled ("lever") and clunks as it springs to its
end ("leverSnap"); the servo's motor runs a start clip, a loop and an end clip (a motor sound of its
own, assets/sounds/Motor) with the motor output; the door thuds at either end ("door"); the buttons click in
("button") and out ("buttonRelease"); the log thumps what it hits ("impact").

The level's scope replicates the lever's angle, the door's slide with its servo's outputs, the
buttons' slides and signals and the log's swing to joined clients, so a client sees (and hears)
what the host's figures do to them.

Beside the path, off the way to the pass zone: a booth whose two leaves part automatically and a
lamp over the push button that glows (brighter than white, for bloom), both once that button
latches; a crank whose turning, counted over its turns by an angle control, lifts a
platform along a curve; and a cart whose gear lever (reverse, neutral, first, second) drives it
along the far wall, with the engine's variants "A".."D" ("gearbox"), a knock on each shift
("leverSnap") and the lever's sound state replicated to clients.

Object ids: kinematic anchors 1..5, moving bodies 21..25 and 26..30; component ids from 100
(rigid bodies of the anchors), 200 (joints), 300 (nodes), 400 (sound emitters). Scene ids of the replicated objects
from 10. Each solid is drawn by a cube on a child the size of its collider, in a colour of its own.

Run from anywhere: python3 assets/make_push_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience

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


def emitter(cid, sample):
    return {"type": "Sound2", "id": cid, "fields": {"group": "Push", "sample": sample}}


def one_shot(name, cid, sample, signal, shaping=None):
    """An emitter that plays once each time `signal` rises to 0.5 or more; `shaping` is a node on
    the same object that `signal` links to (it turns the raw signal into an on/off one)."""
    comps = [emitter(cid, sample)] + ([shaping] if shaping else [])
    return {"name": name, "components": comps + [{"type": "FloppetAPI::SignalSoundTrigger", "fields": {"input": signal}}]}


def motor_sound(name, motor, position):
    # The servo's motor runs a start clip, a loop while the motor output is on and an end clip as it
    # goes off (assets/sounds/Motor, two of each to pick from), crossfading between them on two
    # sources of its own that sound in the mixer's physics group.
    clips = lambda part: ["sounds/Motor/motor-%s-%d.wav" % (part, k) for k in (1, 2)]
    source = lambda suffix: {"name": name + suffix, "components": [{"type": "engine::AudioSource", "fields": {
        "outputGroup": "Physics", "spatialBlend": 1, "minDistance": 1, "maxDistance": 30}}]}
    return {"name": name, "position": list(position), "components": [
        {"type": "CrossFadingSource"},
        {"type": "ServoSound", "fields": {
            "startClips": clips("start"), "loopClips": clips("loop"), "endClips": clips("end"), "volume": 0.8}},
        {"type": "FloppetAPI::SignalSoundLoop", "fields": {"input": motor}}],
        "children": [source("A"), source("B")]}


def lever_and_door():
    # The handle's origin is its pivot, so the lever's centre-of-gravity shifter (which moves the
    # centre of mass to the origin) keeps gravity from swinging it. It stands beside the door in
    # front of a post, within reach of a figure that walks up to the door (the post stops one
    # that slides along the door), and turns about the level's x axis: pulled toward the figure
    # (-z) it goes positive and opens the door.
    lever_joint, lever, servo, door_joint, door_sensor = 200, 300, 301, 201, 306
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
                "power": {"initialValue": 1, "value": 1}}},
            # Where the door is, for its thud at either end.
            {"type": "FloppetAPI::JointSensor", "id": door_sensor}], DOOR, mass=5),
    ] + lever_and_door_sounds(lever, servo, door_sensor)


def lever_and_door_sounds(lever, servo, door_sensor):
    return [
        # A click once the handle is halfway out of the middle, either way; a clunk as it springs
        # into its (positive) end.
        one_shot("LeverPullSound", 400, "lever", link(310, "output"),
                 {"type": "FloppetAPI::SignalMathAbs", "id": 310, "fields": {"input": link(lever, "output")}}),
        one_shot("LeverSnapSound", 401, "leverSnap", link(311, "output"),
                 {"type": "FloppetAPI::SignalMathThreshold", "id": 311, "fields": {
                     "input": link(lever, "output"), "treshold": 0.95}}),
        motor_sound("DoorMotorSound", link(servo, "motor"), (8, 3, 0)),
        # On at either end of the slide (outside the middle 96 %).
        one_shot("DoorSound", 403, "door", link(312, "invertedOutput"),
                 {"type": "FloppetAPI::SignalMathInRange", "id": 312, "fields": {
                     "input": link(door_sensor, "valueNormalized"), "rangeLow": 0.02, "rangeHigh": 0.98}}),
    ]


def button_sounds(name, signal, press_id, release_id, invert_id):
    # Both follow the button's replicated signal, so a client hears the host's presses.
    return [
        one_shot(name + "PressSound", press_id, "button", link(signal, "output")),
        one_shot(name + "ReleaseSound", release_id, "buttonRelease", link(invert_id, "output"),
                 {"type": "FloppetAPI::SignalMathInvert", "id": invert_id, "fields": {"input": link(signal, "output")}}),
    ]


def button(name, oid, base_id, base_rid, x, mode, nid, latch, color, scene_id, signal, sound_ids):
    fields = {"activationMode": mode, "motionRange": 0.05}
    if latch:
        fields.update({"usebuttonaction": True, "buttonAction": "Press"})
    locked = {k: "Locked" for k in ("yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion")}
    # The slide's drive aims beyond the released end; a push (or a grab's drive) takes it in.
    joint = dict(locked, connectedBody={"component": base_rid}, targetPosition=[0.05, 0, 0])
    return [
        anchor(name + "Base", base_id, base_rid, (x + 0.2, 1, -2)),
        body(name, oid, (x, 1, -2), (0.05, 0.3, 0.3), replicated(scene_id) + [
            # The slide travels 5 cm: its position is sent over +-1 m (steps of 8 um), its
            # rotation not at all (the joint locks it).
            {"type": "Multiplayer::NetBody", "fields": {
                "syncPosition": "World", "syncRotation": "None", "posRangeOverride": 1, "m_respawnEvent": []}},
            {"type": "engine::ConfigurableJoint", "fields": joint},
            {"type": "FloppetAPI::Button", "id": nid, "fields": fields},
            # The button's signal as the host has it (the button itself runs only there).
            {"type": "FloppetAPI::NetSignal", "id": signal, "fields": {"input": link(nid, "value")}}], color),
    ] + button_sounds(name, signal, *sound_ids)


def pendulum():
    # Pivot at the object's origin, the log hangs below it.
    # Its swing is sent as one angle about its axis (steps of 360/4096 degrees); on a client the
    # pendulum leaves the body to the host's frames. A zone around its lower end thumps what it
    # hits (the log's own collider never counts).
    log = body("SwingingLog", 25, (16, 4, 0), (0.6, 3, 0.6), replicated(14) + [
        {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "None", "syncRotation": "EulerZ", "m_respawnEvent": []}},
        {"type": "FloppetAPI::Pendulum", "fields": {"axis": [0, 0, 1], "period": 2, "amplitude": 30}},
        {"type": "FloppetAPI::Knockout"}], LOG, center=(0, -1.5, 0), kinematic=True)
    log["children"].append({"name": "LogImpactZone", "position": [0, -2.3, 0], "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [0.9, 1.4, 0.9]}},
        emitter(410, "impact"),
        {"type": "TriggerEnterSound"}]})
    return log


BOOTH = (0.35, 0.55, 0.75, 1)
LAMP = (0.9, 0.85, 0.7, 1)
CRANK = (0.7, 0.3, 0.6, 1)
LIFT = (0.45, 0.6, 0.8, 1)
CART = (0.8, 0.5, 0.2, 1)
GEAR_LEVER = (0.2, 0.2, 0.25, 1)
SLIDE_ONLY = {k: "Locked" for k in ("yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion")}


def booth(signal):
    # Two mirrored leaves meeting at x = 14.5 beside the grab button; each slides along its own +x,
    # which points away from the middle (the left one is turned half round). The node anchors
    # both joints at the middle and limits each leaf to half the gap.
    left_joint, right_joint = 210, 211
    leaves = []
    for name, oid, x, rot, jid in (("BoothLeafLeft", 26, 14.0, (0, 180, 0), left_joint),
                                   ("BoothLeafRight", 27, 15.0, None, right_joint)):
        leaves.append(body(name, oid, (x, 1.25, 3), (1, 2.5, 0.2), [
            {"type": "engine::ConfigurableJoint", "id": jid, "fields": dict(SLIDE_ONLY)}], BOOTH, mass=4, rotation=rot))
    return leaves + [{"name": "BoothDoors", "components": [
        {"type": "FloppetAPI::AutomaticDoorDual", "id": 320, "fields": {
            "input": link(signal, "output"), "leftJoint": {"component": left_joint},
            "rightJoint": {"component": right_joint}, "doorForce": 300, "doorSpeed": 1.5, "gap": 2}}]}]


def lamp(push_signal):
    # The glow is drawn by the lamp's own renderer, so the node sits on the mesh's object.
    return {"name": "ButtonLamp", "position": [12, 2.6, -2.3], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}}],
        "children": [{"name": "ButtonLampGlass", "scale": [0.3, 0.3, 0.3], "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": list(LAMP)}},
            {"type": "FloppetAPI::LerpEmission", "id": 321, "fields": {
                "input": link(push_signal, "output"), "from": [0, 0, 0, 1], "to": [2, 1.6, 0.8, 1]}}]}]}


def crank_and_lift():
    # The crank turns about the level's y axis on a free hinge; two turns wind the lift from the
    # bottom to the top of its curve and it clamps at both ends.
    crank = body("Crank", 28, (23, 1, -4), (1.2, 0.15, 0.15), [
        {"type": "engine::HingeJoint", "id": 212, "fields": {"axis": [0, 1, 0]}},
        {"type": "FloppetAPI::ControlFromAngle", "id": 322, "fields": {
            "target": {"object": 29}, "axis": "Y", "rangeRotations": 2}}], CRANK, mass=1)
    lift = body("Lift", 29, (24.5, 0.3, -4), (1, 0.1, 1), [
        {"type": "FloppetAPI::ControlPositionSpline", "fields": {"spline": {"component": 323}}}], LIFT, kinematic=True)
    track = {"name": "LiftTrack", "position": [24.5, 0.3, -4], "components": [
        {"type": "engine::Spline", "id": 323, "fields": {"points": [[0, 0, 0], [0, 0.8, 0.3], [0, 1.6, 0]]}}]}
    return [crank, lift, track]


def gearbox_cart():
    # The cart rides kinematically along the far wall: the gear's drive value, summed over time,
    # is its offset (0..3 m). The lever is a handle on a sprung hinge about the cart's x axis;
    # the gearbox moves the spring between the gates while a figure holds the handle.
    lever_joint, box, travel = 213, 324, 325
    cart = body("Cart", 30, (20, 0.4, 3.2), (1.6, 0.6, 1), replicated(15) + [
        {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "World", "syncRotation": "None", "m_respawnEvent": []}},
        {"type": "FloppetAPI::SignalAccumulate", "id": travel, "fields": {
            "input": link(box, "output"), "countPerSecond": 1, "clampMin": True, "minValue": 0,
            "clampMax": True, "maxValue": 3}},
        {"type": "FloppetAPI::SignalSetTranslation", "fields": {
            "input": link(travel, "output"), "translationVector": [1, 0, 0]}}], CART, kinematic=True)
    handle = body("GearLever", 31, (20, 0.9, 3.2), (0.1, 0.6, 0.1), replicated(16) + [
        {"type": "engine::HingeJoint", "id": lever_joint, "fields": {
            "connectedBody": {"component": 104}, "axis": [1, 0, 0], "useSpring": True,
            "spring": {"spring": 60, "damper": 4, "targetPosition": 0}, "useLimits": True,
            "limits": {"min": -30, "max": 30}}},
        {"type": "FloppetAPI::Gearbox", "id": box, "fields": {"joint": {"component": lever_joint}}}],
        GEAR_LEVER, center=(0, 0.3, 0), mass=0.5)
    cart["components"][1]["id"] = 104
    sounds = {"name": "CartSounds", "components": replicated(17) + [
        emitter(420, "gearbox"), emitter(421, "leverSnap"),
        {"type": "FloppetAPI::GearboxAudio", "fields": {
            "gearbox": {"component": box}, "lever": {"component": 105}, "engine": {"component": 420},
            "gearShift": {"component": 421}, "gearReverse": {"component": 421}}}]}
    handle["components"][1]["id"] = 105
    return [cart, handle, sounds]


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
          + button("PushButton", 23, 3, 102, 12, "Physics", 302, True, PUSH_BUTTON, 12, 304, (404, 405, 313))
          + button("GrabButton", 24, 4, 103, 14, "Touch", 303, False, GRAB_BUTTON, 13, 305, (406, 407, 314))
          + [pendulum()]
          + booth(304) + [lamp(304)] + crank_and_lift() + gearbox_cart()}]}


def push_ambience(level):
    """Wind over the yard; past the door the workshop's machinery, in a drier room."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Push",
                         [("WindBed", "wind"), ("MachineryBed", "machinery")],
                         [{"name": "Yard", "position": (10, 3, 0), "size": (40, 12, 14), "transition": 3,
                           "beds": [("WindBed", 0.7)]},
                          {"name": "Workshop", "position": (17, 3, 0), "size": (18, 8, 12), "priority": 1,
                           "transition": 2, "levels": {"mainVerbLevel": 3, "ambienceLevel": -2},
                           "beds": [("WindBed", 0.2), ("MachineryBed", 0.8)]}],
                         [{"name": "WorkshopReverb", "position": (17, 3, 0), "size": (18, 8, 12),
                           "settings": {"level": -6, "delay": 0.8, "diffusion": 0.6}}], song="LevelTheme2")


def main():
    write_json(os.path.join(HERE, "scenes/Push.json"), with_net_hash(with_sound_state(push_ambience(push_level()), os.path.join(HERE, "Audio"))))


if __name__ == "__main__":
    main()
