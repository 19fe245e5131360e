#!/usr/bin/env python3
"""Writes what the developer tools load: the replay overlay, templates/ReplayUI.json (a bar with the
paused replay's position and one marker per free-roam camera key frame), and the tools' key
bindings, input/DeveloperKeys.json.

The bindings are the ones the game has built in; edit an action's list of key names here to
rebind it (an action the file leaves out, or a name no keyboard has, keeps its built-in keys).
Key names are the game's display names ("F7", "Left Shift", "1", "Comma").

Run from anywhere: python3 assets/make_developer_tools.py. CI runs it and fails on a difference."""
import os

from asset_json import write_json

HERE = os.path.dirname(os.path.abspath(__file__))

MARKERS = 9
ROOT, GROUP, PROGRESS = 1, 2, 3
MARKER = 10   # + key frame index
LABEL = 20    # + key frame index

BINDINGS = [
    # The replay recorder: F7 records; while paused the arrows scrub (left Shift for ten frames a
    # step), Comma and Period step one frame, Space plays.
    ("Replay Record", ["F7"]),
    ("Replay Fast", ["Left Shift"]),
    ("Replay Back", ["Left Arrow"]),
    ("Replay Forward", ["Right Arrow"]),
    ("Replay Step Back", ["Comma"]),
    ("Replay Step Forward", ["Period"]),
    ("Replay Play", ["Space"]),
    # The free-roam camera: F8 on and off, F6 the time scale, F9 a level's thumbnail, T with left
    # Shift and left Control held slow motion.
    ("Free Roam", ["F8"]),
    ("Time Scale", ["F6"]),
    ("Thumbnail", ["F9"]),
    ("Slow Motion", ["T"]),
    ("Fog Less", ["Comma"]),
    ("Fog More", ["Period"]),
    ("Camera Play", ["Space"]),
    ("Camera Target", ["Left Shift", "Right Shift"]),
    ("Camera Follow Figure", ["Left Control", "Right Control", "Tab"]),
    ("Fly Forward", ["W"]),
    ("Fly Back", ["S"]),
    ("Fly Right", ["D"]),
    ("Fly Left", ["A"]),
    ("Fly Up", ["Q"]),
    ("Fly Down", ["Z"]),
] + [("Camera Key %d" % i, [str(i)]) for i in range(10)] + [
    # The capture tools.
    ("Capture Begin", ["1"]),
    ("Capture End", ["2"]),
    ("Capture Play", ["3"]),
    ("Capture Stop", ["4"]),
    ("Movie Soundtrack", ["1"]),
    ("Movie Start", ["5"]),
    ("Movie Screenshot", ["6"]),
    ("Ragdoll Export", ["P"]),
    # The developer audio overlay (also the console's "audiooverlay").
    ("Audio Overlay", ["F10"]),
]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
        "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def marker(i):
    # Placed along the bar's top edge by the overlay when its key frame is set.
    label = {"name": "Label", "components": [
        rect((0.5, 1), (0.5, 1), pos=(0, 12), size=(40, 20)),
        {"type": "engine::Text", "id": LABEL + i, "fields": {
            "text": str(i + 1), "fontSize": 16, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}}]}
    return {"name": "Camera%d" % (i + 1), "active": False, "components": [
        dict(rect((0, 1), (0, 1), size=(4, 18)), id=MARKER + i),
        {"type": "engine::Image", "fields": {"color": [1, 0.85, 0.2, 1], "raycastTarget": False}}],
        "children": [label]}


def replay_ui():
    track = {"name": "Track", "components": [
        rect((0.05, 0.04), (0.95, 0.06)),
        {"type": "engine::Image", "fields": {"color": [0, 0, 0, 0.5], "raycastTarget": False}}]}
    bar = {"name": "Progress", "components": [
        rect((0.05, 0.04), (0.95, 0.06)),
        {"type": "engine::Image", "id": PROGRESS, "fields": {
            "color": [1, 1, 1, 0.9], "raycastTarget": False, "type": "Filled",
            "fillMethod": "Horizontal", "fillAmount": 0.0}}],
        "children": [marker(i) for i in range(MARKERS)]}
    root = {"name": "ReplayUI", "id": ROOT, "components": [
        rect((0, 0), (1, 1)),
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 50}},
        {"type": "engine::CanvasGroup", "id": GROUP, "fields": {"interactable": False, "blocksRaycasts": False}},
        {"type": "ReplayUI", "fields": {
            "progress": {"component": PROGRESS},
            "cameraIndicators": [{"component": MARKER + i} for i in range(MARKERS)],
            "cameraLabels": [{"component": LABEL + i} for i in range(MARKERS)],
            "group": {"component": GROUP}}}],
        "children": [track, bar]}
    return {"objects": [root]}


def main():
    write_json(os.path.join(HERE, "templates", "ReplayUI.json"), replay_ui())
    write_json(os.path.join(HERE, "input", "DeveloperKeys.json"), {"bindings": dict(BINDINGS)})


if __name__ == "__main__":
    main()
