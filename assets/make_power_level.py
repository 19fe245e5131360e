#!/usr/bin/env python3
"""Writes scenes/Power.json, the eighth level's blockout (levels[7]).

Power runs along +z from checkpoint 0 to the pass zone:
- a battery on the left of the path: its plus socket is wired (the feed wire, plugged in at both
  ends from the start) to the door's load, a box further on; its minus socket holds one end of
  the loose wire, whose other plug, a bar as wide as a carried box, lies across the path;
- the door's second socket on the path ahead: a player carries the bar there, it snaps in, the
  ring battery -> feed wire -> load -> loose wire closes, and the load's voltage powers the servo
  that slides the door open;
- on the right: a generator to pull (three pulls of its cord start it and light its lamp), a
  lightning collector whose terminal wants the orb beside it, and a hose to plug into a tap;
- along the far left: the boiler bay. A boiler with three lumps of coal in its firebox
  (two more lie by it to shovel in) and a lit torch; the plate on the path just past the start
  lights its pilot, and
  the item mixer lights it too once its recipe (tinder and flint) is in. Its output is the
  pressure of the steam drum above it, whose whistle blows at full pressure; the drum's relief
  valve joins it to the door line at half pressure, and the line's pipe ends (joined from the
  start) feed the cylinder whose gauge drives the servo of a sliding steam door;
- checkpoints 0 and 1, the pass zone after the door and a fall volume under the ground.

The scene's spark pool and its catalogue of connection sounds sit beside the pieces. Object ids:
kinematic anchors 1..9, bodies and plugs 21..59 (a plug's fix point its id + 100); component ids from 100 (rigid bodies), 200
(joints), 300 (nodes, sockets, plugs), 400 (sounds), 500 (the boiler bay). Scene ids of replicated objects
from 10 (the boiler bay's from 60).

Run from anywhere: python3 assets/make_power_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, trigger, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience

HERE = os.path.dirname(os.path.abspath(__file__))

GROUND = (0.5, 0.52, 0.5, 1)
WALL = (0.45, 0.45, 0.5, 1)
ANCHOR = (0.3, 0.3, 0.33, 1)
BATTERY = (0.25, 0.3, 0.7, 1)
LOAD = (0.6, 0.3, 0.3, 1)
PLUG = (0.9, 0.75, 0.2, 1)
SOCKET = (0.15, 0.15, 0.15, 1)
DOOR = (0.6, 0.45, 0.28, 1)
ENGINE = (0.35, 0.55, 0.3, 1)
ORB = (0.5, 0.8, 1.0, 1)
HOSE = (0.2, 0.5, 0.25, 1)
SPARK = (1.0, 0.85, 0.4, 1)
IRON = (0.25, 0.25, 0.27, 1)
COAL = (0.12, 0.12, 0.12, 1)
BRASS = (0.75, 0.6, 0.25, 1)
TINDER = (0.7, 0.55, 0.3, 1)

FACING_PLUS_X = (0, 90, 0)
FACING_MINUS_X = (0, -90, 0)
LOCKED = ("xMotion", "yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion")


def link(component, socket, initial=0.0):
    return {"connectedNode": {"component": component}, "connectedSocket": socket, "initialValue": initial}


def replicated(scene_id):
    return [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}}]


def solid(name, pos, size, color):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}}],
        "children": [box_mesh(name + "Mesh", size, color)]}


def emitter(name, cid, sample):
    return {"name": name, "components": [{"type": "Sound2", "id": cid, "fields": {"group": "Power", "sample": sample}}]}


def socket(name, cid, pos, scene_id, rotation=None, radius=1.0):
    """A socket: no collider (a plug goes into it), a dark plate marking where."""
    o = {"name": name, "position": list(pos), "components": replicated(scene_id) + [
        {"type": "PowerSocket", "id": cid, "fields": {"radius": radius}}],
        "children": [box_mesh(name + "Mesh", (0.4, 0.4, 0.05), SOCKET)]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def plug(name, oid, cid, pos, scene_id, size=(0.3, 0.3, 0.6), rotation=None, in_socket=None, fix=None, mass=1):
    """A plug body, its axis its own forward; `in_socket` the socket it starts in, `fix` where
    on it the wire is fixed (its own position without)."""
    fields = {}
    if in_socket is not None:
        fields["connectedSocket"] = {"component": in_socket}
    children = [box_mesh(name + "Mesh", size, PLUG)]
    if fix is not None:
        children.append({"name": name + "Fix", "id": oid + 100, "position": list(fix)})
        fields["ropeFixPoint"] = {"object": oid + 100}
    o = {"name": name, "id": oid, "position": list(pos), "components": replicated(scene_id) + [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "engine::RigidBody", "fields": {"mass": mass}},
        {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "World", "syncRotation": "World", "m_respawnEvent": []}},
        {"type": "PowerPlug", "id": cid, "fields": fields}],
        "children": children}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def rope_fields(start, end):
    return {"startPlug": {"component": start}, "endPlug": {"component": end}, "rigidSegments": 8,
            "segmentMass": 0.5, "radius": 0.06}


def wire(name, start, end, scene_id):
    return {"name": name, "components": replicated(scene_id) + [{"type": "Wire", "fields": rope_fields(start, end)}]}


def battery_and_door_load():
    """The battery (1 V) and the door's load: the feed wire joins battery plus to the load's plus
    behind them, on the far left; the loose wire starts in battery minus and ends in the bar."""
    battery = {"name": "Battery", "position": [-5, 0.7, 9], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [1, 1.4, 10]}},
        {"type": "PowerOutlet", "id": 300, "fields": {
            "plus": {"component": 301}, "minus": {"component": 302}, "voltage": 1}}],
        "children": [box_mesh("BatteryMesh", (1, 1.4, 10), BATTERY)]}
    load = {"name": "DoorLoad", "position": [-5, 0.7, 19], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [1, 1.4, 1.4]}},
        {"type": "VoltageToSignal", "id": 303, "fields": {
            "plus": {"component": 304}, "minus": {"component": 305}, "ignorePhase": True}}],
        "children": [box_mesh("DoorLoadMesh", (1, 1.4, 1.4), LOAD)]}
    return [
        battery, load,
        socket("BatteryPlus", 301, (-5.85, 0.7, 5), 20, FACING_PLUS_X),
        socket("BatteryMinus", 302, (-4.15, 0.7, 13), 21, FACING_MINUS_X),
        socket("DoorPlus", 304, (-5.85, 0.7, 19), 22, FACING_PLUS_X),
        # The socket the player brings the bar to, on the path: generous, a carried bar sways.
        socket("DoorSocket", 305, (0, 0.7, 16), 23, radius=1.5),
        plug("FeedPlugA", 21, 310, (-5.85, 0.7, 5), 30, rotation=FACING_PLUS_X, in_socket=301),
        plug("FeedPlugB", 22, 311, (-5.85, 0.7, 19), 31, rotation=FACING_PLUS_X, in_socket=304),
        wire("FeedWire", 310, 311, 32),
        plug("LoosePlug", 23, 312, (-4.15, 0.7, 13), 33, rotation=FACING_MINUS_X, in_socket=302),
        # The bar lies across the path; its wire leaves from its left end, clear of the feet.
        plug("WireBar", 24, 313, (0, 0.4, 10), 34, size=(2.4, 0.8, 0.8), fix=(-1.2, 0, -0.4), mass=5),
        wire("LooseWire", 312, 313, 35),
    ]


def door():
    """One leaf across the path at z = 22 sliding 4 along +x (its own forward), driven by a servo
    whose input is the door load's voltage: it opens while the ring carries current."""
    frame = {"name": "DoorFrame", "id": 3, "position": [0, 2.7, 22], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [4.4, 0.3, 0.3]}},
        {"type": "engine::RigidBody", "fields": {"isKinematic": True}}],
        "children": [box_mesh("DoorFrameMesh", (4.4, 0.3, 0.3), ANCHOR)]}
    leaf = {"name": "DoorLeaf", "id": 25, "position": [0, 1.25, 22], "rotation": list(FACING_PLUS_X),
            "components": replicated(12) + [
                {"type": "engine::BoxCollider", "fields": {"size": [0.2, 2.5, 4]}},
                {"type": "engine::RigidBody", "fields": {"mass": 4}},
                {"type": "FloppetAPI::LinearJoint", "id": 201, "fields": {
                    "body": {"object": 25}, "anchor": {"object": 3}, "minValue": 0, "maxValue": 4,
                    "maxSpeed": 1, "tensionDist": 0.1, "maxForce": 400}}],
            "children": [box_mesh("DoorLeafMesh", (0.2, 2.5, 4), DOOR)]}
    servo = {"name": "DoorServo", "components": replicated(13) + [
        {"type": "FloppetAPI::ServoMotor", "fields": {
            "joint": {"component": 201}, "input": link(303, "output"), "power": {"initialValue": 1, "value": 1}}}]}
    walls = [solid("DoorWallLeft", (-6.5, 1.5, 22.3), (9, 3, 0.2), WALL),
             solid("DoorWallRight", (6.5, 1.5, 22.3), (9, 3, 0.2), WALL)]
    return [frame, leaf, servo] + walls


