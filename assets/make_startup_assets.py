#!/usr/bin/env python3
"""Writes the start-up scenes and templates: the first scene with its permission screen
(scenes/Boot.json), the title scene (scenes/Startup.json, built on scenes/Playground.json), the
game root (templates/GameRoot.json), the developer console (templates/Console.json), the chat
overlay (templates/Chat.json, also on the game root), the menu system (templates/MenuSystem.json:
its canvas, the error screen built on the screen base, the play and multiplayer screens and the
dialog overlay drawn last) and the menus' widget templates (templates/MenuButton.json,
MenuSelector.json, MenuToggle.json, MenuSlider.json, MenuListEntry.json, and the player list's
slot PlayerSlot.json).

Run from anywhere: python3 assets/make_startup_assets.py. CI runs it and fails on a difference, so
edit this file, not the JSON it writes."""
import json
import os
import sys

from asset_json import with_sound_state, write_json
from intro_tutorials import repositories
from menu_customization import customization_screens
from menu_level_select import level_select_menu
from menu_multiplayer import multiplayer_screens
from menu_options import option_screens
from menu_player_list import multiplayer_pause_menu, player_slot

HERE = os.path.dirname(os.path.abspath(__file__))


class Ids:
    """Object and component ids unique within one file (start apart when several builders share one)."""

    def __init__(self, start=0):
        self.n = start

    def next(self):
        self.n += 1
        return self.n


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "engine::RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
        "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def label(cid, text="", size=28, align="MiddleCenter", color=(1, 1, 1, 1), rich=True):
    out = {"type": "engine::Text", "id": cid, "fields": {
        "text": text, "fontSize": size, "alignment": align, "color": list(color), "richText": rich}}
    if cid is None:
        del out["id"]
    return out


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


def box(name, pos, size, color, extra=()):
    return {"name": name, "position": list(pos), "scale": list(size), "components": [
        {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "engine::MeshRenderer", "fields": {"color": color}},
        {"type": "engine::BoxCollider"}] + list(extra)}


# The title machinery stands beside the playground: the figure is held above a trapdoor in front
# of the title camera (placed at (-0.5, 4, 0) by the controller), drops onto it, and falls through
# the shaft below into the menu's backdrop once the player presses on.
TRAPDOOR = (0, 0, 8)
TRAPDOOR_HEIGHT = 1.5
SHAFT_BOTTOM = -14


def trapdoor(ids, left_id, right_id, sound_id):
    def leaf(name, cid, side):
        # Hinged at its outer edge, so it swings down once it is no longer kinematic.
        return box(name, (side * 0.75, TRAPDOOR_HEIGHT, 0), (1.5, 0.2, 3), "#8A5A32", [
            {"type": "engine::RigidBody", "id": cid, "fields": {"mass": 4, "isKinematic": True}},
            {"type": "engine::HingeJoint", "fields": {"anchor": [side * 0.5, 0, 0], "axis": [0, 0, 1]}}])
    return [leaf("TrapdoorLeft", left_id, -1), leaf("TrapdoorRight", right_id, 1),
            {"name": "DoorRelease", "position": [0, TRAPDOOR_HEIGHT, 0], "components": [
                {"type": "Sound2", "id": sound_id, "fields": {"group": "Menu", "sample": "door"}}]}]


def drop_shaft():
    # Four walls from just under the trapdoor down to the backdrop; the backdrop is what the main
    # menu shows once the figure lands.
    x, _, z = TRAPDOOR
    top, h = TRAPDOOR_HEIGHT - 0.2, TRAPDOOR_HEIGHT - 0.2 - SHAFT_BOTTOM
    mid = top - h / 2
    walls = [box("WallWest", (x - 1.7, mid, z), (0.2, h, 3.4), "#4A4F5C"),
             box("WallEast", (x + 1.7, mid, z), (0.2, h, 3.4), "#4A4F5C"),
             box("WallNorth", (x, mid, z + 1.7), (3.4, h, 0.2), "#4A4F5C"),
             box("WallSouth", (x, mid, z - 1.7), (3.4, h, 0.2), "#4A4F5C")]
    backdrop = [box("Floor", (x, SHAFT_BOTTOM - 0.1, z), (14, 0.2, 14), "#5E7F4F"),
                box("Crate", (x + 3, SHAFT_BOTTOM + 0.5, z + 2), (1, 1, 1), "#D9822B",
                    [{"type": "engine::RigidBody", "fields": {"mass": 2}}]),
                box("Crate", (x - 3.5, SHAFT_BOTTOM + 0.5, z - 1), (1, 1, 1), "#3D8BD9",
                    [{"type": "engine::RigidBody", "fields": {"mass": 2}}])]
    return [{"name": "DropShaft", "components": [], "children": walls},
            {"name": "MenuBackdrop", "components": [], "children": backdrop}]


