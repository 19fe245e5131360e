#!/usr/bin/env python3
"""Writes the water scenes: scenes/River.json, the blockout of the river level (a shallow pond
with a current that drifts things toward the far bank, a raft and two barrels floating on it,
and deep water a figure drowns in), and scenes/test/Buoyancy.json, a 1 m cube of 500 kg/m^3
dropped into still water (it settles half under) and a raft of three floating planks.

Its players start on the near bank and come back to the far bank once they reached it; its scene
manager and floaters replicate, so the river can be played together.

Water is a trigger volume carrying a WaterPlane (the surface through the object's origin, down
along -y); floaters are rigid bodies whose convex mesh collider is their hull. Banks and floaters
are drawn as cubes the size of their colliders; water as a thin translucent slab at its surface.

Run from anywhere: python3 assets/make_water_levels.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience

HERE = os.path.dirname(os.path.abspath(__file__))


def box_points(sx, sy, sz):
    """The eight corners of a box of that size centred on the origin."""
    return [[x * sx / 2, y * sy / 2, z * sz / 2] for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]


BANK = (0.45, 0.6, 0.35, 1)
FLOOR = (0.75, 0.68, 0.5, 1)
DEEP_FLOOR = (0.3, 0.3, 0.35, 1)
WOOD = (0.6, 0.42, 0.22, 1)
BARREL = (0.75, 0.25, 0.15, 1)
# Drawn by alpha: what lies under the surface shows through.
WATER = (0.2, 0.45, 0.85, 0.45)
WATER_SHADER = "Unlit/Transparent"
WATER_SKIN = 0.05


def solid(name, pos, size, color=BANK):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}}],
        "children": [box_mesh(name + "Mesh", size, color)]}


def trigger(name, pos, size, component):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
        component]}


def water(name, surface, size, depth, can_drown, flow=(0, 0, 0), children=()):
    """Still or flowing water: its surface at `surface`, `depth` deep below it."""
    obj = {"name": name, "position": list(surface), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [size[0], depth, size[1]],
                                                   "center": [0, -depth / 2, 0]}},
        {"type": "WaterPlane", "fields": {"canDrown": can_drown, "down": [0, -1, 0], "flow": list(flow)}}]}
    # The surface, seen from above and from under water; the volume itself stays undrawn.
    surface_mesh = box_mesh(name + "Surface", (size[0], WATER_SKIN, size[1]), WATER, (0, -WATER_SKIN / 2, 0), WATER_SHADER)
    obj["children"] = list(children) + [surface_mesh]
    return obj


def floater(name, pos, size, mass, color, density=1000):
    # The water's own drag is slight for a heavy body bobbing slowly; the body's drag settles it.
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::MeshCollider", "fields": {"convex": True, "vertices": box_points(*size)}},
        {"type": "engine::RigidBody", "fields": {"mass": mass, "drag": 1.0, "angularDrag": 1.0}},
        {"type": "FloatingMesh", "fields": {"density": density}}],
        "children": [box_mesh(name + "Mesh", size, color)]}


def current(name, pos, flow, radius, power=1.0):
    return {"name": name, "position": list(pos), "components": [
        {"type": "Current", "fields": {"flow": list(flow), "radius": radius, "power": power}}]}


def river_progress():
    """Where the river's players start and come back after a fall or a drowning, and where they
    pass it: the start bank, the far bank once the deep water is behind them, its far end."""
    return [
        trigger("Checkpoint0", (-6, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
        trigger("Checkpoint1", (28, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
        trigger("PassZone", (32, 1, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
    ]


# Scene ids of the river's replicated objects: the scene manager, then its floaters.
RIVER_SCENE_MANAGER_ID = 1
RIVER_FLOATER_IDS = {"Raft": 10, "BarrelA": 11, "BarrelB": 12, "SailBoat": 13, "MotorBoat": 14, "Kite": 15}


def river_scope():
    """The river's network scope: the scene manager (checkpoints and resets reach the clients) on
    the level object's NetScene; the floaters, whose drift the host simulates, join it below."""
    return ([{"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": RIVER_SCENE_MANAGER_ID}},
                {"type": "Multiplayer::NetSceneManager"}]})