def generator():
    """A pull-start engine powering a lamp: its cord's handle rides a spring along +z; three
    pulls past half a unit start it for ten seconds."""
    cord = {"name": "StarterCord", "id": 26, "position": [4, 0.8, 5], "components": replicated(14) + [
        {"type": "engine::BoxCollider", "fields": {"size": [0.5, 0.2, 0.2]}},
        {"type": "engine::RigidBody", "fields": {"mass": 0.5}},
        {"type": "engine::ConfigurableJoint", "fields": dict(
            {k: "Locked" for k in LOCKED if k != "zMotion"}, zMotion="Limited", linearLimit={"limit": 1},
            zDrive={"positionSpring": 200, "positionDamper": 10})}],
        "children": [box_mesh("StarterCordMesh", (0.5, 0.2, 0.2), PLUG)]}
    engine = {"name": "Generator", "position": [4, 0.5, 4], "components": replicated(15) + [
        {"type": "engine::BoxCollider", "fields": {"size": [1.2, 1, 1.2]}},
        {"type": "PowerOutlet", "id": 320, "fields": {
            "plus": {"component": 321}, "minus": {"component": 322}, "voltage": 0}},
        {"type": "Generator", "fields": {"socket": {"component": 320}, "starter": {"object": 26},
                                         "sound": {"component": 401}, "failSound": {"component": 402}}}],
        "children": [box_mesh("GeneratorMesh", (1.2, 1, 1.2), ENGINE), emitter("GeneratorHum", 401, "hum"),
                     emitter("GeneratorCough", 402, "impact")]}
    lamp = {"name": "GeneratorLamp", "position": [10, 0.5, 4], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [0.6, 0.6, 1.2]}},
        {"type": "VoltageToSignal", "id": 323, "fields": {
            "plus": {"component": 324}, "minus": {"component": 325}, "ignorePhase": True}}],
        "children": [box_mesh("GeneratorLampMesh", (0.6, 0.6, 1.2), SPARK)]}
    # The lamp hangs on the generator's two sockets by two short wires, plugged in from the start.
    return [cord, engine, lamp,
            socket("GeneratorPlus", 321, (4.85, 0.5, 3.7), 50, FACING_MINUS_X),
            socket("GeneratorMinus", 322, (4.85, 0.5, 4.3), 51, FACING_MINUS_X),
            socket("LampPlus", 324, (9.45, 0.5, 3.7), 52, FACING_PLUS_X),
            socket("LampMinus", 325, (9.45, 0.5, 4.3), 53, FACING_PLUS_X),
            plug("LampLeadA1", 43, 330, (4.85, 0.5, 3.7), 54, rotation=FACING_MINUS_X, in_socket=321),
            plug("LampLeadA2", 44, 331, (9.45, 0.5, 3.7), 55, rotation=FACING_PLUS_X, in_socket=324),
            wire("LampLeadA", 330, 331, 56),
            plug("LampLeadB1", 45, 332, (4.85, 0.5, 4.3), 57, rotation=FACING_MINUS_X, in_socket=322),
            plug("LampLeadB2", 46, 333, (9.45, 0.5, 4.3), 58, rotation=FACING_PLUS_X, in_socket=325),
            wire("LampLeadB", 332, 333, 59)]