def title_ui(ids):
    prompt_id, written_id = ids.next(), ids.next()
    logo_ids = {k: ids.next() for k in ("publisher", "developer", "partner", "floppet", "press", "gameBy")}

    def logo(name, key, text, size, y, states, extra=()):
        return {"name": name, "id": logo_ids[key], "components": [
            rect((0, 0.5), (1, 0.5), pos=(0, y), size=(0, 120)), label(None, text, size=size),
            dict({"type": "TitleLogo"}, **({"fields": states} if states else {}))] + list(extra)}

    canvas = {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 50}}
    children = [
        logo("PublisherLogo", "publisher", "A PUBLISHER PRESENTS", 48, 0, None),
        logo("DeveloperLogo", "developer", "MADE BY A DEVELOPER", 48, 0, None),
        logo("PartnerLogo", "partner", "WITH A PARTNER", 48, 0, None),
        logo("FloppetLogo", "floppet", "FLOPPET", 120, 120,
             {"inState": "FloppetLogoIn", "outState": "FloppetLogoOut", "fadeTime": 0.3},
             [{"type": "AnimateFloppetLogo", "fields": {"animationTime": 0.1}}]),
        logo("GameBy", "gameBy", "", 26, 20, {"inState": "GameByInOut", "inOut": True, "holdTime": 3},),
        logo("PressAnything", "press", "", 30, -220,
             {"inState": "PressAnythingIn", "outState": "PressAnythingOut", "fadeTime": 0.4}),
    ]
    # The labels whose text the title screen sets itself.
    children[4]["components"][1]["id"] = written_id
    children[5]["components"][1]["id"] = prompt_id
    ui = {"type": "StartupExperienceUI", "fields": {
        "pressPrompt": {"component": prompt_id}, "writtenByLabel": {"component": written_id},
        "controllerStartTerm": "START/PressAnyButton", "keybaordStartTerm": "START/PressAnyKey",
        "writtenByTerm": "START/WrittenBy",
        "publisherLogo": {"object": logo_ids["publisher"]}, "developerLogo": {"object": logo_ids["developer"]},
        "partnerLogo": {"object": logo_ids["partner"]}, "floppetLogo": {"object": logo_ids["floppet"]},
        "pressAnything": {"object": logo_ids["press"]}, "gameByLine1": {"object": logo_ids["gameBy"]}}}
    return {"name": "StartupExperienceUI", "components": [canvas, ui], "children": children}


def startup_scene():
    # The menu is shown over this scene's world without a scene load, so the title scene carries
    # the playground (ground, crates, a chiming ball and its camera) as the menu's background.
    with open(os.path.join(HERE, "scenes", "Playground.json"), encoding="utf-8") as f:
        world = json.load(f)["objects"]
    ids = Ids()
    camera_id, drones_id, drones_sound_id = ids.next(), ids.next(), ids.next()
    left_id, right_id, sound_id = ids.next(), ids.next(), ids.next()
    # The title's sounds (the drones, the trapdoor's release) sound in the menu's audio scope: its
    # sound manager over them binds and levels them from its stored state ("Audio/MenuSounds.txt").
    menu_scope = {"name": "Menu", "components": [], "children": [
        {"name": "IntroDrones", "components": [
            {"type": "Sound2", "id": drones_sound_id, "fields": {"group": "Menu", "sample": "drones"}},
            {"type": "IntroDrones", "id": drones_id, "fields": {"sound": {"component": drones_sound_id}}}]},
        {"name": "StartupExperience", "position": list(TRAPDOOR), "components": [
            {"type": "StartupExperienceController", "fields": {
                "gamePrefab": "GameRoot", "backgroundCamera": {"object": camera_id},
                "offsetTime": 2, "drones": {"component": drones_id}}},
            {"type": "StartupExperienceGeometry", "fields": {
                "left": {"component": left_id}, "right": {"component": right_id},
                "doorRelease": {"component": sound_id}}}],
         "children": trapdoor(ids, left_id, right_id, sound_id)}]}
    doc = {"objects": world + drop_shaft() + [
        {"name": "BackgroundCamera", "id": camera_id, "position": [0, 1, -10],
         "components": [{"type": "engine::Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0.05, 0.05, 0.08, 1]}}]},
        menu_scope,
        title_ui(ids),
    ]}
    return with_sound_state(doc, os.path.join(HERE, "Audio"), root=menu_scope, scope="Menu")


# The campaign's scenes by level number: saves, the lobby setting and the network name levels by
# these numbers, so a level keeps its number for good. A level still to come is an empty entry
# (nothing lists or opens it) until its scene is built; the last entry is the scene after the
# last level (the credits, to come).
CAMPAIGN = ["Intro", "Push", "Carry", "Climb", "Break", "Siege", "River", "Power", "Aztec", "", "Credits"]


def subtitle_hud(ids):
    """The HUD's text layer over the play: subtitle, instruction and progress lines, the ring by
    the progress line, the recording light and the source narration plays on."""
    sub, ins, prog, ring, light = (ids.next() for _ in range(5))

    def line(cid, size, align="MiddleCenter"):
        # Over the play: no click or pointer stops at it.
        out = label(cid, size=size, align=align)
        out["fields"]["raycastTarget"] = False
        return out
    return {"name": "Hud", "components": [
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 30}},
        {"type": "engine::AudioSource", "fields": {"playOnAwake": False}},
        {"type": "SubtitleManager", "fields": {
            "subtitleText": {"component": sub}, "instructionText": {"component": ins}, "progressText": {"component": prog},
            "progressRing": {"object": ring}, "recordingLight": {"object": light}}}],
        "children": [
            {"name": "Subtitle", "active": False, "components": [rect((0.1, 0.04), (0.9, 0.14), size=(0, 0)), line(sub, 28)]},
            {"name": "Instruction", "active": False, "components": [rect((0.15, 0.8), (0.85, 0.92), size=(0, 0)), line(ins, 30)]},
            {"name": "Progress", "active": False, "components": [
                rect((1, 0), (1, 0), pos=(-180, 50), size=(260, 50)), line(prog, 24, "MiddleRight")]},
            {"name": "ProgressRing", "id": ring, "active": False, "components": [
                rect((1, 0), (1, 0), pos=(-25, 50), size=(36, 36)), image((1, 1, 1, 0.9), raycast=False)]},
            {"name": "RecordingLight", "id": light, "active": False, "components": [
                rect((1, 1), (1, 1), pos=(-30, -30), size=(20, 20)), image((0.9, 0.1, 0.1, 1), raycast=False)]}]}


def game_root():
    # The console rides on the game root, so it lasts the whole run.
    ids = Ids()
    return {"name": "GameRoot", "components": [
        {"type": "App"},
        # The campaign, then the scene that follows its last level.
        {"type": "Game", "fields": {"levels": CAMPAIGN}},
        {"type": "Multiplayer::NetGame"},
        {"type": "MenuCameraEffects"},
        {"type": "WorkshopRepository"},
        {"type": "RagdollTemplate"},
        {"type": "PlayerManager"},
        # The session's players, for the player lists and the name tags.
        {"type": "ChatManager"}],
        # One id counter for the whole file: the console's and the overlay's references must not
        # name each other's components.
        "children": [console(ids), netstats(ids), chat(ids), developer_gui(ids), audio(), menu_system(Ids(1000)),
                     default_light(),
                     subtitle_hud(Ids(5000)), *repositories()]}


def default_light():
    # The game's light between levels: the menus after a level are shown over an empty scene,
    # where it lights the figure as the title scene's sun did on the first visit. The game keeps
    # it off while a level runs or a scene brings a light of its own.
    return {"name": "DefaultLight", "rotation": [50, 30, 0], "components": [
        {"type": "engine::Light", "fields": {"type": "Directional", "intensity": 1.1, "shadows": "Soft"}}]}


# Sender colours of the chat, by host id (the host is 0): light enough to read on the dark panel.
CHAT_COLOURS = [
    (1.0, 0.85, 0.35, 1), (0.45, 0.8, 1.0, 1), (0.55, 1.0, 0.5, 1), (1.0, 0.5, 0.55, 1),
    (0.8, 0.6, 1.0, 1), (1.0, 0.65, 0.3, 1), (0.4, 1.0, 0.9, 1), (1.0, 0.55, 0.9, 1)]


def chat(ids):
    # The chat overlay of a session: the message panel over the lower left of the screen (its
    # group fades it), and the typing field below it, shown while typing. Nothing on it takes
    # the pointer, so the game and the menus under it play on.
    group_id, received_id, text_id, type_id, input_id, input_text_id = (ids.next() for _ in range(6))
    return {"name": "Chat", "components": [
        {"type": "Multiplayer::NetChat", "fields": {
            "colors": [list(c) for c in CHAT_COLOURS],
            "input": {"component": input_id}, "text": {"component": text_id},
            "receivedUI": {"object": received_id}, "typeUI": {"object": type_id},
            "group": {"component": group_id}}}],
        "children": [
            {"name": "ChatUI", "components": [
                {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 80}},
                {"type": "engine::CanvasGroup", "id": group_id,
                 "fields": {"alpha": 0.0, "interactable": True, "blocksRaycasts": False}}],
             "children": [
                 {"name": "Received", "id": received_id, "active": False, "components": [
                     rect((0, 0), (0, 0), pos=(20, 80), size=(560, 220), pivot=(0, 0)),
                     {"type": "engine::Image", "fields": {"color": [0, 0, 0, 0.45], "raycastTarget": False}}],
                  "children": [
                      {"name": "Text", "components": [
                          rect((0, 0), (1, 1), size=(-16, -12)),
                          label(text_id, size=18, align="LowerLeft")]}]},
                 {"name": "Type", "id": type_id, "active": False, "components": [
                     rect((0, 0), (0, 0), pos=(20, 30), size=(560, 40), pivot=(0, 0)),
                     {"type": "engine::Image", "fields": {"color": [0.1, 0.1, 0.1, 0.85], "raycastTarget": False}},
                     {"type": "engine::InputField", "id": input_id, "fields": {"textComponent": {"component": input_text_id}}}],
                  "children": [
                      {"name": "Text", "components": [
                          rect((0, 0), (1, 1), size=(-12, 0)),
                          label(input_text_id, size=18, align="MiddleLeft", rich=False)]}]}]}]}


