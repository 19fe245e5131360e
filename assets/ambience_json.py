"""A level's ambience as the builders put it on the level: an "Ambience" object below the level's
sound manager with the beds (looping emitters of the Ambience samples) and the ambience zones
(trigger boxes naming the beds they sound, with their mixer offsets), a "Reverb" object with the
reverb zones, and, for a level that has one, an audio grid whose colour map crossfades two
emitters. The zones' settings are also written to the developer files the audio pages edit,
"<audio_folder>/<level>Ambience.txt" and "<level>Reverb.txt", as the game writes them."""
import os
import struct
import zlib

from asset_json import _num

# Component ids of this module's references; the levels' own ids lie far below.
FIRST_ID = 6800
ZONE_LEVELS = ("mainVerbLevel", "musicLevel", "ambienceLevel", "effectsLevel", "physicsLevel", "characterLevel",
               "ambienceFxLevel")
REVERB_KEYS = ("level", "delay", "diffusion", "lowPass", "highPass")
REVERB_DEFAULTS = {"level": 0, "delay": 0.5, "diffusion": 0.5, "lowPass": 22000, "highPass": 10}


def _q(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ambience_text(zones):
    out = '{\n  "zones": ['
    items = []
    for z in zones:
        srcs = ["        {\n          \"source\": %s,\n          \"volume\": %s\n        }" % (_q(b), _num(v))
                for b, v in z["beds"]]
        text = '    {\n      "name": %s,\n      "sources": %s,\n' % (
            _q(z["name"]), "[\n" + ",\n".join(srcs) + "\n      ]" if srcs else "[]")
        text += ",\n".join('      "%s": %s' % (k, _num(z.get("levels", {}).get(k, 0))) for k in ZONE_LEVELS)
        items.append(text + "\n    }")
    out += ("\n" + ",\n".join(items) + "\n  ]" if items else "]") + "\n}\n"
    return out


def reverb_text(reverbs):
    items = []
    for r in reverbs:
        f = dict(REVERB_DEFAULTS, **r.get("settings", {}))
        items.append('    {\n      "id": %s,\n' % _q(r["name"]) +
                     ",\n".join('      "%s": %s' % (k, _num(f[k])) for k in REVERB_KEYS) + "\n    }")
    return '{\n  "zones": ' + ("[\n" + ",\n".join(items) + "\n  ]" if items else "[]") + "\n}\n"


def stored_records(root):
    """The ambience and reverb records of the level below `root` as its sound manager's stored
    state carries them (the same text as the developer files), read back from the scene's zones;
    ("", "") for a level without them."""
    beds, zones, reverbs = {}, [], []

    def walk(o):
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "FloppetAPI::AmbienceSource" and "id" in c:
                beds[c["id"]] = o["name"]
            elif c["type"] == "AmbienceZone":
                zones.append((o["name"], f))
            elif c["type"] == "ReverbZone":
                reverbs.append({"name": o["name"], "settings": {k: f[k] for k in REVERB_KEYS if k in f}})
        for ch in o.get("children", []):
            walk(ch)
    walk(root)
    if not zones and not reverbs:
        return "", ""
    ambience = [{"name": name, "levels": {k: f.get(k, 0) for k in ZONE_LEVELS},
                 "beds": [(beds[s["component"]], v) for s, v in zip(f.get("sources", []), f.get("volumes", []))]}
                for name, f in zones]
    return ambience_text(ambience), reverb_text(reverbs)


def png_rgba(width, height, pixel):
    """A PNG of RGBA8 pixels, pixel(x, y) -> (r, g, b, a) bytes, the first row the top."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _level_root(objects):
    for o in objects:
        if any(c["type"] == "BuiltinLevel" for c in o.get("components", [])):
            return o
        found = _level_root(o.get("children", []))
        if found:
            return found
    return None


def _find(o, name):
    if o.get("name") == name:
        return o
    for ch in o.get("children", []):
        found = _find(ch, name)
        if found:
            return found
    return None


def with_ambience(doc, audio_folder, group, beds, zones, reverbs, grid=None, song=None):
    """Adds the ambience of the level scene `doc`.

    beds: (object name, sample) pairs; zones: dicts with name, position, size, optional priority,
    transition (seconds), levels (dB by ZONE_LEVELS key) and beds ((bed name, volume) pairs);
    reverbs: dicts with name, position, size and optional settings; grid: optional dict with
    position, size (x, z extent of the map), map (asset path), picture (pixel(x, y) function with
    width and height) and sounds ((object name, sample) pairs, one per colour half-channel);
    song: the soundtrack's track the level asks for when a player reaches its first checkpoint
    (a music trigger on that checkpoint's own trigger volume; with shuffle on the soundtrack
    plays instead)."""
    root = _level_root(doc["objects"])
    level = root["name"]
    ids = {}
    next_id = [FIRST_ID]

    def new_id(name):
        ids[name] = next_id[0]
        next_id[0] += 1
        return ids[name]

    def emitter(type_name, sample):
        return {"type": type_name, "fields": {"group": group, "sample": sample, "spatialNear": 0, "spatialFar": 0}}

    bed_objects = []
    for name, sample in beds:
        c = emitter("FloppetAPI::AmbienceSource", sample)
        c["id"] = new_id(name)
        bed_objects.append({"name": name, "components": [c]})
    zone_objects = []
    for z in zones:
        fields = {"priority": z.get("priority", 0), "transitionDuration": z.get("transition", 3),
                  **{k: z.get("levels", {}).get(k, 0) for k in ZONE_LEVELS},
                  "sources": [{"component": ids[b]} for b, _ in z["beds"]],
                  "volumes": [v for _, v in z["beds"]]}
        # The controller chooses by the listener's position in the zone's box; the box stays out
        # of the physics (switched off), where a volume around the course would change how the
        # figures move.
        zone_objects.append({"name": z["name"], "position": list(z["position"]), "components": [
            {"type": "engine::BoxCollider", "enabled": False, "fields": {"isTrigger": True, "size": list(z["size"])}},
            {"type": "AmbienceZone", "fields": fields}]})
    ambience = {"name": "Ambience", "components": [{"type": "Ambience"}], "children": bed_objects + zone_objects}
    reverb_objects = [{"name": r["name"], "position": list(r["position"]), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(r["size"])}},
        {"type": "ReverbZone", "fields": dict(REVERB_DEFAULTS, **r.get("settings", {}))}]} for r in reverbs]
    reverb = {"name": "Reverb", "components": [{"type": "ReverbManager"}, {"type": "Reverb"}],
              "children": reverb_objects}
    added = [ambience, reverb]
    if grid:
        sounds = []
        for name, sample in grid["sounds"]:
            c = emitter("Sound2", sample)
            c["id"] = new_id(name)
            sounds.append({"name": name, "components": [c]})
        added.append({"name": "AudioGrid", "position": list(grid["position"]), "components": [
            {"type": "AudioGrid", "fields": {"map": grid["map"], "size": [grid["size"][0], 10, grid["size"][1]],
                                             "sounds": [{"component": ids[n]} for n, _ in grid["sounds"]]}}],
            "children": sounds})
        width, height, pixel = grid["picture"]
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), grid["map"])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_rgba(width, height, pixel))
    root.setdefault("children", []).extend(added)
    if song:
        _find(root, "Checkpoint0")["components"].append({"type": "FloppetAPI::MusicPlayer", "fields": {"song": song}})
    os.makedirs(audio_folder, exist_ok=True)
    with open(os.path.join(audio_folder, level + "Ambience.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(ambience_text(zones))
    with open(os.path.join(audio_folder, level + "Reverb.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(reverb_text(reverbs))
    return doc