def lightning_collector():
    """A collector powering its own outlet while its terminal holds the orb lying beside it."""
    terminal = {"name": "Terminal", "position": [4, 0.5, 10], "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}},
        {"type": "LightningTerminal", "id": 340}],
        "children": [box_mesh("TerminalMesh", (1, 0.05, 1), SOCKET)]}
    orb = {"name": "Orb", "id": 29, "position": [4, 0.4, 12], "components": replicated(19) + [
        {"type": "engine::SphereCollider", "fields": {"radius": 0.4}},
        {"type": "engine::RigidBody", "fields": {"mass": 1}},
        {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "World", "syncRotation": "World", "m_respawnEvent": []}},
        {"type": "LightningOrb"}],
        "children": [box_mesh("OrbMesh", (0.8, 0.8, 0.8), ORB)]}
    collector = {"name": "LightningCollector", "position": [5, 0.5, 10], "components": [
        {"type": "PowerOutlet", "id": 341, "fields": {
            "plus": {"component": 342}, "minus": {"component": 343}, "voltage": 0}},
        {"type": "LightningCollector", "fields": {
            "terminals": [{"component": 340}], "outlet": {"component": 341}, "voltage": 3,
            "input": {"initialValue": 1, "value": 1}}}],
        "children": [{"name": "CollectorPlus", "components": [{"type": "CircuitConnector", "id": 342}]},
                     {"name": "CollectorMinus", "components": [{"type": "CircuitConnector", "id": 343}]}]}
    return [terminal, orb, collector]