# The figure's emitters (audio/FloppetAudio.cpp makes them): fullName and sample.
FIGURE_SOUNDS = [("Floppet:GrabSound", "grab"), ("Floppet:UnderwaterSound", "underwater"),
                 ("Floppet:BubbleSound", "bubbles")]


def audio():
    # The sound services last the run with the game root: the mixer routing, the emitters'
    # source pool (its sources live below it), the sample library and the listener, which rides
    # on the local figures' heads and comes back here when there is none.
    return {"name": "Audio", "components": [
        {"type": "AudioRouting"},
        {"type": "SoundLibrary", "fields": {"isMain": True}}],
        "children": [
            {"name": "SoundSourcePool", "components": [{"type": "SoundSourcePool"}]},
            {"name": "Listener", "components": [{"type": "Listener"}]},
            music()]}


# The music player's soundtrack (assets/music, written by Audio/make_sounds.py) with each track's
# level in dB; the menu's tracks are picked only from those the soundtrack lists.
LEVEL_SONGS = [("LevelTheme1", -3), ("LevelTheme2", -3), ("LevelTheme3", -4)]
MENU_SONGS = [("MenuTheme1", -2), ("MenuTheme2", -2)]
MUSIC_ID, DRONES_ID = 2900, 2901


def music():
    # The one music player lasts the run with the sound services: the menu's drone bed below it
    # (four voices of the Music samples, bound by the main scope's manager) and its tracks over
    # them; in levels the shuffled soundtrack.
    voices = [{"name": "DroneVoice%d" % k, "components": [
        {"type": "Sound2", "fields": {"group": "Music", "sample": "droneVoice%d" % k, "channel": 20,
                                      "spatialNear": 0, "spatialFar": 0}}]} for k in range(1, 5)]
    songs = LEVEL_SONGS + MENU_SONGS
    return {"name": "Music", "components": [
        {"type": "MusicManager", "id": MUSIC_ID, "fields": {
            "group": "Music", "channel": 20, "spatialNear": 0, "spatialFar": 0,
            "menuDrones": {"component": DRONES_ID},
            "songList": [name for name, _ in songs], "levels": [db for _, db in songs],
            "menuSongList": [name for name, _ in MENU_SONGS]}}],
        "children": [{"name": "MenuDrones", "components": [{"type": "ProceduralDroneMix", "id": DRONES_ID}],
                      "children": voices}]}