def replicated_floater(name, *args, **kwargs):
    """A floater whose pose the host sends: clients show it where the host's water carried it."""
    obj = floater(name, *args, **kwargs)
    obj["components"] += [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": RIVER_FLOATER_IDS[name]}},
                          {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}]
    return obj


def river_level():
    scope, scene_manager = river_scope()
    return {"objects": [sun(), {
        "name": "River", "components": [{"type": "BuiltinLevel"}] + scope,
        "children": [scene_manager,
            # Banks: the start bank, the pond's floor and the far bank beyond the deep water.
            solid("StartBank", (-6, -0.5, 0), (8, 1, 12)),
            solid("PondFloor", (6, -2.5, 0), (16, 1, 12), FLOOR),
            solid("FarBank", (30, -0.5, 0), (8, 1, 12)),
            solid("DeepFloor", (20, -9.5, 0), (12, 1, 12), DEEP_FLOOR),
        ] + river_progress() + [
            fall_volume(lowest=-10),  # under the deep end's floor
            # The pond: 2 m of still water, with a current pushing toward the deep end.
            water("Pond", (6, -0.2, 0), (16, 12), 2.0, False,
                  children=[current("PondCurrent", (0, 0, 0), (1.5, 0, 0), 6.0)]),
            # Deep water between the pond and the far bank: 9 m, and it drowns.
            water("DeepWater", (20, -0.2, 0), (12, 12), 9.0, True),
            replicated_floater("Raft", (4, 0.3, 0), (2.4, 0.3, 1.6), 250, WOOD),
            replicated_floater("BarrelA", (8, 0.3, 3), (0.6, 0.8, 0.6), 60, BARREL),
            replicated_floater("BarrelB", (8, 0.3, -3), (0.6, 0.8, 0.6), 60, BARREL),
            {"name": "FloatingSteps", "components": [{"type": "FloatingMeshSync"}]},
        ]}]}


# --- sailing: a sail boat in a steady wind, a motor boat running to the harbour, fans on the far
# bank that lift a kite, and a water jet from the start bank into the pond ---
SAIL = (0.95, 0.92, 0.82, 1)
HULL = (0.25, 0.35, 0.6, 1)
WIND = (4, 0, 0)  # the river's steady wind, along the river toward the far bank


ALWAYS_ON, PART_THROTTLE = 7020, 7021


def node_input(source):
    """An input linked to one of the level's constant signals (a linked input processes its node
    when the signal starts, so fans and motors take their strength at once)."""
    return {"connectedNode": {"component": source}, "connectedSocket": "output0", "initialValue": 0.0}


def constants():
    return {"name": "SailingSignals", "components": [
        {"type": "FloppetAPI::SignalMathConstant", "id": ALWAYS_ON, "fields": {"outputValue0": 1}},
        {"type": "FloppetAPI::SignalMathConstant", "id": PART_THROTTLE, "fields": {"outputValue0": 0.6}}]}


# Ids of the objects and components the sailing pieces point at (the ambience uses 6800 on).
SAIL_BOAT, SAIL_BOAT_BODY, SAIL_POINT, MAST_FOOT, MAST_TOP, BOOM_END = 7000, 7001, 7002, 7003, 7004, 7005
PROPELLER, JET, HOSE, HOSE_LINE = 7010, 7011, 7012, 7013
SAIL_SOUND, FLUTTER_SOUND = 7014, 7015


def with_id(obj, object_id=None, body_id=None):
    """Gives an object (and its rigid body) the ids a reference uses."""
    if object_id is not None:
        obj["id"] = object_id
    if body_id is not None:
        next(c for c in obj["components"] if c["type"] == "engine::RigidBody")["id"] = body_id
    return obj