def hose():
    """A hose lying on the right, one connector in its tap from the start, the other free."""
    def connector(name, oid, cid, pos, scene_id, in_socket=None):
        fields = {"connectedSocket": {"component": in_socket}} if in_socket else {}
        return {"name": name, "id": oid, "position": list(pos), "components": replicated(scene_id) + [
            {"type": "engine::BoxCollider", "fields": {"size": [0.3, 0.3, 0.6]}},
            {"type": "engine::RigidBody", "fields": {"mass": 1}},
            {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "World", "syncRotation": "World", "m_respawnEvent": []}},
            {"type": "HoseConnector", "id": cid, "fields": fields}],
            "children": [box_mesh(name + "Mesh", (0.3, 0.3, 0.6), HOSE)]}
    tap = {"name": "Tap", "position": [4, 0.5, 15], "components": replicated(40) + [
        {"type": "HoseSocket", "id": 350}], "children": [box_mesh("TapMesh", (0.4, 0.4, 0.05), SOCKET)]}
    pipe = {"name": "Hose", "components": replicated(41) + [
        {"type": "HosePipe", "fields": rope_fields(351, 352)}, {"type": "HoseSignal"}]}
    return [tap, connector("HoseStart", 41, 351, (4, 0.5, 15), 42, in_socket=350),
            connector("HoseEnd", 42, 352, (4, 0.3, 18), 43), pipe]


def effects():
    """The scene's spark pool (its template a small glowing body that flies through everything)
    and its catalogue of the five plug sounds."""
    spark = {"name": "Spark", "active": False, "scale": [0.05, 0.05, 0.05], "components": [
        {"type": "engine::RigidBody", "fields": {"mass": 0.01}},
        {"type": "Spark", "fields": {"lifetime": 1}}] + box_mesh("SparkMesh", (1, 1, 1), SPARK)["components"]}
    pool = {"name": "SparkPool", "components": [
        {"type": "SparkPool", "fields": {"template": {"object": 9}, "minItems": 10, "maxItems": 100}}],
        "children": [dict(spark, id=9)]}
    sounds = {"name": "CircuitSounds", "components": [{"type": "CircuitSounds", "fields": {
        "plugWireNoCurrent": {"component": 410}, "plugWireCurrent": {"component": 411},
        "unplugWireNoCurrent": {"component": 412}, "uplugWireCurrent": {"component": 413},
        "plugWireShortCircuit": {"component": 414}}}],
        "children": [emitter("PlugNoCurrent", 410, "button"), emitter("PlugCurrent", 411, "spark"),
                     emitter("UnplugNoCurrent", 412, "buttonRelease"), emitter("UnplugCurrent", 413, "spark"),
                     emitter("ShortCircuit", 414, "short")]}
    return [pool, sounds]


def call(oid, component, method):
    return {"target": {"object": oid}, "component": component, "method": method}


def loose_body(name, oid, pos, size, color, scene_id, extra, mass=1, mesh_on_self=False):
    """A replicated body players carry; `mesh_on_self` puts its renderer on the body itself (a
    lump of coal glows through its own material)."""
    comps = replicated(scene_id) + [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "engine::RigidBody", "fields": {"mass": mass}},
        {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "World", "syncRotation": "World", "m_respawnEvent": []}}]
    o = {"name": name, "id": oid, "position": list(pos)}
    if mesh_on_self:
        o["scale"] = list(size)
        comps[1]["fields"]["size"] = [1, 1, 1]
        o["components"] = comps + box_mesh(name + "Mesh", (1, 1, 1), color)["components"] + extra
    else:
        o["components"] = comps + extra
        o["children"] = [box_mesh(name + "Mesh", size, color)]
    return o