def netstats(ids):
    # The network statistics overlay, off until the console's "netstats" shows it. It sits in the
    # bottom right corner, below the pause screens' legends: at the top it covered screen headings.
    send_id, recv_id, lat_id, send_label, recv_label, lat_label = (ids.next() for _ in range(6))
    def graph(name, cid, y, colour):
        return {"name": name, "components": [
            rect((1, 0), (1, 0), pos=(-10, y), size=(256, 40), pivot=(1, 0)),
            {"type": "Multiplayer::NetGraph", "id": cid, "fields": {"color": list(colour)}}]}
    def text(name, cid, y):
        return {"name": name, "components": [
            rect((1, 0), (1, 0), pos=(-276, y + 6), size=(360, 28), pivot=(1, 0)),
            label(cid, size=18, align="MiddleRight")]}
    return {"name": "NetStatsOverlay",
            "components": [{"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 90}}],
            "children": [
                {"name": "NetStats", "components": [{"type": "Multiplayer::NetStats", "fields": {
                    "sendGraph": {"component": send_id}, "recvGraph": {"component": recv_id},
                    "latencyGraph": {"component": lat_id}, "sendLabel": {"component": send_label},
                    "recvLabel": {"component": recv_label}, "latencyLabel": {"component": lat_label}}}]},
                graph("SendGraph", send_id, 100, (1, 0.6, 0.2, 1)),
                graph("RecvGraph", recv_id, 55, (0.2, 0.8, 1, 1)),
                graph("LatencyGraph", lat_id, 10, (0.6, 1, 0.4, 1)),
                text("SendLabel", send_label, 100),
                text("RecvLabel", recv_label, 55),
                text("LatencyLabel", lat_label, 10)]}


def developer_gui(ids):
    # The developer overlays drawn with the immediate-mode GUI (the network statistics' labels,
    # the audio overlay) over the whole window, above the menus and below the console. The
    # audio overlay starts off; the console's "audiooverlay" or the developer key F10 shows and
    # hides it.
    overlay_id, shortcut_id = ids.next(), ids.next()
    return {"name": "DeveloperGui",
            "components": [{"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 95}}],
            "children": [
                {"name": "DebugGuiLayer", "components": [rect((0, 0), (1, 1), size=(0, 0)), {"type": "engine::DebugGuiLayer"}]},
                {"name": "AudioOverlay", "components": [
                    {"type": "AudioOverlay", "id": overlay_id, "enabled": False},
                    {"type": "AudioOverlayShortcut", "id": shortcut_id, "fields": {"overlay": {"component": overlay_id}}},
                    {"type": "AudioOverlayKey", "fields": {"shortcut": {"component": shortcut_id}}}]}]}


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


# --- menus -------------------------------------------------------------------------------------

def image(colour, raycast=True, cid=None):
    c = {"type": "engine::Image", "fields": {"color": list(colour), "raycastTarget": raycast}}
    if cid is not None:
        c["id"] = cid
    return c


def screen_base(name, screen_type, ids, extra_fields=None, children=()):
    """A menu screen: a full-screen rectangle with a group alpha, hidden until a fade brings it in."""
    fields = {"selectLastFocused": True}
    fields.update(extra_fields or {})
    return {"name": name, "active": False, "components": [
        rect((0, 0), (1, 1), size=(0, 0)),
        {"type": "engine::CanvasGroup"},
        {"type": screen_type, "fields": fields}],
        "children": list(children)}


def button_body(name, ids, text_id, pos=(0, 0), size=(420, 80), button_type="MenuButton", fields=None, cid=None, oid=None):
    graphic_id = ids.next()
    comp = {"type": button_type, "fields": dict({"targetGraphic": {"component": graphic_id}}, **(fields or {}))}
    if cid is not None:
        comp["id"] = cid
    body = {"name": name}
    if oid is not None:
        body["id"] = oid
    return dict(body, **{"components": [
        rect(pos=pos, size=size), image((1, 1, 1, 1), cid=graphic_id), comp],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1), size=(0, 0)),
                                                      label(text_id, size=30, color=(0, 0, 0, 1))]}]})


def error_screen(ids):
    title_id, text_id, label_id, button_id, button_object = (ids.next() for _ in range(5))
    button = button_body("Continue", ids, label_id, pos=(0, -200), cid=button_id, oid=button_object)
    return screen_base("MultiplayerErrorMenu", "MultiplayerErrorMenu", ids, {
        "defaultElement": {"object": button_object}, "titleText": {"component": title_id},
        "descriptionText": {"component": text_id}, "backText": {"component": label_id},
        "backButton": {"component": button_id}}, [
        {"name": "Title", "components": [rect((0.1, 0.6), (0.9, 0.8), size=(0, 0)), label(title_id, size=44)]},
        {"name": "Description", "components": [rect((0.15, 0.35), (0.85, 0.6), size=(0, 0)), label(text_id, size=28)]},
        button])


def dialog_overlay(ids):
    bg_id, ring_id, title_id, text_id, back_id, back_label_id = (ids.next() for _ in range(6))
    back = button_body("Back", ids, back_label_id, pos=(0, -220), cid=back_id)
    back["components"][2]["type"] = "engine::Button"
    del back["components"][2]["fields"]["targetGraphic"]
    return {"name": "DialogOverlay", "components": [
        rect((0, 0), (1, 1), size=(0, 0)),
        {"type": "DialogOverlay", "fields": {
            "background": {"component": bg_id}, "progressRing": {"object": ring_id},
            "titleText": {"component": title_id}, "descriptionText": {"component": text_id},
            "backText": {"component": back_label_id}, "backButton": {"component": back_id}}}],
        "children": [
            # Down until a dialog is shown: nothing of it covers the game.
            {"name": "Background", "active": False,
             "components": [rect((0, 0), (1, 1), size=(0, 0)), image((0, 0, 0, 1), cid=bg_id)],
             "children": [
                 {"name": "ProgressRing", "id": ring_id, "components": [
                     rect(pos=(0, 80), size=(96, 96)), image((1, 1, 1, 0.9), raycast=False)]},
                 {"name": "Title", "components": [rect((0.1, 0.45), (0.9, 0.6), size=(0, 0)), label(title_id, size=40)]},
                 {"name": "Description", "components": [rect((0.15, 0.3), (0.85, 0.45), size=(0, 0)), label(text_id, size=26)]},
                 back]}]}


