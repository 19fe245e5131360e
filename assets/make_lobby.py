#!/usr/bin/env python3
"""Writes scenes/Lobby.json, the default lobby of online play: the scene host and clients load
once a session is up and return to between levels.

- a spawn pad around the world origin (its top at y = -1, 24 m across, with a low rim), where the
  figures land: the host's controller puts every figure that falls below y = -50 back at the
  origin, from where it drops onto the pad;
- the lobby camera, the overview the picture is rendered through while the lobby screen lies over
  the scene (the screen-effects director's camera override), off until the controller takes it;
- the level board behind the pad, a world-space text naming the level the host has chosen;
- the controller (MultiplayerLobbyController) on the scene's root object, and a sun.

Run from anywhere: python3 assets/make_lobby.py. CI runs it and fails on a difference."""
import os

from asset_json import write_json

HERE = os.path.dirname(os.path.abspath(__file__))

PAD_TOP = -1.0
PAD_SIZE = 24.0
RIM_HEIGHT = 0.6


def block(name, pos, size, color):
    """A static box: its collider on the object, its unit cube mesh on a scaled child."""
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}}],
        "children": [{"name": name + "Mesh", "scale": list(size), "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": list(color)}}]}]}


def pad():
    half = PAD_SIZE / 2
    rim_y = PAD_TOP + RIM_HEIGHT / 2
    rim = (0.45, 0.5, 0.6, 1)
    return {"name": "SpawnPad", "id": 2, "children": [
        block("Floor", (0, PAD_TOP - 0.5, 0), (PAD_SIZE, 1, PAD_SIZE), (0.62, 0.66, 0.7, 1)),
        block("RimNorth", (0, rim_y, half - 0.25), (PAD_SIZE, RIM_HEIGHT, 0.5), rim),
        block("RimSouth", (0, rim_y, -half + 0.25), (PAD_SIZE, RIM_HEIGHT, 0.5), rim),
        block("RimEast", (half - 0.25, rim_y, 0), (0.5, RIM_HEIGHT, PAD_SIZE - 1), rim),
        block("RimWest", (-half + 0.25, rim_y, 0), (0.5, RIM_HEIGHT, PAD_SIZE - 1), rim),
    ]}


def lobby_camera():
    # Behind the pad's south edge, looking down onto it and the board.
    return {"name": "LobbyCamera", "id": 3, "active": False, "position": [0, 7, -17], "rotation": [18, 0, 0],
            "components": [
                {"type": "engine::Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0.42, 0.6, 0.82, 1]}},
                {"type": "GameCamera", "id": 4}]}


def level_board():
    # A 6 x 3 m board; the canvas is 600 x 300 units at 1 cm each, in front of the board's face.
    return {"name": "LevelBoard", "position": [0, 2.5, PAD_SIZE / 2 + 1], "children": [
        block("Board", (0, 0, 0.3), (6.4, 3.4, 0.2), (0.2, 0.22, 0.28, 1)),
        block("Post", (0, -1.9, 0.3), (0.3, 2.6, 0.3), (0.3, 0.3, 0.32, 1)),
        {"name": "BoardCanvas", "scale": [0.01, 0.01, 0.01], "components": [
            {"type": "engine::RectTransform", "fields": {
                "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0],
                "sizeDelta": [600, 300], "pivot": [0.5, 0.5]}},
            {"type": "engine::Canvas", "fields": {"renderMode": "WorldSpace"}}],
         "children": [
             {"name": "Caption", "components": [
                 {"type": "engine::RectTransform", "fields": {
                     "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                     "sizeDelta": [-40, -40], "pivot": [0.5, 0.5]}},
                 # The level's title is a text of the game's own table: shown as it stands.
                 {"type": "engine::Text", "id": 5, "fields": {
                     "text": "", "fontSize": 56, "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "richText": False}},
                 {"type": "LobbyLevelBoard", "fields": {"text": {"component": 5}}}]}]}]}


def lobby():
    return {"objects": [
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "engine::Light", "fields": {"type": "Directional", "intensity": 1.1, "shadows": "Soft"}}]},
        {"name": "Lobby", "components": [
            {"type": "MultiplayerLobbyController", "fields": {
                "playerSpawn": {"object": 2}, "gameCamera": {"component": 4}}}],
         "children": [pad(), lobby_camera(), level_board()]},
    ]}


def main():
    write_json(os.path.join(HERE, "scenes/Lobby.json"), lobby())


if __name__ == "__main__":
    main()