def sail_boat():
    """A dinghy whose sail (across its length, so the wind meets it square) carries it down the
    pond; the cloth stands from the mast foot to the mast's top and the boom's end."""
    boat = with_id(replicated_floater("SailBoat", (0.5, 0.3, -4.5), (1.0, 0.4, 2.0), 120, HULL), SAIL_BOAT, SAIL_BOAT_BODY)
    # Its keel: the hull turns slowly, so the sail's push off the centre line does not spin it.
    next(c for c in boat["components"] if c["type"] == "engine::RigidBody")["fields"]["angularDrag"] = 20.0
    boat["components"].append({"type": "Sail", "fields": {
        "area": 12, "wind": list(WIND), "boom": {"component": SAIL_BOAT_BODY}, "boat": {"component": SAIL_BOAT_BODY},
        "forcePoint": {"object": SAIL_POINT}, "sailSound": {"component": SAIL_SOUND}}})
    boat["children"] += [
        {"name": "SailPoint", "id": SAIL_POINT, "position": [0, 0.3, 0], "components": [
            {"type": "Sound2", "id": SAIL_SOUND, "fields": {"group": "River", "sample": "sailWind", "startOnLoad": True}}]},
        # The cloth carries this up to one of its nodes, so the flutter moves with the cloth.
        {"name": "Flutter", "position": [0, 1.2, 0], "components": [
            {"type": "Sound2", "id": FLUTTER_SOUND, "fields": {"group": "River", "sample": "flutter", "startOnLoad": True}}]},
        {"name": "MastFoot", "id": MAST_FOOT, "position": [0, 0.5, -0.45]},
        {"name": "MastTop", "id": MAST_TOP, "position": [0, 2.2, -0.45]},
        {"name": "BoomEnd", "id": BOOM_END, "position": [0, 0.5, 0.6]},
        box_mesh("Mast", (0.08, 1.8, 0.08), WOOD, (0, 1.3, -0.45)),
        {"name": "SailCloth", "components": [
            {"type": "ClothMesh", "fields": {
                "c1": {"object": MAST_FOOT}, "c2": {"object": MAST_TOP}, "c3": {"object": BOOM_END},
                "c1fix": {"component": SAIL_BOAT_BODY}, "subdiv": 3, "wind": list(WIND),
                "sailAudio": {"component": FLUTTER_SOUND},
                "springForce": 2000, "damperForce": 20, "bendSpringForce": 500, "bendDamperForce": 5,
                "forwardDirection": [1, 0, 0]}},
            {"type": "engine::MeshRenderer", "fields": {"color": list(SAIL)}}]},
    ]
    return boat


def motor_boat():
    """A launch whose propeller at the stern drives it at part throttle to the harbour wall."""
    boat = replicated_floater("MotorBoat", (1, 0.3, 4.8), (1.8, 0.4, 0.9), 120, HULL)
    boat["children"].append({"name": "Motor", "components": [
        {"type": "FloppetAPI::WaterMotor", "fields": {
            "input": node_input(PART_THROTTLE), "force": 200, "forceLinear": 20, "forceSquare": 0,
            "forcePoint": {"object": PROPELLER}, "pitchLow": 0.8, "pitchHigh": 1.3}},
        {"type": "Sound2", "fields": {"group": "River", "sample": "motor"}}],
        "children": [{"name": "Propeller", "id": PROPELLER, "position": [-0.9, -0.15, 0], "rotation": [0, 90, 0]}]})
    return boat


def fans():
    """On the far bank: a fan blowing up through a grate and a wind column above it; a light kite
    box rides them."""
    kite = replicated_floater("Kite", (32, 1.0, 4), (0.5, 0.5, 0.5), 2, SAIL)
    return [
        {"name": "Fan", "position": [32, 0, 4], "components": [
            {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [2, 4, 2], "center": [0, 2, 0]}},
            {"type": "FloppetAPI::WindEffector", "fields": {"input": node_input(ALWAYS_ON), "wind": [0, 12, 0], "maxDist": 4,
                                                            "cDamp": 0.05}}],
         "children": [box_mesh("FanGrate", (2, 0.1, 2), (0.3, 0.3, 0.3))]},
        {"name": "WindColumn", "position": [32, 4, 4], "components": [
            {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [3, 4, 3], "center": [0, 2, 0]}},
            {"type": "FloppetAPI::Wind2", "fields": {"input": node_input(ALWAYS_ON), "wind": [0, 2, 0], "coreRadius": 1,
                                                     "radialFalloff": 0.5, "dist": 2, "distFalloff": 2}}]},
        kite,
    ]