def boiler_bay():
    """The boiler, its coal and torch, the pilot plate, the steam drum with its whistle and relief
    valve, the door line's pipe ends, the cylinder and its steam door, and the item mixer."""
    boiler = {"name": "Boiler", "id": 60, "position": [-9, 0, 6], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [2, 0.3, 2], "center": [0, 0.15, 0]}},
        {"type": "Boiler", "id": 500, "fields": {"capacity": 3, "sound": {"component": 501}}}],
        "children": [box_mesh("BoilerGrate", (2, 0.3, 2), IRON, center=(0, 0.15, 0)),
                     emitter("BoilerFire", 501, "fire"),
                     {"name": "Firebox", "position": [0, 0.9, 0], "components": [
                         {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [1.8, 1.2, 1.8]}},
                         {"type": "BoilerCollider"}]},
                     solid("BoilerBack", (-1.05, 0.8, 0), (0.1, 1.6, 2), IRON)]}
    lumps = [loose_body("Coal%d" % (k + 1), 61 + k, pos, (0.3, 0.3, 0.3), COAL, 60 + k, [{"type": "Coal"}],
                        mesh_on_self=True)
             for k, pos in enumerate(((-9.4, 0.5, 5.6), (-8.6, 0.5, 5.6), (-9, 0.5, 6.4), (-7.5, 0.2, 3.5), (-7.5, 0.2, 4.2)))]
    torch = loose_body("Torch", 66, (-7.5, 0.15, 1), (0.2, 0.2, 1), TINDER, 65, [{"type": "Flame", "id": 502}])
    plate = trigger("PilotPlate", (0, 0.5, 3), (8, 1, 1), {"type": "FloppetAPI::TriggerVolume", "id": 503})
    plate["children"] = [box_mesh("PilotPlateMesh", (8, 0.02, 1), BRASS, center=(0, -0.49, 0))]
    pilot = {"name": "PilotLight", "components": [{"type": "FloppetAPI::SignalScenicEvent", "fields": {
        "input": link(503, "output"), "triggerEvent": [call(60, "Boiler", "Ignite")]}}]}
    drum = {"name": "SteamDrum", "position": [-9, 2.4, 6], "components": [{"type": "SteamNode", "id": 510}],
            "children": [
                {"name": "DrumInlet", "components": [{"type": "SteamSource", "fields": {"pressure": link(500, "output")}}]},
                {"name": "DrumGauge", "components": [{"type": "SteamConsume", "id": 511}]},
                {"name": "Whistle", "position": [0, 0.6, 0], "components": [
                    {"type": "SteamValve", "fields": {"input": link(511, "output"), "burstDuration": 2, "rate": 20,
                                                      "whistleSound": {"component": 513},
                                                      "hissSound": {"component": 514}}}],
                 "children": [emitter("WhistleBlow", 513, "whistle"), emitter("WhistleHiss", 514, "steamHiss")]},
                box_mesh("SteamDrumMesh", (1.4, 0.8, 1.4), IRON)]}
    relief = {"name": "ReliefValve", "components": [{"type": "PipeValve", "fields": {
        "node1": {"component": 510}, "node2": {"component": 520}, "close": link(511, "output")}}]}

    def pipe_end(name, oid, cid, male, start, rotation):
        return {"name": name, "id": oid, "position": [-9, 1.2, 12], "rotation": list(rotation), "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}},
            {"type": "engine::RigidBody", "fields": {"isKinematic": True}},
            {"type": "PipePort", "id": cid, "fields": {"isMale": male, "startPipe": {"component": start}}}],
            "children": [box_mesh(name + "Mesh", (0.3, 0.3, 0.3), BRASS)]}
    line = {"name": "SteamLine", "components": [{"type": "SteamNode", "id": 520}],
            "children": [pipe_end("LinePipe", 67, 521, True, 531, (0, 0, 0))]}
    cylinder = {"name": "DoorCylinder", "components": [{"type": "SteamNode", "id": 530}],
                "children": [pipe_end("CylinderPipe", 68, 531, False, 521, (0, 180, 0)),
                             {"name": "CylinderGauge", "components": [{"type": "SteamConsume", "id": 532}]}]}
    frame = {"name": "SteamDoorFrame", "id": 69, "position": [-9, 2.7, 16], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [2.4, 0.3, 0.3]}},
        {"type": "engine::RigidBody", "fields": {"isKinematic": True}}],
        "children": [box_mesh("SteamDoorFrameMesh", (2.4, 0.3, 0.3), ANCHOR)]}
    leaf = {"name": "SteamDoorLeaf", "id": 70, "position": [-9, 1.25, 16], "rotation": list(FACING_PLUS_X),
            "components": replicated(66) + [
                {"type": "engine::BoxCollider", "fields": {"size": [0.2, 2.5, 2]}},
                {"type": "engine::RigidBody", "fields": {"mass": 2}},
                {"type": "FloppetAPI::LinearJoint", "id": 533, "fields": {
                    "body": {"object": 70}, "anchor": {"object": 69}, "minValue": 0, "maxValue": 2,
                    "maxSpeed": 1, "tensionDist": 0.1, "maxForce": 300}}],
            "children": [box_mesh("SteamDoorLeafMesh", (0.2, 2.5, 2), DOOR)]}
    servo = {"name": "SteamDoorServo", "components": replicated(67) + [
        {"type": "FloppetAPI::ServoMotor", "fields": {
            "joint": {"component": 533}, "input": link(532, "output"), "power": {"initialValue": 1, "value": 1}}}]}
    # The item mixer: a cauldron further along that lights the boiler once its tinder and flint are in.
    tinder = loose_body("Tinder", 71, (-7.5, 0.15, 18.5), (0.4, 0.2, 0.4), TINDER, 68, [])
    flint = loose_body("Flint", 72, (-7.5, 0.15, 21), (0.3, 0.3, 0.3), WALL, 69, [])
    cauldron = {"name": "Cauldron", "position": [-9, 0.6, 20], "components": replicated(70) + [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1.2, 1.6]}},
        {"type": "ItemMixer", "fields": {
            "input": {"initialValue": 1, "value": 1}, "activationTime": 1,
            "items": [{"item": {"object": 71}, "mixEffect": "Destroy"}, {"item": {"object": 72}, "mixEffect": "Retain"}],
            "allItemsAdded": [call(60, "Boiler", "Ignite")]}}],
        "children": [box_mesh("CauldronMesh", (1.6, 0.1, 1.6), IRON, center=(0, -0.55, 0))]}
    return [boiler] + lumps + [torch, plate, pilot, drum, relief, line, cylinder, frame, leaf, servo,
                               tinder, flint, cauldron]


