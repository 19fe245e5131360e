#!/usr/bin/env python3
"""Writes the rail and belt scenes: scenes/Aztec.json, the blockout of the mine level (a conveyor
belt carries the players and a mine cart from the start ground into the mine; the cart runs on
rails to a junction whose branch a push button picks; beside the rails, a rolling cart on a track
of its own derails at a bend; torches light the entrance and a brazier deep in the mine sets the
planks piled against it burning), and two samples: scenes/test/Belt.json (a belt with two crates on
it) and scenes/test/Rolling.json (a wheeled cart rolling down a track into a bend it derails at).

Helpers other level builders call:
    conveyor(name, pos, ids, ...)  -> one object: a running Conveyor with its item template.
    e.g. in a builder's children:  conveyor("Belt", (0, -1, 2), Ids(700), length=6, speed=1.5)

Run from anywhere: python3 assets/make_rail_levels.py. CI runs it and fails on a difference."""
import math
import os

from asset_json import box_mesh, fall_volume, sun, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience

HERE = os.path.dirname(os.path.abspath(__file__))

GROUND = (0.62, 0.55, 0.42, 1)
STONE = (0.55, 0.5, 0.45, 1)
BELT = (0.25, 0.25, 0.28, 1)
RAIL = (0.45, 0.4, 0.38, 1)
CART = (0.55, 0.35, 0.2, 1)
CRATE = (0.7, 0.5, 0.25, 1)
BUTTON = (0.95, 0.8, 0.15, 1)
TORCH = (0.35, 0.22, 0.12, 1)
PLANK = (0.72, 0.55, 0.32, 1)


class Ids:
    """Object and component ids of one file, counted up from `start` (a file's ids must differ)."""

    def __init__(self, start):
        self.next = start

    def __call__(self):
        self.next += 1
        return self.next


def link(component, socket, initial=0.0):
    return {"connectedNode": {"component": component}, "connectedSocket": socket, "initialValue": initial}


def solid(name, pos, size, color=GROUND, rotation=None):
    o = {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}}],
        "children": [box_mesh(name + "Mesh", size, color)]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def trigger(name, pos, size, component):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
        component]}


def conveyor(name, pos, ids, count=18, length=8, radius=0.5, speed=1.5, width=3, color=BELT, scene_id=None,
             rotation=None):
    """A belt running along +z from `pos` (the centre of its start end) for `length`, its items
    unit cubes drawn `width` wide (the belt object's x scale). It runs at `speed` from a constant
    signal of 1; with `scene_id` its offset replicates in the level's scope."""
    const, item = ids(), ids()
    comps = [
        {"type": "FloppetAPI::SignalMathConstant", "id": const, "fields": {"outputValue0": 1}},
        {"type": "FloppetAPI::Conveyor", "fields": {
            "input": link(const, "output0"), "itemPrefab": {"object": item},
            "segmentCount": count, "length": length, "radius": radius, "speed": speed}}]
    if scene_id is not None:
        comps.insert(0, {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}})
    o = {"name": name, "position": list(pos), "scale": [width, 1, 1], "components": comps, "children": [
        {"name": name + "Item", "id": item, "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": list(color)}}]}]}
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def rail(name, ids, points, connect_start=None):
    """A rail through world `points` with its two ends; returns (object, rail id, start id, end id).
    `connect_start`: the end id the start continues at (one-way)."""
    rid, sid, eid = ids(), ids(), ids()
    start_fields = {"rail": {"component": rid}}
    if connect_start is not None:
        start_fields["connectedTo"] = {"component": connect_start}
    obj = {"name": name, "components": [
        {"type": "Rail", "id": rid, "fields": {"points": [list(p) for p in points], "start": {"component": sid},
                                               "end": {"component": eid}}}],
        "children": [
            {"name": name + "Start", "components": [{"type": "RailEnd", "id": sid, "fields": start_fields}]},
            {"name": name + "End", "components": [{"type": "RailEnd", "id": eid, "fields": {"rail": {"component": rid}}}]}]}
    # The rail drawn as a thin bar under each segment.
    for k in range(len(points) - 1):
        a, b = points[k], points[k + 1]
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        obj["children"].append({"name": "%sBar%d" % (name, k), "position": [mid[0], mid[1] - 0.35, mid[2]],
                                "rotation": [0, yaw, 0], "scale": [0.15, 0.05, length], "components": [
                                    {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
                                    {"type": "engine::MeshRenderer", "fields": {"color": list(RAIL)}}]})
    return obj, rid, sid, eid


def mine_cart(name, pos, ids, scene_id):
    """A cart held on the rails by its snap (the snap's own tuning: 3 units/s, springs 100000);
    returns (object, snap id). Its pose replicates; clients drop the snap's joint."""
    snap = ids()
    size = (1.0, 0.6, 1.6)
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        # The snap pulls along the cart's up and right only: a cart that pitched would slide
        # along its tilted forward axis, so pitch and roll are frozen (kFreezeRotationX | Z).
        {"type": "engine::RigidBody", "fields": {"mass": 50, "drag": 0, "angularDrag": 0.5, "constraints": 80}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}},
        {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}},
        # A figure riding in it books the metres for the drive statistic.
        {"type": "GroundVehicle"}],
        "children": [box_mesh(name + "Mesh", size, CART),
                     {"name": name + "Snap", "components": [{"type": "FloppetAPI::RailSnap", "id": snap}]}]}, snap