def water_hose():
    """A jet from a pipe on the start bank out over the pond: eight drops in turn."""
    drops = [{"name": "Drop%d" % i, "components": [
        {"type": "engine::SphereCollider", "fields": {"radius": 0.08}},
        {"type": "engine::RigidBody", "fields": {"mass": 0.2}},
        {"type": "WaterJetParticle"}]} for i in range(8)]
    return [
        {"name": "HoseJet", "id": JET, "children": drops},
        {"name": "WaterHose", "id": HOSE, "position": [-4, 0.6, -2], "rotation": [-20, 90, 0], "components": [
            {"type": "FloppetAPI::WaterHose", "fields": {
                "activate": node_input(ALWAYS_ON), "waterBodyGroup": {"object": JET}, "emitDelay": 0.15,
                "particleLifespan": 1.2, "forceVector": [0, 0, 300], "emitOffset": [0, 0, 0.4],
                "line": {"component": HOSE_LINE}}},
            {"type": "engine::LineRenderer", "id": HOSE_LINE, "fields": {
                "startWidth": 0.12, "endWidth": 0.05, "startColor": list(WATER), "endColor": list(WATER)}}],
         "children": [box_mesh("Pipe", (0.2, 0.2, 0.6), (0.4, 0.4, 0.45))]},
    ]


def with_sailing(level):
    children = level["objects"][1]["children"]
    children += [constants(), sail_boat(), motor_boat(),
                 solid("Harbour", (13.5, -0.3, 4.5), (1, 1.4, 3), WOOD)] + fans() + water_hose()
    return level
# --- end of sailing ---


# --- splashes: every water volume of the river plays "splash" where a body falls into it ---
SPLASHING = ("Pond", "DeepWater")


def with_splashes(level):
    for o in level["objects"][1]["children"]:
        if o.get("name") in SPLASHING:
            o["components"] += [{"type": "Sound2", "fields": {"group": "River", "sample": "splash"}},
                                {"type": "TriggerEnterSound"}]
    return level
# --- end of splashes ---


def buoyancy_scene():
    return {"objects": [
        solid("Floor", (0, -10.5, 0), (40, 1, 40), DEEP_FLOOR),
        water("Water", (0, 0, 0), (40, 40), 10.0, True),
        # 1 m^3 of 500 kg/m^3: it floats half under.
        floater("Cube", (0, 1, 0), (1, 1, 1), 500, BARREL),
        floater("PlankA", (6, 0.5, -0.5), (3, 0.2, 0.4), 60, WOOD),
        floater("PlankB", (6, 0.5, 0), (3, 0.2, 0.4), 60, WOOD),
        floater("PlankC", (6, 0.5, 0.5), (3, 0.2, 0.4), 60, WOOD),
        {"name": "FloatingSteps", "components": [{"type": "FloatingMeshSync"}]},
    ]}


def river_ambience(level):
    """Wind on the banks, the water louder over the pond and the deep water; an audio grid over
    the river crossfades a second pair by where the listener stands: water over the river, wind on
    the far bank."""
    def picture(x, y):
        wx = -8 + (x + 0.5) / 16 * 42
        r = 255 if 0 <= wx <= 26 else (0 if wx > 26 else 128)
        return (r, 128, 128, 255)
    return with_ambience(level, os.path.join(HERE, "Audio"), "River",
                         [("WindBed", "wind"), ("WaterBed", "water")],
                         [{"name": "Banks", "position": (13, 3, 0), "size": (48, 14, 20),
                           "beds": [("WindBed", 0.7), ("WaterBed", 0.2)]},
                          {"name": "Water", "position": (13, 1, 0), "size": (24, 8, 16), "priority": 1,
                           "transition": 2, "levels": {"ambienceLevel": 2},
                           "beds": [("WindBed", 0.3), ("WaterBed", 0.8)]}],
                         [{"name": "RiverReverb", "position": (13, 1, 0), "size": (24, 8, 16),
                           "settings": {"level": -12, "delay": 0.4, "diffusion": 0.3}}],
                         grid={"position": (-8, 0, -10), "size": (42, 20), "map": "textures/RiverAudioGrid.png",
                               "picture": (16, 4, picture),
                               "sounds": [("GridWater", "water"), ("GridWind", "wind")]}, song="LevelTheme3")


def main():
    write_json(os.path.join(HERE, "scenes/River.json"), with_net_hash(with_sound_state(river_ambience(with_splashes(with_sailing(river_level()))), os.path.join(HERE, "Audio"))))
    write_json(os.path.join(HERE, "scenes/test/Buoyancy.json"), buoyancy_scene())


if __name__ == "__main__":
    main()
