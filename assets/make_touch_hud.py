#!/usr/bin/env python3
"""Writes the touch HUD, templates/TouchHUD.json: the screen service, the on-screen controls in
their four schemes and the canvas that draws them; and its sprites, textures/TouchHUD/Ring.png (a
stick's ring, a button) and Knob.png (a stick's knob): white on transparent, tinted by the HUD.

The schemes (index = main scheme + 2 x floating stick; the settings always pick main scheme 1):
  - main scheme 0: a walking stick on the left, a body-pitch stick on the right, a jump button;
  - main scheme 1: the walking stick, the one-thumb arm control on the right, a jump button;
  - "Fixed" schemes keep the walking stick at its place, "Floating" ones move it to the first
    touch. Phones and tablets use the same four objects; the tablet multipliers of each control's
    scale keep them a thumb's size on a larger screen.
The canvas lies under the controls' object, so it shows and hides with them. Beside it, the
HUD's own canvas holds the pause button (while a level is played) and the lobby button (while a
lobby is played), each shown only while no menu is open.

Run from anywhere: python3 assets/make_touch_hud.py. CI runs it and fails on a difference."""
import math
import os
import struct
import zlib

from asset_json import write_json

HERE = os.path.dirname(os.path.abspath(__file__))

# Ids of the objects and components other fields point to.
CONTROLS = 1
SCHEME_ROOT = 10        # + entry index (0..3)
PITCH_STICK = 20        # + entry index, main scheme 0
ARM_CONTROL = 30        # + entry index, main scheme 1
# Every control's tablet multiplier: a tablet counts as one over 7 inches, which would otherwise
# shrink a control to 5/7 of its phone size and less.
TABLET_MULTIPLIER = 1.6


def scale(kind, ref):
    fields = {kind: {"component": ref}, "stickLargeScreenMultiplier": TABLET_MULTIPLIER,
              "armstickLargeScreenMultiplier": TABLET_MULTIPLIER,
              "buttonLargeScreenMultiplier": TABLET_MULTIPLIER}
    return {"type": "MobileControlScale", "fields": fields}


def walk_stick(entry, floating):
    ref = 40 + entry
    return {"name": "Walk", "components": [
        {"type": "engine::TouchStick", "id": ref, "fields": {
            "anchor": "BottomLeft", "offset": [22, 22], "knobRange": 7.5, "ringSize": [20, 20],
            "knobSize": [10, 10], "snapToInitialTouch": floating, "target": "Left"}},
        {"type": "TriggerOnQuickSwipe", "fields": {}},
        scale("TouchStick", ref)]}


def jump_button(entry):
    ref = 50 + entry
    return {"name": "Jump", "components": [
        {"type": "engine::TouchButton", "id": ref, "fields": {
            "anchor": "BottomRight", "offset": [10, 40], "buttonSize": [12, 12], "target": "Action 1"}},
        scale("TouchButton", ref)]}


def pitch_stick(entry):
    ref = PITCH_STICK + entry
    return {"name": "Pitch", "components": [
        {"type": "engine::TouchStick", "id": ref, "fields": {
            "anchor": "BottomRight", "offset": [25, 22], "knobRange": 7.5, "ringSize": [20, 20],
            "knobSize": [10, 10], "snapToInitialTouch": False, "target": "Right"}},
        scale("TouchStick", ref)]}


def arm_control(entry):
    ref = ARM_CONTROL + entry
    return {"name": "Arms", "components": [
        {"type": "TouchStickFullArmControl", "id": ref, "fields": {
            "anchor": "BottomRight", "offset": [25, 22], "totalAreaWidth": 30,
            "middleAreaWidth": 12, "areaHeight": 30}},
        scale("ArmStick", ref)]}


def scheme(entry):
    main, floating = entry % 2, entry // 2
    right = pitch_stick(entry) if main == 0 else arm_control(entry)
    name = "Scheme%d%s" % (main, "Floating" if floating else "Fixed")
    return {"name": name, "id": SCHEME_ROOT + entry, "active": False,
            "children": [walk_stick(entry, bool(floating)), right, jump_button(entry)]}


def entry_fields(entry):
    main = entry % 2
    fields = {"root": {"object": SCHEME_ROOT + entry}, "showArmExtendParticles": main == 1}
    if main == 0:
        fields["bodyPitchController"] = {"component": PITCH_STICK + entry}
    else:
        fields["fullArmController"] = {"component": ARM_CONTROL + entry}
    return fields


SPRITE_SIZE = 64


def circle(filled):
    """RGBA rows of a white circle with a one-pixel soft edge: a disc, or a ring a tenth as thick as
    the circle is wide."""
    half = SPRITE_SIZE / 2.0
    rows = []
    for y in range(SPRITE_SIZE):
        row = bytearray()
        for x in range(SPRITE_SIZE):
            r = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            outer = min(max((1.0 - r) * half, 0.0), 1.0)
            inner = 1.0 if filled else min(max((r - 0.8) * half, 0.0), 1.0)
            row += bytes((255, 255, 255, int(round(255 * min(outer, inner)))))
        rows.append(row)
    return rows