def push_button(name, pos, ids, scene_id):
    """A latching push button on a kinematic base (pressed in: 1); returns (objects, signal id)."""
    base, base_body, node, signal = ids(), ids(), ids(), ids()
    locked = {k: "Locked" for k in ("yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion")}
    joint = dict(locked, connectedBody={"component": base_body}, targetPosition=[0.05, 0, 0])
    x, y, z = pos
    return [
        {"name": name + "Base", "id": base, "position": [x + 0.2, y, z], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}},
            {"type": "engine::RigidBody", "id": base_body, "fields": {"isKinematic": True}}],
         "children": [box_mesh(name + "BaseMesh", (0.2, 0.2, 0.2), STONE)]},
        {"name": name, "position": [x, y, z], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.05, 0.3, 0.3]}},
            {"type": "engine::RigidBody", "fields": {"mass": 1, "useGravity": False}},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}},
            {"type": "Multiplayer::NetBody", "fields": {
                "syncPosition": "World", "syncRotation": "None", "posRangeOverride": 1, "m_respawnEvent": []}},
            {"type": "engine::ConfigurableJoint", "fields": joint},
            {"type": "FloppetAPI::Button", "id": node, "fields": {
                "activationMode": "Physics", "motionRange": 0.05, "usebuttonaction": True, "buttonAction": "Press"}},
            {"type": "FloppetAPI::NetSignal", "id": signal, "fields": {"input": link(node, "value")}}],
         "children": [box_mesh(name + "Mesh", (0.05, 0.3, 0.3), BUTTON)]},
    ], signal


def junction_rails(ids, trunk_points, fork_z, spread, select_signal, cart_snap):
    """A trunk rail that forks at its end into branch A (bending to -x) and branch B (to +x), each
    ending at a buffer; the junction takes branch B while `select_signal` is above 0.5 and is
    locked by the cart standing on a branch."""
    trunk, trunk_rid, trunk_start, trunk_end = rail("Trunk", ids, trunk_points)
    y = trunk_points[-1][1]
    out = [trunk]
    forks = {}
    for side, sign in (("A", -1), ("B", 1)):
        pts = [(sign * spread * (k / 8.0) ** 2, y, fork_z + k) for k in range(9)]
        obj, rid, sid, eid = rail("Branch" + side, ids, pts, connect_start=trunk_end)
        forks[side] = (obj, sid)
        out += [obj, solid("Buffer" + side, (pts[-1][0], y, pts[-1][2] + 1.2), (1.4, 1.0, 0.4), STONE)]
    # The trunk goes on into branch A until the button picks B.
    trunk["children"][1]["components"][0]["fields"]["connectedTo"] = {"component": forks["A"][1]}
    out.append({"name": "Junction", "position": [0, y, fork_z + 1], "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [3, 2, 3]}},
        {"type": "FloppetAPI::RailJunction", "fields": {
            "select": link(select_signal, "output"), "forkA": {"component": forks["A"][1]},
            "forkB": {"component": forks["B"][1]}, "junctionLock": {"component": cart_snap}}}]})
    return out


