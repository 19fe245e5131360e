#!/usr/bin/env python3
"""Writes scenes/Break.json, the blockout of the breaking level: a bridge plank that breaks when a
weight drops on it (the weight rests on a shelf that players pull off), a lever that snaps off
when pushed past either end, two glass panes that crack and shatter into pre-built pieces, and a
metal plate that only dents; beside the course a glass wall that shatters into Voronoi shards, a
pit spanned by two crumbling stone slabs, and a crate on a shelf to knock onto the stone. Sounds
come from the sample library ("woodBreak", "glassCrack", "glassShatter", "impact", "lever"); the
collision sounds from the surface-pair table (CollisionAudio): every collider names its material
by its surface (Stone, Wood, MetalSolid, GlassPanel, GlassShard) and each pair of surfaces plays
impact banks of its own (assets/Audio/Impacts, written by assets/Audio/make_sounds.py).

Object ids from 1; component ids from 100 (rigid bodies), 200 (joints), 300 (nodes), 400 (sound
emitters), 500 (impact banks). Scene ids of the replicated objects from 10.

Run from anywhere: python3 assets/make_break_level.py. CI runs it and fails on a difference."""
import os

from asset_json import box_mesh, fall_volume, sun, trigger, with_net_hash, with_sound_state, write_json
from ambience_json import with_ambience
from collision_audio_json import collision_audio

HERE = os.path.dirname(os.path.abspath(__file__))


def emitter(name, cid, sample):
    return {"name": name, "components": [{"type": "Sound2", "id": cid, "fields": {"group": "Break", "sample": sample}}]}


def static_box(name, pos, size, color=(0.45, 0.4, 0.35), material="Stone"):
    return {"name": name, "position": list(pos), "scale": list(size), "components": [
        {"type": "engine::BoxCollider", "fields": {"material": material}},
        {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "engine::MeshRenderer", "fields": {"color": list(color)}}]}


def replicated_box(name, oid, scene_id, pos, size, mass, extra, color, children=(), material="Wood"):
    # Every loose body of the level sounds its contacts.
    return {"name": name, "id": oid, "position": list(pos), "scale": list(size), "components": [
        {"type": "engine::BoxCollider", "fields": {"material": material}},
        {"type": "CollisionAudioSensor"},
        {"type": "engine::RigidBody", "fields": {"mass": mass}},
        {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "engine::MeshRenderer", "fields": {"color": list(color)}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}},
        # An empty respawn event: nothing listens, and the level says so.
        {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}] + extra,
        "children": list(children)}


def bridge():
    # The weight rests on the shelf until players pull the shelf off (walking along +z); then it
    # drops 3 m onto the bridge plank, whose joint gives under the hit.
    wood = (0.6, 0.45, 0.25)
    return [
        static_box("PostLeft", (2.25, 1, 0), (0.5, 2, 1)),
        static_box("PostRight", (5.75, 1, 0), (0.5, 2, 1)),
        replicated_box("BridgePlank", 1, 10, (4, 2.1, 0), (3, 0.2, 1), 5, [
            {"type": "Breakable", "id": 300, "fields": {
                "sound": {"component": 400}, "breakOnImpact": True, "impulseTreshold": 10, "breakTreshold": 100,
                "accumulatedBreakTreshold": 300, "floppetHardness": 0.2}}], wood,
            [emitter("WoodBreak", 400, "woodBreak")]),
        static_box("ShelfPost", (4, 3.5, 1.2), (0.3, 7, 0.3)),
        replicated_box("Shelf", 2, 11, (4, 5.1, 0), (1.2, 0.2, 1.2), 2, [
            {"type": "BreakableOnPull", "id": 301, "fields": {
                "sound": {"component": 401}, "breakOnPull": True, "breakNormal": [0, 0, 1]}}], wood,
            [emitter("ShelfBreak", 401, "woodBreak")]),
        replicated_box("Weight", 3, 12, (4, 5.6, 0), (0.7, 0.7, 0.7), 40, [
            {"type": "ShatterHardness", "fields": {"hardness": 1.5}}], (0.3, 0.3, 0.32), material="MetalSolid"),
    ]