def action_button(name, ids, term, english, screen_id, screen_type, method, pos, oid=None, active=True):
    """A menu button whose label follows the language and whose click calls an action of its screen."""
    text_id = ids.next()
    body = button_body(name, ids, text_id, pos=pos, oid=oid if oid is not None else ids.next(), fields={
        "onClicked": [{"target": {"object": screen_id}, "component": screen_type, "method": method}] if method else []})
    body["children"][0]["components"][1]["fields"]["text"] = english
    body["children"][0]["components"].append(
        {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}})
    if not active:
        body["active"] = False
    return body


def text_block(name, cid, anchors, size=32, text=""):
    return {"name": name, "components": [rect(anchors[0], anchors[1], size=(0, 0)), label(cid, text=text, size=size)]}


def screen(name, screen_type, ids, fields, children):
    """A screen whose own object has an id, so that its buttons can call it."""
    body = screen_base(name, screen_type, ids, fields, children)
    body["id"] = ids.next()
    return body


def column(n, top=120, step=-100):
    return [(0, top + i * step) for i in range(n)]


def main_menu(ids):
    me = ids.next()
    logo, group, extras, play = ids.next(), ids.next(), ids.next(), ids.next()
    pos = column(5, top=110)
    buttons = [
        action_button("PlayButton", ids, "MENU/MAIN/PLAY", "Play", me, "MainMenu", "PlayClick", pos[0], oid=play),
        action_button("CustomizeButton", ids, "MENU/MAIN/CUSTOMIZE", "Customise", me, "MainMenu", "CustomizeClick", pos[1]),
        # The options sit right under Customise: the extras show only once unlocked and the quit
        # button not at all on most platforms, so a gap above the options would put them over the
        # figure lying below the menu.
        action_button("OptionsButton", ids, "MENU/MAIN/OPTIONS", "Options", me, "MainMenu", "OptionsClick", pos[2]),
        action_button("ExtrasButton", ids, "MENU/MAIN/EXTRAS", "Extras", me, "MainMenu", "ExtrasClick", pos[3], oid=extras),
        action_button("ExitButton", ids, "CONFIRM.QUITGAME/QUIT", "Quit", me, "MainMenu", "ExitClick", pos[4])]
    panel = {"name": "MenuPanel", "components": [rect((0, 0), (1, 1), size=(0, 0))], "children": [
        {"name": "Buttons", "components": [rect((0, 0), (1, 1), size=(0, 0)), {"type": "ButtonGroup", "id": group}],
         "children": buttons}]}
    title_id = ids.next()
    body = screen_base("MainMenu", "MainMenu", ids, {
        "defaultElement": {"object": play}, "logo": {"object": logo}, "menuButtons": {"component": group},
        "extrasButton": {"object": extras}}, [
        {"name": "Logo", "id": logo, "components": [rect((0.1, 0.72), (0.9, 0.92), size=(0, 0)),
                                                    label(title_id, text="FLOPPET", size=72)]},
        panel])
    body["id"] = me
    return body


def play_menu(ids):
    me = ids.next()
    cont, new_big, new_small, select, workshop = (ids.next() for _ in range(5))
    pos = column(6, top=200)
    body = screen_base("PlayMenu", "PlayMenu", ids, {
        "defaultElement": {"object": new_big}, "continueButton": {"object": cont},
        "newGameButton": {"object": new_small}, "newGameBigButton": {"object": new_big},
        "selectLevelButton": {"object": select}, "workshopButton": {"object": workshop}}, [
        action_button("ContinueButton", ids, "MENU.PLAY/CONTINUE", "Continue", me, "PlayMenu", "ContinueClick", pos[0], oid=cont),
        action_button("NewGameBigButton", ids, "MENU.PLAY/NEWGAME", "New game", me, "PlayMenu", "newGameClick", pos[0], oid=new_big),
        action_button("NewGameButton", ids, "MENU.PLAY/NEWGAME", "New game", me, "PlayMenu", "newGameClick", pos[1], oid=new_small),
        action_button("SelectLevelButton", ids, "MENU.PLAY/SELECTLEVEL", "Select level", me, "PlayMenu", "SelectLevelClick", pos[2], oid=select),
        action_button("WorkshopButton", ids, "MENU.PLAY/WORKSHOP", "Workshop", me, "PlayMenu", "WorkshopClick", pos[3], oid=workshop),
        action_button("MultiplayerButton", ids, "MENU.PLAY/MULTIPLAYER", "Multiplayer", me, "PlayMenu", "MultiplayerClick", pos[4]),
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "PlayMenu", "BackClick", pos[5])])
    body["id"] = me
    return body


def coop_menu(ids):
    me = ids.next()
    cont = ids.next()
    pos = column(3)
    body = screen_base("SelectPlayersCoopMenu", "SelectPlayersCoopMenu", ids, {"defaultElement": {"object": cont}}, [
        action_button("ContinueButton", ids, "MENU/COOP/CONTINUE", "Continue", me, "SelectPlayersCoopMenu", "ContinueClick", pos[0], oid=cont),
        action_button("ReconfigureButton", ids, "MENU/COOP/RECONFIGURE", "Reconfigure", me, "SelectPlayersCoopMenu", "ReconfigureClick", pos[1]),
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "SelectPlayersCoopMenu", "BackClick", pos[2])])
    body["id"] = me
    return body


def select_players_menu(ids):
    me = ids.next()
    return dict(screen_base("SelectPlayersMenu", "SelectPlayersMenu", ids, {}, []), id=me)


def caption(name, ids, term, english, pos):
    text_id = ids.next()
    return {"name": name, "components": [
        rect(pos=pos, size=(360, 60)), label(text_id, text=english, size=28, align="MiddleRight"),
        {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}}]}