def rolling_track(name, pos, ids, cart_name):
    """A physical track a wheeled cart rolls down on its own: a ramp down along +z from `pos` with
    a central rail along its middle, then a bend to +x the cart cannot take. The ramp's RailTrack
    counts the cart's wheels on it and switches the central rail off once fewer than three stay
    down for half a second: the cart runs off at the bend. Returns (ramp, bend, cart)."""
    import math
    cart_id, central = ids(), ids()
    x, y, z = pos
    # Steeper than the wheels' friction holds (0.6): the cart slides down on its own.
    ramp_len, tilt = 8.0, 35.0
    drop = ramp_len * math.sin(math.radians(tilt))
    ramp = {"name": name, "position": [x, y - drop / 2, z + ramp_len / 2], "rotation": [tilt, 0, 0], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [1.6, 0.2, ramp_len]}},
        {"type": "RailTrack", "fields": {"m_mineCart": {"object": cart_id}, "m_centralRail": {"component": central}}}],
        "children": [
            box_mesh(name + "Mesh", (1.6, 0.2, ramp_len), RAIL),
            {"name": name + "CentralRail", "position": [0, 0.15, 0],
             "components": [{"type": "engine::BoxCollider", "id": central, "fields": {"size": [0.1, 0.1, ramp_len]}}],
             "children": [box_mesh(name + "CentralRailMesh", (0.1, 0.1, ramp_len), STONE)]}]}
    bend = solid(name + "Bend", (x + 1.6, y - drop - 0.1, z + ramp_len + 0.8), (4.8, 0.2, 1.6), RAIL)
    wheels = []
    for wx in (-0.55, 0.55):
        for wz in (-0.5, 0.5):
            wheels.append({"name": "%sWheel%d" % (cart_name, len(wheels)), "position": [wx, -0.25, wz], "components": [
                {"type": "engine::SphereCollider", "fields": {"radius": 0.2}}]})
    # The cart stands on its wheels 1.5 down the ramp from its top: the ramp's centre plus the
    # ramp's up times the height of the cart's centre over the ramp's middle plane, plus its
    # forward times the way along it (a pitch turns forward to (0, -sin, cos), up to (0, cos, sin)).
    t = math.radians(tilt)
    along, height = -ramp_len / 2 + 1.5, 0.1 + 0.45 + 0.02
    centre = (x, y - drop / 2, z + ramp_len / 2)
    at = [centre[0], round(centre[1] + height * math.cos(t) - along * math.sin(t), 4),
          round(centre[2] + height * math.sin(t) + along * math.cos(t), 4)]
    cart = {"name": cart_name, "id": cart_id, "position": at, "rotation": [tilt, 0, 0],
            "components": [
                {"type": "engine::BoxCollider", "fields": {"size": [1.0, 0.4, 1.4]}},
                {"type": "engine::RigidBody", "fields": {"mass": 40}}, {"type": "GroundVehicle"}],
            "children": wheels + [box_mesh(cart_name + "Mesh", (1.0, 0.4, 1.4), CART)]}
    return ramp, bend, cart