def png(rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SPRITE_SIZE, SPRITE_SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_sprites():
    folder = os.path.join(HERE, "textures", "TouchHUD")
    os.makedirs(folder, exist_ok=True)
    for name, filled in (("Ring", False), ("Knob", True)):
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png(circle(filled)))


HUD = 60
PAUSE_BUTTON = 61
LOBBY_BUTTON = 62


# The HUD buttons' side in canvas pixels: a thumb's width on a phone's 720-pixel-high screen, a
# little more on a tablet's 1080 pixels (the same share of its height would be far too big).
HUD_BUTTON_PHONE = 96
HUD_BUTTON_TABLET = 120
HUD_MARGIN = 24
HUD_SPACING = 16


def hud_button(name, ref, method, glyph):
    """A round button of the row in the top right corner; its glyph is its label. Its size comes
    from its layout element, which the device's button scale sets."""
    return {"name": name, "id": ref + 100, "active": False, "components": [
        {"type": "engine::RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1]}},
        {"type": "engine::LayoutElement", "fields": {"minWidth": HUD_BUTTON_PHONE, "minHeight": HUD_BUTTON_PHONE}},
        {"type": "MobileButtonScale", "fields": {
            "mobileHeight": HUD_BUTTON_PHONE, "tabletHeight": HUD_BUTTON_TABLET, "doSetWidth": True,
            "mobileWidth": HUD_BUTTON_PHONE, "tabletWidth": HUD_BUTTON_TABLET}},
        {"type": "engine::Image", "id": ref + 200, "fields": {"color": [1, 1, 1, 0.35]}},
        {"type": "MenuButton", "id": ref, "fields": {
            "targetGraphic": {"component": ref + 200},
            "onClicked": [{"target": {"object": HUD}, "component": "MobileHUD", "method": method}]}}],
        "children": [{"name": "Glyph", "components": [
            {"type": "engine::RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "engine::Text", "fields": {"text": glyph, "fontSize": 44, "alignment": "MiddleCenter",
                                                "color": [1, 1, 1, 0.9], "raycastTarget": False}}]}]}


def mobile_hud():
    return {"name": "MobileHUD", "id": HUD, "components": [
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 61}},
        {"type": "engine::RectTransform", "fields": {}},
        {"type": "MobileHUD", "fields": {"pauseButton": {"component": PAUSE_BUTTON},
                                         "uiButton": {"component": LOBBY_BUTTON}}}],
        # The row is as large as its shown buttons and grows leftwards from the corner, so the one
        # button a state shows sits in the corner.
        "children": [{"name": "Buttons", "components": [
            {"type": "engine::RectTransform", "fields": {
                "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                "anchoredPosition": [-HUD_MARGIN, -HUD_MARGIN], "sizeDelta": [0, 0]}},
            {"type": "engine::HorizontalLayoutGroup", "fields": {
                "spacing": HUD_SPACING, "childControlWidth": True, "childControlHeight": True,
                "childForceExpandWidth": False, "childForceExpandHeight": False}},
            {"type": "engine::ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize", "verticalFit": "PreferredSize"}}],
            "children": [hud_button("LobbyButton", LOBBY_BUTTON, "ShowUIClick", "..."),
                         hud_button("PauseButton", PAUSE_BUTTON, "PauseClick", "II")]}]}


def tilt_hint():
    """The caption over the right-hand control (the pitch stick or the arm control: both lean the
    figure by an upward or downward drag), naming it by the tilt term of the translation table."""
    return {"name": "TiltHint", "components": [
        {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0.6, 0.42], "anchorMax": [0.98, 0.48], "sizeDelta": [0, 0]}},
        {"type": "engine::Text", "id": HUD + 10, "fields": {
            "text": "", "fontSize": 22, "alignment": "MiddleCenter", "color": [1, 1, 1, 0.6], "raycastTarget": False}},
        {"type": "LocalizeOnAwake", "fields": {"term": "TOUCH/TiltHint", "target": {"component": HUD + 10}}}]}


def main():
    entries = [entry_fields(i) for i in range(4)]
    canvas = {"name": "TouchHUDCanvas", "components": [
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 60}},
        {"type": "engine::RectTransform", "fields": {}},
        {"type": "TouchHudView", "fields": {}}],
        "children": [tilt_hint()]}
    controls = {"name": "TouchControls", "id": CONTROLS, "components": [
        {"type": "MobileControlSchemeManager", "fields": {
            "controlSchemesMobile": entries, "controlSchemesTablet": entries}}],
        "children": [scheme(i) for i in range(4)] + [canvas]}
    root = {"name": "TouchHUD", "components": [
        {"type": "MobileScreen", "fields": {"touchControls": {"object": CONTROLS},
                                            "tabletInchScreenThreshold": 7.0}}],
        "children": [controls, mobile_hud()]}
    write_json(os.path.join(HERE, "templates", "TouchHUD.json"), {"objects": [root]})
    write_sprites()


if __name__ == "__main__":
    main()