def toggle(name, ids, pos, cid):
    """An off/on switch of the options (the MenuToggle widget's look)."""
    on_id, off_id = ids.next(), ids.next()
    body = picker(name, "MenuToggle", ids, {"options": ["Off", "On"], "onToggle": {"component": on_id},
                                              "offToggle": {"component": off_id}})
    body["components"][0] = rect(pos=pos, size=(420, 70))
    body["components"][2]["id"] = cid
    body["children"] += [
        {"name": "On", "active": False, "components": [rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(60, 36)),
                                                       image((0.3, 0.8, 0.4, 1), cid=on_id)]},
        {"name": "Off", "components": [rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(60, 36)),
                                       image((0.5, 0.5, 0.5, 1), cid=off_id)]}]
    return body


def slider(name, ids, pos, cid, oid):
    """A level slider of the options (the MenuSlider widget's look); Left and Right step it."""
    fill_id, graphic_id = ids.next(), ids.next()
    return {"name": name, "id": oid, "components": [
        rect(pos=pos, size=(420, 60)), image((0.2, 0.2, 0.24, 1), cid=graphic_id),
        {"type": "MenuSlider", "id": cid, "fields": {"fillRect": {"component": fill_id},
                                                     "targetGraphic": {"component": graphic_id}}}],
        "children": [
            {"name": "Track", "components": [rect((0.05, 0.3), (0.95, 0.7), size=(0, 0)), image((0.3, 0.3, 0.3, 1))],
             "children": [{"name": "FillArea", "components": [rect((0, 0), (1, 1), size=(0, 0))],
                           "children": [{"name": "Fill", "components": [
                               dict(rect((0, 0), (0, 1), size=(0, 0)), id=fill_id), image((1, 1, 1, 1), raycast=False)]}]}]}]}


def extras_menu(ids):
    me = ids.next()
    ach, log, video, back = (ids.next() for _ in range(4))
    ach_c, log_c, video_c, back_c = (ids.next() for _ in range(4))
    pos = column(4)
    buttons = [
        action_button("AchievementsButton", ids, "MENU/EXTRAS/ACHIEVEMENTS", "Achievements", me, "ExtrasMenu", "AchievementsClick", pos[0], oid=ach),
        action_button("LogButton", ids, "MENU/EXTRAS/TUTORIALLOG", "Tutorial log", me, "ExtrasMenu", "TextLogClick", pos[1], oid=log),
        action_button("VideoButton", ids, "MENU/EXTRAS/VIDEOLOG", "Video log", me, "ExtrasMenu", "VideoLogClick", pos[2], oid=video),
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "ExtrasMenu", "BackClick", pos[3], oid=back)]
    for b, cid in zip(buttons, (ach_c, log_c, video_c, back_c)):
        b["components"][2]["id"] = cid
    body = screen_base("ExtrasMenu", "ExtrasMenu", ids, {
        "defaultElement": {"object": log}, "AchievementsButton": {"component": ach_c}, "logButton": {"component": log_c},
        "videoButton": {"component": video_c}, "backButton": {"component": back_c}}, buttons)
    body["id"] = me
    return body


def tutorial_log_menu(ids):
    """The instructions met so far, one page, and the way back."""
    me = ids.next()
    text_id, back = ids.next(), ids.next()
    body = screen_base("TutorialLogMenu", "TutorialLogMenu", ids, {
        "defaultElement": {"object": back}, "textArea": {"component": text_id}}, [
        text_block("Title", ids.next(), ((0.1, 0.84), (0.9, 0.95)), size=44, text="Tutorial log"),
        {"name": "Text", "components": [rect((0.1, 0.22), (0.9, 0.82), size=(0, 0)),
                                        label(text_id, size=26, align="UpperLeft")]},
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "TutorialLogMenu", "BackClick", (0, -260), oid=back)])
    body["id"] = me
    return body


def video_log_menu(ids, entries=4):
    """The unlocked videos as a column of entries, the chosen one's picture with its play button
    and subtitle line, and the way back. The screen adds the source its videos' sound plays on."""
    me = ids.next()
    image_id, play, play_c, subtitle_id, back, me_c = (ids.next() for _ in range(6))
    buttons = []
    first = ids.next()
    for i in range(entries):
        label_id = ids.next()
        b = button_body(f"Video{i}", ids, label_id, pos=(-380, 160 - i * 90), size=(360, 70), oid=first if i == 0 else None)
        b["active"] = False
        b["components"].append({"type": "VideoLogButton", "fields": {
            "menu": {"component": me_c}, "label": {"component": label_id}}})
        buttons.append(b)
    play_button = action_button("PlayButton", ids, "MENU/COMMON/PLAY", "Play", me, "VideoLogMenu", "PlayClick", (200, -140), oid=play)
    play_button["components"][2]["id"] = play_c
    # The focus starts on the first entry (there is one whenever the extras screen offers the log).
    body = screen_base("VideoLogMenu", "VideoLogMenu", ids, {
        "defaultElement": {"object": first}, "image": {"component": image_id},
        "playButton": {"component": play_c}, "subtitleText": {"component": subtitle_id}}, [
        text_block("Title", ids.next(), ((0.1, 0.84), (0.9, 0.95)), size=44, text="Video log"),
        *buttons,
        {"name": "Picture", "components": [rect(pos=(200, 80), size=(480, 270)),
                                           {"type": "engine::RawImage", "id": image_id, "fields": {"raycastTarget": False}}]},
        {"name": "Subtitle", "components": [rect((0.3, 0.12), (0.95, 0.22), size=(0, 0)), label(subtitle_id, size=24)]},
        play_button,
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "VideoLogMenu", "BackClick", (0, -260), oid=back)])
    body["id"] = me
    body["components"][2]["id"] = me_c
    return body