def aztec_level():
    ids = Ids(100)
    button, signal = push_button("JunctionButton", (2.2, 0.8, 15), ids, scene_id=12)
    cart, snap = mine_cart("MineCart", (0, 0.3, 4), ids, scene_id=11)
    ramp, bend, rolling_cart = rolling_track("DerailTrack", (11, 4.5, 12), ids, "RollingCart")
    # The trunk rides over the belt at the cart's resting height (a little below it, so the cart
    # presses on the belt and is carried), then on into the mine over its sunken floor.
    trunk = [(0, 0.28, 2.5), (0, 0.28, 10.5), (0, 0.28, 22)]
    return {"objects": [sun(), {
        "name": "Aztec", "components": [
            {"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            solid("StartGround", (0, -0.5, -3.3), (8, 1, 9.4)),
            conveyor("MineBelt", (0, -1.0, 2), ids, scene_id=10),
            # The mine: a sunken floor under the rails, its entrance, a ledge by the button.
            solid("MineFloor", (0, -1.0, 21.5), (16, 1, 21.6), STONE),
            solid("EntranceLeft", (-3, 1.5, 11.5), (1, 4, 1), STONE),
            solid("EntranceRight", (3, 1.5, 11.5), (1, 4, 1), STONE),
            solid("EntranceLintel", (0, 4, 11.5), (7, 1, 1), STONE),
            solid("ButtonLedge", (3.0, 0.25, 15), (1.4, 0.5, 3), STONE),
            cart, rolling_cart, ramp, bend,
            trigger("Checkpoint0", (0, 1, -4), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            trigger("Checkpoint1", (0, 0, 14), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
            trigger("PassZone", (0, 0, 30), (4, 2, 2), {"type": "LevelPassTrigger"}),
            fall_volume(lowest=-1.5),
        ] + button + junction_rails(ids, trunk, 22, 4, signal, snap) + magnet_crane(ids) + magic_lock(ids) + torches_and_planks()}]}


def torch(name, pos, size):
    """A fixed flame that burns for good: its own heat keeps it lit (a burning flammable object
    relights every flame it touches) and its trigger warms what lies against it."""
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "Flame"}, {"type": "Flammable", "fields": {"heat": 1}}],
        "children": [box_mesh(name + "Mesh", size, TORCH),
                     {"name": name + "Heat", "components": [
                         {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [s + 0.6 for s in size]}},
                         {"type": "FlammableCollider"}]}]}


def plank(name, pos, scene_id):
    """A loose plank that catches fire from what burns against it; its trigger reaches a little
    past its wood, so planks in a pile warm each other."""
    size = (1.2, 0.1, 0.3)
    return {"name": name, "position": list(pos), "components": [
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}},
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}},
        {"type": "engine::RigidBody", "fields": {"mass": 2}},
        {"type": "Multiplayer::NetBody", "fields": {"syncPosition": "World", "syncRotation": "World", "m_respawnEvent": []}},
        {"type": "Flammable"}],
        "children": [box_mesh(name + "Mesh", size, PLANK),
                     {"name": name + "Heat", "components": [
                         {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 0.5, 0.7]}},
                         {"type": "FlammableCollider"}]}]}


def torches_and_planks():
    """Two torches on the entrance's pillars, and a brazier on the mine floor with three planks
    piled against it."""
    return [torch("EntranceTorchLeft", (-2.35, 2.2, 11.5), (0.2, 0.6, 0.2)),
            torch("EntranceTorchRight", (2.35, 2.2, 11.5), (0.2, 0.6, 0.2)),
            torch("Brazier", (-6, 0, 24), (0.4, 1, 0.4)),
            plank("Plank1", (-6, -0.45, 24.55), 30),
            plank("Plank2", (-6, -0.35, 24.85), 31),
            plank("Plank3", (-6, -0.25, 25.15), 32)]


def magnet_crane(ids):
    """A crane magnet hanging just over a crate on the start ground, switched by a push button
    beside it: pressed in, the magnet takes hold of the crate it touches; out, it lets go."""
    button, signal = push_button("CraneButton", (-1.2, 0.5, -6), ids, scene_id=14)
    crane_body = ids()
    return button + [
        {"name": "CraneArm", "position": [-2.5, 2.2, -6], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 2.2, 0.2]}}],
         "children": [box_mesh("CraneArmMesh", (0.2, 2.2, 0.2), RAIL)]},
        {"name": "CraneMagnet", "position": [-2.5, 0.94, -6], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.9, 0.3, 0.9]}},
            {"type": "engine::RigidBody", "id": crane_body, "fields": {"isKinematic": True}},
            {"type": "FloppetAPI::MagneticCrane", "fields": {"activateMagnet": link(signal, "output")}}],
         "children": [box_mesh("CraneMagnetMesh", (0.9, 0.3, 0.9), (0.3, 0.3, 0.35, 1))]},
        {"name": "CraneCrate", "position": [-2.5, 0.4, -6], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.8, 0.8, 0.8]}},
            {"type": "engine::RigidBody", "fields": {"mass": 10}},
            {"type": "MagneticCraneTarget"},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 15}},
            {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}],
         "children": [box_mesh("CraneCrateMesh", (0.8, 0.8, 0.8), CRATE)]},
    ]


