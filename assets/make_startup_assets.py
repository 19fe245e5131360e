#!/usr/bin/env python3
"""Writes the start-up scenes and templates: the first scene with its permission screen
(scenes/Boot.json), the title scene (scenes/Startup.json, built on scenes/Playground.json), the
game root (templates/GameRoot.json) and the developer console (templates/Console.json).

Run from anywhere: python3 assets/make_startup_assets.py. CI runs it and fails on a difference, so
edit this file, not the JSON it writes."""
import json
import os

from asset_json import write_json

HERE = os.path.dirname(os.path.abspath(__file__))


class Ids:
    """Object and component ids unique within one file."""

    def __init__(self):
        self.n = 0

    def next(self):
        self.n += 1
        return self.n


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
        "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def label(cid, text="", size=28, align="MiddleCenter", color=(1, 1, 1, 1), rich=True):
    return {"type": "engine::Text", "id": cid, "fields": {
        "text": text, "fontSize": size, "alignment": align, "color": list(color), "richText": rich}}


def write(rel, doc):
    write_json(os.path.join(HERE, rel), doc)


def boot_scene():
    ids = Ids()
    canvas_id, text_id, button_id, button_text_id = ids.next(), ids.next(), ids.next(), ids.next()
    return {"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "engine::Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}}]},
        {"name": "EventSystem", "components": [{"type": "engine::EventSystem"}]},
        {"name": "Permission", "id": canvas_id, "active": False,
         "components": [{"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}],
         "children": [
             {"name": "Explanation", "components": [
                 rect((0.1, 0.45), (0.9, 0.9), size=(0, 0)), label(text_id, size=32)]},
             {"name": "AllowAccess", "id": button_id, "active": False, "components": [
                 rect(pos=(0, -160), size=(420, 90)),
                 {"type": "engine::Image", "fields": {"color": [0.25, 0.55, 0.95, 1]}},
                 {"type": "engine::Button"}],
              "children": [
                  {"name": "Label", "components": [
                      rect((0, 0), (1, 1), size=(0, 0)), label(button_text_id, size=30)]}]}]},
        {"name": "Loader", "components": [
            {"type": "LoadStartupScene", "fields": {
                "noReadPermissionCanvas": {"object": canvas_id},
                "noReadPermissionText": {"component": text_id},
                "allowAccessButton": {"object": button_id},
                "allowAccessText": {"component": button_text_id},
                "localizationFile": "localization/Localization.csv"}}]},
    ]}


def startup_scene():
    # The menu is shown over this scene's world without a scene load, so the title scene carries
    # the playground (ground, crates, a chiming ball and its camera) as the menu's background.
    with open(os.path.join(HERE, "scenes", "Playground.json"), encoding="utf-8") as f:
        world = json.load(f)["objects"]
    ids = Ids()
    camera_id = ids.next()
    return {"objects": world + [
        {"name": "BackgroundCamera", "id": camera_id, "position": [0, 1, -10],
         "components": [{"type": "engine::Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0.05, 0.05, 0.08, 1]}}]},
        {"name": "StartupExperience", "components": [
            {"type": "StartupExperienceController", "fields": {
                "gamePrefab": "GameRoot", "backgroundCamera": {"object": camera_id}}}]},
        {"name": "StartupExperienceUI", "components": [{"type": "StartupExperienceUI"}]},
    ]}


def game_root():
    # The console rides on the game root, so it lasts the whole run.
    return {"name": "GameRoot", "components": [
        {"type": "App"},
        {"type": "Game", "fields": {"levels": ["Playground", "Push"]}},
        {"type": "Multiplayer::NetGame"},
        {"type": "MenuCameraEffects"},
        {"type": "WorkshopRepository"},
        {"type": "RagdollTemplate"}],
        "children": [console(Ids()), netstats(Ids())]}


def netstats(ids):
    # The network statistics overlay, off until the console's "netstats" shows it.
    send_id, recv_id, lat_id, send_label, recv_label, lat_label = (ids.next() for _ in range(6))
    def graph(name, cid, y, colour):
        return {"name": name, "components": [
            rect((1, 1), (1, 1), pos=(-10, y), size=(256, 60), pivot=(1, 1)),
            {"type": "Multiplayer::NetGraph", "id": cid, "fields": {"color": list(colour)}}]}
    def text(name, cid, y):
        return {"name": name, "components": [
            rect((1, 1), (1, 1), pos=(-276, y), size=(360, 28), pivot=(1, 1)),
            label(cid, size=18, align="MiddleRight")]}
    return {"name": "NetStatsOverlay",
            "components": [{"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 90}}],
            "children": [
                {"name": "NetStats", "components": [{"type": "Multiplayer::NetStats", "fields": {
                    "sendGraph": {"component": send_id}, "recvGraph": {"component": recv_id},
                    "latencyGraph": {"component": lat_id}, "sendLabel": {"component": send_label},
                    "recvLabel": {"component": recv_label}, "latencyLabel": {"component": lat_label}}}]},
                graph("SendGraph", send_id, -10, (1, 0.6, 0.2, 1)),
                graph("RecvGraph", recv_id, -80, (0.2, 0.8, 1, 1)),
                graph("LatencyGraph", lat_id, -150, (0.6, 1, 0.4, 1)),
                text("SendLabel", send_label, -10),
                text("RecvLabel", recv_label, -80),
                text("LatencyLabel", lat_label, -150)]}


def console(ids):
    ui_id, text_id, input_id, input_text_id = ids.next(), ids.next(), ids.next(), ids.next()
    return {"name": "Console", "components": [
        {"type": "Shell", "fields": {
            "input": {"component": input_id}, "text": {"component": text_id}, "ui": {"object": ui_id}}}],
        "children": [
            {"name": "ConsoleUI", "id": ui_id, "active": False,
             "components": [{"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 100}}],
             "children": [
                 {"name": "Background", "components": [
                     rect((0, 0.5), (1, 1), size=(0, 0)),
                     {"type": "engine::Image", "fields": {"color": [0, 0, 0, 0.75], "raycastTarget": False}}]},
                 {"name": "Log", "components": [
                     rect((0, 0.5), (1, 1), pos=(0, 20), size=(-20, -60)),
                     label(text_id, size=16, align="LowerLeft")]},
                 {"name": "CommandLine", "components": [
                     rect((0, 0.5), (1, 0.5), pos=(0, 20), size=(-20, 36)),
                     {"type": "engine::Image", "fields": {"color": [0.15, 0.15, 0.15, 1]}},
                     {"type": "engine::InputField", "id": input_id, "fields": {"textComponent": {"component": input_text_id}}}],
                  "children": [
                      {"name": "Text", "components": [
                          rect((0, 0), (1, 1), size=(-10, 0)),
                          label(input_text_id, size=18, align="MiddleLeft", rich=False)]}]}]}]}


def main():
    write("scenes/Boot.json", boot_scene())
    write("scenes/Startup.json", startup_scene())
    write("templates/GameRoot.json", {"objects": [game_root()]})
    write("templates/Console.json", {"objects": [console(Ids())]})


if __name__ == "__main__":
    main()
