#!/usr/bin/env python3
"""Writes scenes/WorkshopLobby.json, the lobby for user levels (built-in lobby 0): a workshop
floor the players walk about on while they wait, with benches and a ramp to play on, the spawn
checkpoint in the middle, and the lobby camera that looks at it while the lobby screen is up.
The scene's MultiplayerLobbyController starts it as a level, drives the camera and, on the host,
puts back every figure that falls off the floor (below y = -50).

Run from anywhere: python3 assets/make_lobby_scenes.py. CI runs it and fails on a difference."""
import os

from asset_json import write_json
from make_player_assets import block, zone

HERE = os.path.dirname(os.path.abspath(__file__))

CAMERA_ID, SPAWN_ID, GAME_CAMERA_ID = 1, 2, 100


def lobby_camera(position, rotation):
    # Off until the controller shows the lobby through it.
    return {"name": "LobbyCamera", "id": CAMERA_ID, "active": False, "position": list(position), "rotation": list(rotation),
            "components": [
                {"type": "engine::Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0.36, 0.42, 0.5, 1]}},
                {"type": "GameCamera", "id": GAME_CAMERA_ID}]}


def workshop_lobby():
    wood, metal, trim = (0.62, 0.48, 0.33, 1), (0.45, 0.48, 0.52, 1), (0.85, 0.7, 0.2, 1)
    return {"objects": [
        {"name": "Sun", "rotation": [55, -30, 0],
         "components": [{"type": "engine::Light", "fields": {"type": "Directional", "intensity": 1.1, "shadows": "Soft"}}]},
        {"name": "WorkshopLobby", "components": [
            # A session's scene, loaded by the application: a plain level, not a campaign level
            # that would start a game of its own when opened alone.
            {"type": "Level"}, {"type": "Multiplayer::NetScene", "fields": {"netId": 1}},
            {"type": "MultiplayerLobbyController", "fields": {
                "gameCamera": {"component": GAME_CAMERA_ID}, "playerSpawn": {"object": SPAWN_ID}}}],
         "children": [
             {"name": "SceneManager", "components": [
                 {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
             block("Floor", (0, -0.5, 0), (24, 1, 18), metal),
             block("FloorTrim", (0, -0.45, -9.2), (24, 1, 0.4), trim),
             block("WorkbenchLeft", (-7, 0.5, 4), (5, 1, 1.6), wood),
             block("WorkbenchRight", (7, 0.5, 4), (5, 1, 1.6), wood),
             block("Shelf", (0, 1.5, 8.4), (14, 3, 0.8), wood),
             {"name": "Ramp", "position": [8, 0.6, -4], "rotation": [0, 0, 12],
              "children": [block("RampDeck", (0, 0, 0), (5, 0.3, 3), wood)]},
             block("Stool", (-4, 0.4, -3), (1, 0.8, 1), wood),
             zone("Checkpoint0", (0, 1, 0), (3, 2, 3), {"type": "Checkpoint", "fields": {"number": 0}}),
             {"name": "PlayerSpawn", "id": SPAWN_ID, "position": [0, 1, 0]},
             lobby_camera((0, 7, -16), (20, 0, 0))]}]}


def main():
    write_json(os.path.join(HERE, "scenes/WorkshopLobby.json"), workshop_lobby())


if __name__ == "__main__":
    main()