def magic_lock(ids):
    """A magic lock hanging over its key beside the crane, with a stone gate it holds shut. The
    key does nothing until its push button is pressed in: then the lock draws the key up and, as
    the key touches it, the gate goes."""
    button, signal = push_button("KeyButton", (1.2, 0.5, -6), ids, scene_id=16)
    gate, key, key_comp, power = ids(), ids(), ids(), ids()
    return button + [
        {"name": "KeyPower", "components": [
            {"type": "FloppetAPI::SignalScenicEvent", "id": power, "fields": {
                "input": link(signal, "output"), "onlyTriggerOnce": True,
                "triggerEvent": [{"target": {"object": key}, "component": "MagicKey", "method": "PowerUp"}]}}]},
        {"name": "KeyGate", "id": gate, "position": [3.6, 1, -3], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.3, 2, 1.6]}}],
         "children": [box_mesh("KeyGateMesh", (0.3, 2, 1.6), STONE)]},
        {"name": "MagicLock", "position": [2.5, 1.2, -6], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.4, 0.3, 0.4]}},
            {"type": "engine::SphereCollider", "fields": {"isTrigger": True, "radius": 1.6}},
            {"type": "MagicLock", "fields": {"magicKey": {"component": key_comp}, "objectToDisable": {"object": gate},
                                             "attractionForce": 30}}],
         "children": [box_mesh("MagicLockMesh", (0.4, 0.3, 0.4), (0.55, 0.35, 0.7, 1))]},
        {"name": "MagicKey", "id": key, "position": [2.5, 0.15, -6], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}},
            {"type": "engine::RigidBody", "fields": {"mass": 1}},
            {"type": "MagicKey", "id": key_comp},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 17}},
            {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}],
         "children": [box_mesh("MagicKeyMesh", (0.3, 0.3, 0.3), (0.8, 0.7, 0.2, 1))]},
    ]


def aztec_ambience(level):
    """Wind and the belt's machinery at the start; past the entrance the mine's cave tone, in a
    long, dark room."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Aztec",
                         [("WindBed", "wind"), ("MachineryBed", "machinery"), ("CaveBed", "cave")],
                         [{"name": "Outside", "position": (0, 2, 0), "size": (16, 10, 24), "transition": 3,
                           "beds": [("WindBed", 0.6), ("MachineryBed", 0.4)]},
                          {"name": "Mine", "position": (0, 1.5, 22), "size": (16, 7, 21), "priority": 1,
                           "transition": 2.5, "levels": {"mainVerbLevel": 4, "ambienceLevel": 1},
                           "beds": [("MachineryBed", 0.2), ("CaveBed", 0.8)]}],
                         [{"name": "MineReverb", "position": (0, 1.5, 22), "size": (16, 7, 21),
                           "settings": {"level": -4, "delay": 1.4, "diffusion": 0.7, "lowPass": 9000}}], song="LevelTheme1")


def belt_sample():
    ids = Ids(100)
    return {"objects": [
        solid("Floor", (0, -2.5, 4), (12, 1, 20)),
        conveyor("Belt", (0, -1.0, 0), ids),
        {"name": "CrateA", "position": [0, 0.45, 0.8], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.8, 0.8, 0.8]}},
            {"type": "engine::RigidBody", "fields": {"mass": 5}}],
         "children": [box_mesh("CrateAMesh", (0.8, 0.8, 0.8), CRATE)]},
        {"name": "CrateB", "position": [0.6, 0.45, 3], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.6, 0.8, 0.6]}},
            {"type": "engine::RigidBody", "fields": {"mass": 5}}],
         "children": [box_mesh("CrateBMesh", (0.6, 0.8, 0.6), CRATE)]},
    ]}


def rolling_sample():
    ids = Ids(100)
    ramp, bend, cart = rolling_track("Track", (0, 2.5, 0), ids, "Cart")
    return {"objects": [solid("Floor", (0, -6, 4), (20, 1, 20)), ramp, bend, cart]}


def main():
    write_json(os.path.join(HERE, "scenes/Aztec.json"),
               with_net_hash(with_sound_state(aztec_ambience(aztec_level()), os.path.join(HERE, "Audio"))))
    write_json(os.path.join(HERE, "scenes/test/Belt.json"), belt_sample())
    write_json(os.path.join(HERE, "scenes/test/Rolling.json"), rolling_sample())


if __name__ == "__main__":
    main()
