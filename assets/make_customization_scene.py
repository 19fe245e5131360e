#!/usr/bin/env python3
"""Writes scenes/Customization.json, the scene the customisation screens show the figure in: a
round turntable under the display figure's anchor, the camera rig (a pivot arm, the holder
carrying the camera at its offset), the viewpoints the camera flies to (each a pivot with its
offset as first child), the camera that draws preset thumbnails, the lights, and the controller
that ties them together."""

import os

from asset_json import write_json

HERE = os.path.dirname(os.path.abspath(__file__))

IDS = {name: i for i, name in enumerate([
    "turntable", "anchor", "arm", "holder", "camera", "thumb", "thumbCamera", "controller", "cameraController",
    "both", "full", "fullFrontal", "fullModel", "head", "upper", "lower", "right", "center"], start=1)}

# (id, field, pivot position, pivot rotation (pitch, yaw, roll), camera offset)
VIEWPOINTS = [
    ("both", "bothCharactersCamera", (0, 1.0, 0), (8, 0, 0), (0, 0, -3.2)),
    ("full", "fullCamera", (0, 0.9, 0), (8, 0, 0), (0, 0, -2.6)),
    ("fullFrontal", "fullCameraFrontal", (0, 0.9, 0), (5, 0, 0), (0.5, 0, -2.6)),
    ("fullModel", "fullModelCamera", (0, 0.9, 0), (10, 15, 0), (0.4, 0, -2.4)),
    ("head", "headCamera", (0, 1.55, 0), (5, 10, 0), (0.2, 0, -1.0)),
    ("upper", "upperCamera", (0, 1.15, 0), (5, 10, 0), (0.3, 0, -1.4)),
    ("lower", "lowerCamera", (0, 0.5, 0), (10, 10, 0), (0.3, 0, -1.5)),
    ("right", "characterRightSide", (0, 0.9, 0), (8, -20, 0), (0.7, 0, -2.8)),
    ("center", "characterCenter", (0, 0.9, 0), (8, 0, 0), (-0.5, 0, -2.8)),
]


def viewpoint(key, pos, rot, offset):
    return {"name": key[0].upper() + key[1:] + "View", "id": IDS[key], "position": list(pos), "rotation": list(rot),
            "components": [], "children": [{"name": "Offset", "position": list(offset), "components": []}]}


def scene():
    rig_fields = {field: {"object": IDS[key]} for key, field, *_ in VIEWPOINTS}
    rig_fields.update({"cameraArm": {"object": IDS["arm"]}, "cameraHolder": {"object": IDS["holder"]}})
    return {"objects": [
        {"name": "KeyLight", "rotation": [40, -35, 0],
         "components": [{"type": "engine::Light", "fields": {"type": "Directional", "intensity": 1.1, "shadows": "Soft"}}]},
        {"name": "FillLight", "rotation": [20, 150, 0],
         "components": [{"type": "engine::Light", "fields": {"type": "Directional", "intensity": 0.45}}]},
        {"name": "Customization", "components": [
            {"type": "CustomizationCameraController", "id": IDS["cameraController"], "fields": rig_fields},
            {"type": "CustomizationController", "id": IDS["controller"], "fields": {
                "thumbnailCamera": {"component": IDS["thumbCamera"]},
                "cameraController": {"component": IDS["cameraController"]},
                "turntable": {"object": IDS["turntable"]}, "mainCharacter": {"object": IDS["anchor"]},
                "figureTemplate": "Floppet"}}],
         "children": [
             {"name": "Turntable", "id": IDS["turntable"], "components": [], "children": [
                 {"name": "Plate", "position": [0, -0.05, 0], "scale": [1.6, 0.1, 1.6], "components": [
                     {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
                     {"type": "engine::MeshRenderer", "fields": {"color": [0.78, 0.74, 0.68, 1]}}]},
                 {"name": "MainCharacter", "id": IDS["anchor"], "position": [0, 0.9, 0], "components": []}]},
             {"name": "CameraArm", "id": IDS["arm"], "position": [0, 0.9, 0], "rotation": [8, -20, 0], "components": [],
              "children": [
                  {"name": "CameraHolder", "id": IDS["holder"], "position": [0.7, 0, -2.8], "components": [], "children": [
                      {"name": "CustomizationCamera", "id": IDS["camera"], "components": [
                          {"type": "engine::Camera", "fields": {"clearFlags": "SolidColor",
                                                                "backgroundColor": [0.32, 0.36, 0.42, 1]}}]}]}]},
             # Faces the figure square on; drawn only when a thumbnail is taken.
             {"name": "ThumbnailCamera", "id": IDS["thumb"], "position": [0, 1.0, -2.6], "rotation": [6, 0, 0],
              "components": [{"type": "engine::Camera", "id": IDS["thumbCamera"], "enabled": False, "fields": {
                  "clearFlags": "SolidColor", "backgroundColor": [0.85, 0.85, 0.85, 1]}}]},
             {"name": "Viewpoints", "components": [], "children": [
                 viewpoint(key, pos, rot, offset) for key, _, pos, rot, offset in VIEWPOINTS]}]}]}


if __name__ == "__main__":
    write_json(os.path.join(HERE, "scenes/Customization.json"), scene())