def authentication_menu(ids):
    me = ids.next()
    retry, back, text_id = ids.next(), ids.next(), ids.next()
    body = screen_base("AuthenticationMenu", "AuthenticationMenu", ids, {
        "defaultElement": {"object": back}, "retryButton": {"object": retry}, "descriptionField": {"component": text_id}}, [
        text_block("Description", text_id, ((0.15, 0.45), (0.85, 0.65))),
        action_button("RetryButton", ids, "MENU/COMMON/RETRY", "Retry", me, "AuthenticationMenu", "RetryClick", (0, -80), oid=retry, active=False),
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "AuthenticationMenu", "BackClick", (0, -180), oid=back)])
    body["id"] = me
    return body


def pause_menu(ids):
    me = ids.next()
    resume, checkpoint, restart, reload_, exit_ = (ids.next() for _ in range(5))
    text_id, area, buttons, thumb, no_thumb, title_id, desc_id, missing_t, missing_d, publish = (ids.next() for _ in range(10))
    # Six rows, lifted so the last (Options) stays on a 720-pixel screen.
    pos = column(6, top=210)
    body = screen_base("PauseMenu", "PauseMenu", ids, {
        "defaultElement": {"object": resume}, "textArea": {"component": text_id},
        "workshopArea": {"object": area}, "workshopButtons": {"object": buttons},
        "reloadLevelButton": {"object": reload_}, "restartCheckpointButton": {"object": checkpoint},
        "restartLevelButton": {"object": restart}, "workshopThumbnail": {"object": thumb},
        "noThumbnailImage": {"object": no_thumb}, "workshopTitle": {"component": title_id},
        "workshopDescription": {"component": desc_id}, "workshopMissingThubnail": {"object": missing_t},
        "workshopMissingDescription": {"object": missing_d}, "workshopPublishSection": {"object": publish}}, [
        {"name": "TutorialText", "components": [rect((0.55, 0.2), (0.95, 0.85), size=(0, 0)),
                                                label(text_id, size=24, align="UpperLeft")]},
        {"name": "WorkshopArea", "id": area, "active": False, "components": [rect((0.55, 0.2), (0.95, 0.85), size=(0, 0))],
         "children": [
             {"name": "Thumbnail", "id": thumb, "components": [rect((0, 0.5), (1, 1), size=(0, 0)), image((1, 1, 1, 1))]},
             {"name": "NoThumbnail", "id": no_thumb, "active": False,
              "components": [rect((0, 0.5), (1, 1), size=(0, 0)), image((0.3, 0.3, 0.3, 1))]},
             text_block("Title", title_id, ((0, 0.35), (1, 0.5)), size=30),
             text_block("Description", desc_id, ((0, 0), (1, 0.35)), size=22),
             {"name": "MissingThumbnail", "id": missing_t, "active": False, "components": [rect()]},
             {"name": "MissingDescription", "id": missing_d, "active": False, "components": [rect()]},
             {"name": "PublishSection", "id": publish, "active": False, "components": [rect()]}]},
        {"name": "WorkshopButtons", "id": buttons, "active": False, "components": [rect()]},
        action_button("ResumeButton", ids, "MENU/PAUSE/RESUME", "Resume", me, "PauseMenu", "ResumeClick", pos[0], oid=resume),
        action_button("RestartCheckpointButton", ids, "MENU/PAUSE/RESTARTCHECKPOINT", "Restart checkpoint", me, "PauseMenu", "LoadClick", pos[1], oid=checkpoint),
        action_button("RestartLevelButton", ids, "MENU/PAUSE/RESTARTLEVEL", "Restart level", me, "PauseMenu", "RestartClick", pos[2], oid=restart),
        action_button("ReloadLevelButton", ids, "MENU/PAUSE/RELOADLEVEL", "Reload level", me, "PauseMenu", "ReloadLevelClick", pos[3], oid=reload_, active=False),
        action_button("ExitButton", ids, "MENU/PAUSE/EXIT", "Exit level", me, "PauseMenu", "ExitClick", pos[4], oid=exit_),
        # Below the exit, so the way down to it stays as the pause keys have it.
        action_button("OptionsButton", ids, "MENU/MAIN/OPTIONS", "Options", me, "PauseMenu", "OptionsClick", pos[5])])
    body["id"] = me
    return body


def confirm_screen(name, screen_type, ids, title_term, title_english, focus_confirm=False):
    """A confirmation with a fixed title: confirm and back."""
    me = ids.next()
    confirm, back, title_id = ids.next(), ids.next(), ids.next()
    title = text_block("Title", title_id, ((0.1, 0.55), (0.9, 0.75)), size=44, text=title_english)
    title["components"].append({"type": "LocalizeOnAwake", "fields": {"term": title_term, "target": {"component": title_id}}})
    body = screen_base(name, screen_type, ids, {"defaultElement": {"object": confirm if focus_confirm else back}}, [
        title,
        action_button("ConfirmButton", ids, "MENU/COMMON/CONFIRM", "Confirm", me, screen_type, "ConfirmClick", (0, -60), oid=confirm),
        action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, screen_type, "BackClick", (0, -160), oid=back)])
    body["id"] = me
    return body


def confirm_menu(ids):
    """The generic confirmation: every text comes from its set-up."""
    me = ids.next()
    confirm, back, title_id, desc_id, confirm_label, cancel_label = (ids.next() for _ in range(6))

    def button(name, oid, text_id, method, pos):
        b = button_body(name, ids, text_id, pos=pos, oid=oid, fields={
            "onClicked": [{"target": {"object": me}, "component": "ConfirmMenu", "method": method}]})
        return b
    body = screen_base("ConfirmMenu", "ConfirmMenu", ids, {
        "defaultElement": {"object": confirm}, "titleText": {"component": title_id},
        "descriptionText": {"component": desc_id}, "confirmText": {"component": confirm_label},
        "cancelText": {"component": cancel_label}}, [
        text_block("Title", title_id, ((0.1, 0.6), (0.9, 0.8)), size=44),
        text_block("Description", desc_id, ((0.15, 0.42), (0.85, 0.6)), size=28),
        button("ConfirmButton", confirm, confirm_label, "ConfirmClick", (0, -80)),
        button("CancelButton", back, cancel_label, "BackClick", (0, -180))])
    body["id"] = me
    return body