def power_level():
    pieces = [
        [solid("Ground", (0, -0.5, 15), (22, 1, 42), GROUND),
         trigger("Checkpoint0", (0, 1, 0), (8, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
         trigger("Checkpoint1", (0, 1, 26), (8, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
         trigger("PassZone", (0, 1, 32), (8, 2, 2), {"type": "LevelPassTrigger"}),
         fall_volume(lowest=-1)],
        effects(),
        battery_and_door_load(),
        door(),
        generator(),
        lightning_collector(),
        hose(),
        boiler_bay(),
    ]
    children = [{"name": "SceneManager", "components": [
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]}]
    for piece in pieces:
        children += piece
    return {"objects": [sun(), {
        "name": "Power", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": children}]}


def power_ambience(level):
    """The hall's machinery under a little wind from outside; by the generator its machinery
    fills the room."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Power",
                         [("WindBed", "wind"), ("MachineryBed", "machinery")],
                         [{"name": "Hall", "position": (0, 4, 15), "size": (22, 10, 42), "transition": 3,
                           "beds": [("WindBed", 0.2), ("MachineryBed", 0.6)]},
                          {"name": "GeneratorBay", "position": (4, 2.5, 5), "size": (8, 5, 8), "priority": 1,
                           "transition": 2, "levels": {"mainVerbLevel": 2},
                           "beds": [("WindBed", 0.1), ("MachineryBed", 0.9)]}],
                         [{"name": "HallReverb", "position": (0, 4, 15), "size": (22, 10, 42),
                           "settings": {"level": -8, "delay": 0.8, "diffusion": 0.6}}], song="LevelTheme1")


def main():
    write_json(os.path.join(HERE, "scenes/Power.json"),
               with_net_hash(with_sound_state(power_ambience(power_level()), os.path.join(HERE, "Audio"))))


if __name__ == "__main__":
    main()