def breakable_lever():
    handle_joint, lever = 200, 302
    return [
        {"name": "LeverBase", "id": 4, "position": [10, 1, 0], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}},
            {"type": "engine::RigidBody", "id": 100, "fields": {"isKinematic": True}}],
         "children": [box_mesh("LeverBaseMesh", (0.3, 0.3, 0.3), (0.3, 0.3, 0.33, 1))]},
        {"name": "BreakLever", "id": 5, "position": [10, 1, 0], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.15, 1, 0.15], "center": [0, 0.5, 0]}},
            {"type": "engine::RigidBody", "fields": {"mass": 2, "useGravity": True}},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 13}},
            {"type": "FloppetAPI::AngularJoint", "id": handle_joint, "fields": {
                "body": {"object": 5}, "anchor": {"object": 4}, "minValue": -45, "maxValue": 45,
                "maxSpeed": 90, "tensionDist": 10, "maxForce": 20}},
            {"type": "FloppetAPI::BreakableLever", "id": lever, "fields": {
                "angularJoint": {"component": handle_joint}, "fromAngle": -40, "fromDeadAngle": -10,
                "toDeadAngle": 10, "toAngle": 40, "breakPositive": True, "breakNegative": True,
                "breakSound": {"component": 402}}}],
         "children": [emitter("LeverSnap", 402, "lever"),
                      box_mesh("BreakLeverMesh", (0.15, 1, 0.15), (0.85, 0.2, 0.15, 1), (0, 0.5, 0))]},
    ]


def glass_pane(name, oid, scene_id, x, crack_id, shatter_id):
    # Thin along x; the pieces wait inactive where the pane stands.
    pieces = [{"name": "%sPiece%d" % (name, k), "position": [x, 0.5 + 1.0 * (k // 2), -0.375 + 0.75 * (k % 2)],
               "scale": [0.05, 1.0, 0.75], "components": [
                   {"type": "engine::BoxCollider"},
                   {"type": "engine::RigidBody", "fields": {"mass": 1}},
                   {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
                   {"type": "engine::MeshRenderer", "fields": {"color": [0.7, 0.85, 0.95]}}]} for k in range(4)]
    return [
        {"name": name, "id": oid, "position": [x, 1, 0], "scale": [0.05, 2, 1.5], "components": [
            {"type": "engine::BoxCollider"},
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": [0.7, 0.85, 0.95]}},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}},
            {"type": "ShatterAudio", "fields": {"shatter": {"component": shatter_id}, "crack": {"component": crack_id}}},
            {"type": "OfflineShatter", "fields": {"shardRoot": {"object": oid + 1}, "breakTreshold": 100,
                                                  "floppetHardness": 0.5, "perShardImpulseFraction": 0.25,
                                                  "maxShardVelocity": 6}}],
         "children": [emitter("Crack", crack_id, "glassCrack"), emitter("Shatter", shatter_id, "glassShatter")]},
        {"name": name + "Pieces", "id": oid + 1, "active": False, "children": pieces},
    ]


def metal_plate():
    # It cracks but never shatters: every hit leaves a dent in its impact layer.
    return {"name": "MetalPlate", "id": 20, "position": [22, 1, 0], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [0.1, 2, 2], "material": "MetalSolid"}},
        {"type": "engine::MeshFilter"},
        {"type": "engine::MeshRenderer", "fields": {"color": [0.55, 0.57, 0.6]}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 16}},
        {"type": "VoronoiTriangulate", "fields": {"thicknessLocalAxis": "X", "depth": 0.05}},
        {"type": "ShatterAudio", "fields": {"crack": {"component": 405}}},
        {"type": "OfflineShatter", "fields": {"breakTreshold": 1e9, "accumulatedBreakTreshold": 1e9,
                                              "floppetHardness": 1}}],
        "children": [emitter("Dent", 405, "impact")]}


def gong():
    """A metal gong beside the course past the lever: a figure running or falling into it makes it
    ring, louder the harder it hits."""
    return {"name": "Gong", "position": [12.5, 1.2, -1.6], "scale": [1.2, 1.2, 0.1], "components": [
        {"type": "engine::BoxCollider", "fields": {"material": "MetalSolid"}},
        {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "engine::MeshRenderer", "fields": {"color": [0.75, 0.6, 0.25]}},
        {"type": "CollisionSound", "fields": {"acceptPlayer": True, "minImpulse": 2, "maxImpulse": 40,
                                              "minVolume": 0.05}}],
        "children": [emitter("GongRing", 430, "impact")]}


def break_progress():
    """Where players start, come back after a fall and pass the level: the start, past the lever,
    past the metal plate, and the far end."""
    return [
        trigger("Checkpoint0", (0, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
        trigger("Checkpoint1", (12.5, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
        trigger("Checkpoint2", (25, 1, 0), (2, 2, 2), {"type": "Checkpoint", "fields": {"number": 2}}),
        trigger("PassZone", (28, 1, 0), (2, 2, 2), {"type": "LevelPassTrigger"}),
    ]


def break_level():
    return {"objects": [sun(), {
        "name": "Break", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            # The course along z = 0; beside it (z 2 .. 6) the pit lane, open between x 26 and 29.
            ground("Ground", (12, -0.5, -2), (40, 1, 8)),
            ground("GroundLaneNear", (9, -0.5, 4), (34, 1, 4)),
            ground("GroundLaneFar", (30.5, -0.5, 4), (3, 1, 4)),
            fall_volume(lowest=-1),  # under the ground
        ] + break_progress() + bridge() + breakable_lever()
          + glass_pane("GlassPane1", 6, 14, 15, 403, 404)
          + glass_pane("GlassPane2", 8, 15, 18, 406, 407)
          + [metal_plate(), gong()] + crate() + voronoi_glass() + crumbling_slabs() + [collision_audio()]}]}


def ground(name, pos, size):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size), "material": "Stone"}}],
        "children": [box_mesh(name + "Mesh", size, (0.55, 0.6, 0.5, 1))]}


