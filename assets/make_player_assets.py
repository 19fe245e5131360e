#!/usr/bin/env python3
"""Writes what the player is made of and the first level it plays:

- templates/Player.json: the player object (LocalPlayer, FloppetControls) holding the figure of
  templates/Floppet.json, drawn with one plain material per body part, the camera rig
  (CameraController3) that follows it and the name tag shown over it on other devices;
- input/PlayerActions.json: the default controller bindings of the player's action set for each
  stick layout and inversion, as the binding names the game shows (the bindings are built in code;
  this table is what they must come out as);
- scenes/Intro.json: the first level's blockout along +z: a walk, a jump gap, a box to carry
  (replicated), a ledge too high to jump that the hands climb, checkpoints 0..3 and the pass zone,
  with its tutorials (assets/intro_tutorials.py).

Run after templates/make_floppet.py, from anywhere: python3 assets/make_player_assets.py. CI runs
it and fails on a difference."""
import copy
import json
import os

from ambience_json import with_ambience
from asset_json import fall_volume, with_net_hash, with_sound_state, write_json
from intro_tutorials import tutorials
from menu_player_list import name_tag

HERE = os.path.dirname(os.path.abspath(__file__))

FIGURE_ID = 1
RIG_ID = 2
BODY_COLOR = [0.95, 0.55, 0.2, 1]
HEAD_COLOR = [0.98, 0.85, 0.7, 1]
WALL_LAYERS = 1  # the default layer: the level's geometry


def write(rel, doc):
    write_json(os.path.join(HERE, rel), doc)


# ---------------------------------------------------------------- the player

def drawn(part):
    """The part with a mesh child the size of its capsule (the figure's plain material)."""
    capsule = next(c for c in part["components"] if c["type"] == "engine::CapsuleCollider")["fields"]
    r, h, d = capsule["radius"], capsule["height"], capsule["direction"]
    scale = [2 * r, 2 * r, 2 * r]
    scale[d] = max(h, 2 * r)
    color = HEAD_COLOR if part["name"] == "head" else BODY_COLOR
    mesh = {"name": part["name"] + "Mesh", "scale": scale, "components": [
        {"type": "engine::MeshFilter", "fields": {"mesh": "Sphere"}},
        {"type": "engine::MeshRenderer", "fields": {"color": color}}]}
    part = copy.deepcopy(part)
    part["children"] = part.get("children", []) + [mesh]
    return part


class TagIds:
    """Ids of the name tag's objects, apart from the figure's and the rig's."""

    def __init__(self):
        self.n = 900

    def next(self):
        self.n += 1
        return self.n


def player():
    with open(os.path.join(HERE, "templates", "Floppet.json"), encoding="utf-8") as f:
        figure = json.load(f)["objects"][0]
    figure = copy.deepcopy(figure)
    for c in figure["components"]:
        if c["type"] == "Floppet":
            c["id"] = FIGURE_ID
    ragdoll = figure["children"][0]
    ragdoll["children"] = [drawn(p) for p in ragdoll["children"]]
    rig = {"name": "CameraRig", "components": [{"type": "CameraController3", "id": RIG_ID, "fields": {
        "mode": "Far",
        "wallLayers": WALL_LAYERS,
        "farTargetOffset": [0, 0.3, 0],
        "farRange": 6,
        "farRangeAction": 4,
        "closeTargetOffset": [0, 0.2, 0],
        "closeRange": 2.5,
        "closeRangeLookUp": 1.5,
        "fpsTargetOffset": [0, 0.1, 0.12],
        "floppet": {"component": FIGURE_ID}}}]}
    return {"objects": [{"name": "Player", "components": [
        {"type": "LocalPlayer"},
        {"type": "FloppetControls"}],
        "children": [figure, rig, name_tag(TagIds())]}]}


# ---------------------------------------------------------------- default bindings

def bindings(layout, invert, invert_h, tap_release):
    walk, look = ("Left Stick", "Right Stick") if layout == 0 else ("Right Stick", "Left Stick")
    up, down = ("Down", "Up") if invert else ("Up", "Down")
    left, right = ("Right", "Left") if invert_h else ("Left", "Right")
    table = {
        "Left Hand": ["Left Trigger"],
        "Right Hand": ["Right Trigger"],
        "Jump": ["Action 1"],
        "Play Dead": ["Action 3"],
        "Move Left": [walk + " Left"],
        "Move Right": [walk + " Right"],
        "Move Forward": [walk + " Up"],
        "Move Back": [walk + " Down"],
        "Look Left": [look + " " + left],
        "Look Right": [look + " " + right],
        "Look Up": [look + " " + up],
        "Look Down": [look + " " + down],
        "Release Arms": ["Action 4"] if tap_release else [],
        "Calibrate": ["DPad Down"],
        "View Player Names": [look + " Button"],
    }
    return {"layout": layout, "invert": invert, "invertH": invert_h, "tapScreenToReleaseArms": tap_release,
            "bindings": table}


def player_actions():
    sets = [bindings(layout, invert, invert_h, True)
            for layout in (0, 1) for invert in (False, True) for invert_h in (False, True)]
    sets.append(bindings(0, False, False, False))
    return {"sets": sets}


# ---------------------------------------------------------------- the first level