def play_screens(ids):
    """The screens on the road into play and around the pause, in the menu canvas."""
    return [main_menu(ids), play_menu(ids), select_players_menu(ids), coop_menu(ids), extras_menu(ids),
            tutorial_log_menu(ids), video_log_menu(ids),
            *option_screens(ids, sys.modules[__name__]),
            authentication_menu(ids), pause_menu(ids), confirm_menu(ids),
            confirm_screen("OptionsMenuConfirmRestart", "OptionsMenuConfirmRestart", ids, "MENU/PAUSE/RestartTitle", "Restart this level?"),
            confirm_screen("ConfirmExitMenu", "ConfirmExitMenu", ids, "MENU/PAUSE/ExitTitle", "Leave this level?", focus_confirm=True),
            confirm_screen("ConfirmQuitMenu", "ConfirmQuitMenu", ids, "CONFIRM.QUITGAME/SureQuit", "Are you sure you want to quit?"),
            confirm_screen("ConfirmResetMenu", "ConfirmResetMenu", ids, "MENU.PLAY/ResetTitle", "Reset your progress?"),
            level_select_menu(ids, sys.modules[__name__]),
            multiplayer_pause_menu(ids, sys.modules[__name__])] + multiplayer_screens(ids, sys.modules[__name__]) + \
        customization_screens(ids, sys.modules[__name__])


def menu_system(ids):
    # The dialog overlay comes last so that it is drawn above every screen.
    return {"name": "Menus", "components": [
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 50}},
        {"type": "MenuSystem", "fields": {"buttonHighlightColor": [178 / 255, 178 / 255, 178 / 255, 178 / 255]}},
        {"type": "UICanvas"}],
        "children": [
            {"name": "EventSystem", "components": [{"type": "engine::EventSystem"}]},
            error_screen(ids)] + play_screens(ids) + [
            dialog_overlay(ids)]}


def picker(name, picker_type, ids, extra=None):
    value_id, left_id, right_id = ids.next(), ids.next(), ids.next()
    body = button_body(name, ids, value_id, size=(520, 80), button_type=picker_type, fields=dict({
        "valueLabel": {"component": value_id}, "leftArrow": {"component": left_id},
        "rightArrow": {"component": right_id}}, **(extra or {})))
    body["children"] += [
        {"name": "LeftArrow", "components": [rect((0, 0.5), (0, 0.5), pos=(30, 0), size=(40, 40)),
                                             image((1, 1, 1, 0.5), cid=left_id)]},
        {"name": "RightArrow", "components": [rect((1, 0.5), (1, 0.5), pos=(-30, 0), size=(40, 40)),
                                              image((1, 1, 1, 0.5), cid=right_id)]}]
    return body


def widget_templates():
    ids = Ids()
    toggle_ids = Ids(100)
    on_id, off_id = toggle_ids.next(), toggle_ids.next()
    toggle = picker("MenuToggle", "MenuToggle", toggle_ids, {"onToggle": {"component": on_id}, "offToggle": {"component": off_id}})
    toggle["children"] += [
        {"name": "On", "active": False, "components": [rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(60, 40)),
                                                       image((0.3, 0.8, 0.4, 1), cid=on_id)]},
        {"name": "Off", "components": [rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(60, 40)),
                                       image((0.5, 0.5, 0.5, 1), cid=off_id)]}]
    slider_ids = Ids(200)
    fill_id = slider_ids.next()
    slider = {"name": "MenuSlider", "components": [
        rect(size=(520, 60)), {"type": "MenuSlider", "fields": {"fillRect": {"component": fill_id}}}],
        "children": [
            {"name": "Label", "components": [rect((0, 0), (0.4, 1), size=(0, 0)), label(slider_ids.next(), size=28)]},
            {"name": "Track", "components": [rect((0.4, 0.3), (1, 0.7), size=(0, 0)), image((0.3, 0.3, 0.3, 1))],
             "children": [{"name": "FillArea", "components": [rect((0, 0), (1, 1), size=(0, 0))],
                           "children": [{"name": "Fill", "components": [
                               dict(rect((0, 0), (0, 1), size=(0, 0)), id=fill_id), image((1, 1, 1, 1), raycast=False)]}]}]}]}
    entry_ids = Ids(300)
    entry = button_body("MenuListEntry", entry_ids, entry_ids.next(), size=(300, 300), fields={"listViewMode": True})
    return {
        "templates/MenuButton.json": button_body("MenuButton", ids, ids.next()),
        "templates/MenuSelector.json": picker("MenuSelector", "MenuSelector", Ids(50)),
        "templates/MenuToggle.json": toggle,
        "templates/MenuSlider.json": slider,
        "templates/MenuListEntry.json": entry,
    }


def main():
    write("scenes/Boot.json", boot_scene())
    write("scenes/Startup.json", startup_scene())
    root = game_root()
    # The game's main audio scope: its manager on the sound services binds the figure's own
    # emitters (made with each figure) from its stored state ("Audio/MainSounds.txt").
    sounds = next(c for c in root["children"] if c["name"] == "Audio")
    write("templates/GameRoot.json", with_sound_state({"objects": [root]}, os.path.join(HERE, "Audio"), root=sounds,
                                                      scope="Main", extra=FIGURE_SOUNDS))
    write("templates/Console.json", {"objects": [console(Ids())]})
    write("templates/Chat.json", {"objects": [chat(Ids())]})
    write("templates/MenuSystem.json", {"objects": [menu_system(Ids())]})
    write("templates/PlayerSlot.json", {"objects": [player_slot(sys.modules[__name__])]})
    for rel, obj in widget_templates().items():
        write(rel, {"objects": [obj]})


if __name__ == "__main__":
    main()