def crate():
    """A wooden crate on a stone shelf in the lane: pushed off, it drops 1.5 m onto the stone."""
    return [static_box("CrateShelf", (6, 0.75, 5), (1, 1.5, 1)),
            replicated_box("Crate", 30, 17, (6, 1.85, 5), (0.7, 0.7, 0.7), 8, [], (0.62, 0.45, 0.26))]


def voronoi_glass():
    """A glass wall across the lane that shatters into Voronoi shards: the same shards on every
    peer from the shatter record. Thin along x; the shards sound as glass shards."""
    return [{"name": "GlassWall", "id": 31, "position": [20, 1, 4], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [0.05, 2, 2], "material": "GlassPanel"}},
        {"type": "engine::MeshFilter"},
        {"type": "engine::MeshRenderer", "fields": {"color": [0.7, 0.85, 0.95]}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 18}},
        {"type": "VoronoiTriangulate", "fields": {"thicknessLocalAxis": "X", "depth": 0.02}},
        {"type": "ShatterAudio", "fields": {"shatter": {"component": 411}, "crack": {"component": 410}}},
        {"type": "VoronoiShatter", "id": 412, "fields": {"breakTreshold": 100, "floppetHardness": 0.5, "totalMass": 20,
                                              "physicsMaterial": "GlassShard", "perShardImpulseFraction": 0.25,
                                              "maxShardVelocity": 6}},
        # The lane's second theme comes in when the glass goes (with the shuffle off); the host
        # decides and tells the clients through the wall's identity.
        {"type": "FloppetAPI::MusicPlayerOnBreak", "fields": {"wall": {"component": 412}, "song": "LevelTheme3"}}],
        "children": [emitter("WallCrack", 410, "glassCrack"), emitter("WallShatter", 411, "glassShatter")]},
        # The wall's frame post: a swing into it shatters the wall as a hit on the glass would.
        {"name": "GlassWallPost", "position": [20, 1, 2.9], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [0.2, 2, 0.2], "material": "Wood"}},
            {"type": "VoronoiShatterLinked", "fields": {"toShatter": {"component": 412}, "breakTreshold": 100}}],
         "children": [box_mesh("GlassWallPostMesh", (0.2, 2, 0.2), (0.6, 0.45, 0.25, 1))]}]


def crumbling_slabs():
    """Two stone slabs over the pit, each hung on two joints: they sag under a standing figure and
    fall when it stays."""
    slabs = []
    for k, z in enumerate((3, 5)):
        oid, sid = 32 + k, 19 + k
        slabs.append({"name": "Slab%d" % (k + 1), "id": oid, "position": [27.5, -0.1, z], "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [3, 0.2, 1.8], "material": "Stone"}},
            {"type": "engine::RigidBody", "fields": {"mass": 30}},
            {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": sid}},
            {"type": "CollisionAudioSensor"},
            {"type": "CrumblingFloor"}],
            "children": [emitter("SlabCrack%d" % (k + 1), 420 + k, "woodBreak"),
                         box_mesh("Slab%dMesh" % (k + 1), (3, 0.2, 1.8), (0.5, 0.5, 0.52, 1))]})
    return slabs


def break_ambience(level):
    """Wind across the whole course, a cave's room tone under the shelf and beyond."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Break",
                         [("WindBed", "wind"), ("CaveBed", "cave")],
                         [{"name": "Outside", "position": (12, 3, 0), "size": (40, 14, 14),
                           "beds": [("WindBed", 0.8)]},
                          {"name": "Cave", "position": (22, 3, 0), "size": (14, 10, 12), "priority": 1,
                           "levels": {"mainVerbLevel": 6}, "beds": [("WindBed", 0.1), ("CaveBed", 0.9)]}],
                         [{"name": "CaveReverb", "position": (22, 3, 0), "size": (14, 10, 12),
                           "settings": {"level": -3, "delay": 1.8, "diffusion": 0.8, "lowPass": 9000}}], song="LevelTheme2")


def main():
    write_json(os.path.join(HERE, "scenes/Break.json"), with_net_hash(with_sound_state(break_ambience(break_level()), os.path.join(HERE, "Audio"))))


if __name__ == "__main__":
    main()