def block(name, pos, size, color=(0.6, 0.62, 0.58, 1), mass=None):
    """A box (static without a mass): its collider on the object, its unit cube mesh on a scaled
    child."""
    comps = [{"type": "engine::BoxCollider", "fields": {"size": list(size)}}]
    if mass is not None:
        comps.append({"type": "engine::RigidBody", "fields": {"mass": mass}})
    return {"name": name, "position": list(pos), "components": comps,
        "children": [{"name": name + "Mesh", "scale": list(size), "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": list(color)}}]}]}


def zone(name, pos, size, component):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}}, component]}


# The ledge: higher than any jump lifts the figure's ball (its root rises about 1.6 at best, to
# 1.8 over the floor, well short of standing on 2.0), within reach of its raised hands. Its top
# edge is cut at 45 degrees this deep: a figure hauled up by its hands stops with its ball just
# under the top, and the cut lets it roll over instead of pressing into a square corner.
LEDGE_TOP = 2.0
LEDGE_CUT = 0.25
LEDGE_FACE, LEDGE_BACK = 47.0, 53.0
LEDGE_COLOR = (0.5, 0.55, 0.65, 1)


def ledge():
    """The ledge as three blocks: below the cut, behind it, and the cut itself (a square bar
    turned 45 degrees whose outer face is the cut)."""
    h, c = LEDGE_TOP, LEDGE_CUT
    face, back = LEDGE_FACE, LEDGE_BACK
    side = c * 2 ** 0.5
    # The cut's middle, then the bar's centre half a side inward from it.
    mz, my = face + c / 2, h - c / 2
    bar = block("ClimbLedgeCut", (0, my - c / 2, mz + c / 2), (8, side, side), LEDGE_COLOR)
    bar["rotation"] = [45, 0, 0]
    return [
        block("ClimbLedge", (0, (h - c) / 2, (face + back) / 2), (8, h - c, back - face), LEDGE_COLOR),
        block("ClimbLedgeTop", (0, h - c / 2, (face + c + back) / 2), (8, c, back - face - c), LEDGE_COLOR),
        bar,
    ]


def grab_box():
    """The loose box on the way to the ledge, in the level's network scope: where the host's
    figure carries it is where every client sees it."""
    # A long crate, wider than the figure's reach, so that both hands reaching ahead take it
    # wherever along it the figure comes.
    box = block("GrabBox", (0, 0.4, 33), (2.4, 0.8, 0.8), (0.3, 0.5, 0.85, 1), mass=2)
    box["components"] += [
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 2}},
        # Nothing listens for its respawn.
        {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}]
    return box


def intro():
    # Floor tops at y = 0; the course runs along +z.
    top = LEDGE_TOP
    return {"objects": [
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "engine::Light", "fields": {"type": "Directional", "intensity": 1.1, "shadows": "Soft"}}]},
        # The level's network scope: its manager raises the checkpoint and reset events.
        {"name": "Intro", "components": [{"type": "BuiltinLevel"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
         "children": [
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            block("WalkFloor", (0, -0.5, 10), (8, 1, 30)),
            # A gap of 2 to jump, then the floor goes on.
            block("FarFloor", (0, -0.5, 37), (8, 1, 20)),
            # A box to take in both hands and carry, in the middle of the way.
            grab_box(),
            # A ledge to climb with the hands, its top a shelf to stand on.
            *ledge(),
            block("UpperFloor", (0, top - 0.5, 60), (8, 1, 14)),
            # Each checkpoint spans its floor: nobody walks past one.
            zone("Checkpoint0", (0, 1, 0), (8, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            zone("Checkpoint1", (0, 1, 30), (8, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
            zone("Checkpoint2", (0, 1, 44), (8, 2, 2), {"type": "Checkpoint", "fields": {"number": 2}}),
            zone("Checkpoint3", (0, top + 1, 56), (8, 2, 2), {"type": "Checkpoint", "fields": {"number": 3}}),
            # Past it the upper floor ends: the fall from its end passes the level.
            zone("PassZone", (0, top + 1.5, 65), (8, 3, 2), {"type": "LevelPassTrigger"}),
            fall_volume(lowest=-1, z=30),  # under the floor slabs
            # Its tutorials, narration, video screen and hint.
            *tutorials(),
        ]}]}


def intro_ambience(level):
    """Wind along the course; at the foot of the ledge, where its wall shelters the way, a quieter
    cave-like room tone comes in."""
    return with_ambience(level, os.path.join(HERE, "Audio"), "Intro",
                         [("WindBed", "wind"), ("CaveBed", "cave")],
                         [{"name": "Course", "position": (0, 3, 32), "size": (12, 12, 72), "transition": 3,
                           "beds": [("WindBed", 0.7)]},
                          {"name": "LedgeFoot", "position": (0, 1.5, 44), "size": (10, 4, 6), "priority": 1,
                           "transition": 2, "levels": {"mainVerbLevel": 3},
                           "beds": [("WindBed", 0.3), ("CaveBed", 0.6)]}],
                         [{"name": "LedgeReverb", "position": (0, 1.5, 44), "size": (10, 4, 6),
                           "settings": {"level": -8, "delay": 0.7, "diffusion": 0.6}}], song="LevelTheme1")


def main():
    write("templates/Player.json", player())
    write("input/PlayerActions.json", player_actions())
    write("scenes/Intro.json", with_net_hash(with_sound_state(intro_ambience(intro()), os.path.join(HERE, "Audio"))))


if __name__ == "__main__":
    main()
