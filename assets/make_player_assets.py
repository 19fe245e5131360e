#!/usr/bin/env python3
"""Writes what the player is made of and the first level it plays:

- templates/Player.json: the player object (LocalPlayer, FloppetControls) holding the figure of
  templates/Floppet.json, drawn with one plain material per body part, the camera rig
  (CameraController3) that follows it and the name tag shown over it on other devices;
- input/PlayerActions.json: the default controller bindings of the player's action set for each
  stick layout and inversion, as the binding names the game shows (the bindings are built in code;
  this table is what they must come out as);
- scenes/Intro.json: the first level's blockout along +z: a walk, a jump gap, a box to grab, a
  ledge to climb, checkpoints 0..3 and the pass zone.

Run after templates/make_floppet.py, from anywhere: python3 assets/make_player_assets.py. CI runs
it and fails on a difference."""
import copy
import json
import os

from asset_json import fall_volume, with_net_hash, write_json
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


def intro():
    # Floor tops at y = 0; the course runs along +z.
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
            block("GrabBox", (1.5, 0.4, 40), (0.8, 0.8, 0.8), (0.3, 0.5, 0.85, 1), mass=2),
            # A ledge to climb: 1.4 high, its top a shelf to stand on.
            block("ClimbLedge", (0, 0.7, 50), (8, 1.4, 6), (0.5, 0.55, 0.65, 1)),
            block("UpperFloor", (0, 0.9, 60), (8, 1, 14)),
            zone("Checkpoint0", (0, 1, 0), (4, 2, 2), {"type": "Checkpoint", "fields": {"number": 0}}),
            zone("Checkpoint1", (0, 1, 30), (4, 2, 2), {"type": "Checkpoint", "fields": {"number": 1}}),
            zone("Checkpoint2", (0, 1, 44), (4, 2, 2), {"type": "Checkpoint", "fields": {"number": 2}}),
            zone("Checkpoint3", (0, 2.4, 56), (4, 2, 2), {"type": "Checkpoint", "fields": {"number": 3}}),
            zone("PassZone", (0, 2.4, 65), (6, 3, 2), {"type": "LevelPassTrigger"}),
            fall_volume(lowest=-1, z=30),  # under the floor slabs
        ]}]}


def main():
    write("templates/Player.json", player())
    write("input/PlayerActions.json", player_actions())
    write("scenes/Intro.json", with_net_hash(intro()))


if __name__ == "__main__":
    main()
