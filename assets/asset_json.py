"""What every asset builder here shares: writing a scene or template document the way the game's
files are kept (one-space indent, UTF-8 as is, a final line feed), creating folders on the way."""
import json
import os


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def trigger(name, pos, size, component):
    """An object with a trigger box of `size` at `pos` and the one component that listens to it."""
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
        component]}


# A level's fall volume lies just under its play area: its top this far below the bottom of the
# level's lowest solid (nothing standing on a floor or hanging from its edge reaches it, and a
# figure that falls off meets it after a short drop, not at the speed of a long one). It is a
# sheet of this thickness, wide enough to cover any level's ground.
FALL_VOLUME_GAP = 2
FALL_VOLUME_THICKNESS = 2
FALL_VOLUME_WIDTH = 400


def fall_volume(lowest, x=0, z=0):
    """The level's FallTrigger, centred on (x, z), its top FALL_VOLUME_GAP under `lowest` (the
    bottom of the level's lowest solid collider; the level check test holds every level to it)."""
    y = lowest - FALL_VOLUME_GAP - FALL_VOLUME_THICKNESS / 2
    return trigger("FallVolume", (x, y, z), (FALL_VOLUME_WIDTH, FALL_VOLUME_THICKNESS, FALL_VOLUME_WIDTH),
                   {"type": "FallTrigger"})


def with_net_hash(doc):
    """The level scene `doc` with its network hash: a CRC-32 of the scene's content (written
    without the hash), stored on its BuiltinLevel as a signed 32-bit value. Host and client
    compare it before they play a level together, so any change to the level changes it. 0 and
    0xDEAD mean "no hash" to the game and are stepped over."""
    import zlib

    def levels(objects):
        for o in objects:
            for c in o.get("components", []):
                if c["type"] == "BuiltinLevel":
                    yield c
            yield from levels(o.get("children", []))

    level = next(levels(doc["objects"]))
    level.setdefault("fields", {}).pop("netHash", None)
    crc = zlib.crc32(json.dumps(doc, sort_keys=True, ensure_ascii=False).encode("utf-8"))
    while crc in (0, 0xDEAD):
        crc = (crc + 1) & 0xFFFFFFFF
    level["fields"]["netHash"] = crc - (1 << 32) if crc >= 1 << 31 else crc
    return doc


def box_mesh(name, size, color, center=(0, 0, 0), shader=None):
    """A child drawing its parent's box collider (`size` at `center`) as the built-in unit cube. It
    carries a renderer only: it neither collides nor is found by a grab."""
    renderer = {"color": list(color)}
    if shader:
        renderer["shader"] = shader
    child = {"name": name, "scale": list(size), "components": [
        {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "engine::MeshRenderer", "fields": renderer}]}
    if any(center):
        child["position"] = list(center)
    return child


def sun():
    """The level's daylight: a directional light casting soft shadows, as the first level has."""
    return {"name": "Sun", "rotation": [50, 30, 0],
            "components": [{"type": "engine::Light", "fields": {"type": "Directional", "intensity": 1.1, "shadows": "Soft"}}]}


# An emitter's settings as a fresh one has them (the record of an emitter the level leaves alone).
EMITTER_DEFAULTS = {"baseVolume": 1, "basePitch": 1, "useMaster": False, "maxDistance": 30, "falloffStart": 1,
                    "falloffPower": 0.5, "lpStart": 2, "lpPower": 0.5, "spreadNear": 1, "spreadFar": 0,
                    "spatialNear": 0.5, "spatialFar": 1}
GRAIN_DEFAULTS = {"slowVolume": 1, "slowPitch": 1, "frequencyAtMaxIntensity": 30, "fastJitter": 1.5, "slowJitter": 5}
STORED_SOUNDS_ID = 990


def _num(v):
    """Numbers as the game writes them: whole values without a fraction, others as short as exact."""
    return str(int(v)) if float(v) == int(v) else repr(float(v))


def sound_state_text(sounds, grains):
    """The sound state file of an audio scope, as the sound manager writes it."""
    def block(records, keys):
        if not records:
            return "[]"
        items = []
        for r in records:
            lines = []
            for k in keys:
                v = r[k]
                text = json.dumps(v, ensure_ascii=False) if isinstance(v, str) else (
                    ("true" if v else "false") if isinstance(v, bool) else _num(v))
                lines.append('      "%s": %s' % (k, text))
            items.append("    {\n" + ",\n".join(lines) + "\n    }")
        return "[\n" + ",\n".join(items) + "\n  ]"
    sound_keys = ["id", "sample", "volume", "pitch", "useMaster", "maxDistance", "falloffStart", "falloffPower",
                  "lpStart", "lpPower", "spreadNear", "spreadFar", "spatialNear", "spatialFar"]
    grain_keys = ["id", "slowVolume", "slowPitch", "frequency", "fastJitter", "slowJitter"]
    return '{\n  "sounds": %s,\n  "grains": %s\n}\n' % (block(sounds, sound_keys), block(grains, grain_keys))


def with_sound_state(doc, audio_folder, root=None, scope="Level", extra=()):
    """Puts the level's sound manager on its BuiltinLevel object, over every emitter of the level,
    with the stored state of those emitters (their sample, levels and attenuation as the level
    sets them) in an inactive template below it, and writes the same records to the scope's file
    "<audio_folder>/<level>Sounds.txt", the one the developer pages edit and save.

    Another scope's manager goes on `root` (an object of `doc`), of type `scope`, its file named
    after the scope ("MainSounds.txt"); `extra` adds records, as (fullName, sample) pairs with the
    emitter defaults, for emitters the game makes below no manager's object (the figure's)."""
    def level_root(objects):
        for o in objects:
            if any(c["type"] == "BuiltinLevel" for c in o.get("components", [])):
                return o
            found = level_root(o.get("children", []))
            if found:
                return found
        return None

    if root is None:
        root = level_root(doc["objects"])
    sounds, grains = [], []

    def walk(o):
        for c in o.get("components", []):
            if c["type"] not in ("Sound2", "FloppetAPI::Grain", "FloppetAPI::AmbienceSource"):
                continue
            f = dict(EMITTER_DEFAULTS, **c.get("fields", {}))
            sounds.append({"id": f.get("group", "") + ":" + o["name"], "sample": f.get("sample", ""),
                           "volume": f["baseVolume"], "pitch": f["basePitch"], "useMaster": f["useMaster"],
                           **{k: f[k] for k in ("maxDistance", "falloffStart", "falloffPower", "lpStart", "lpPower",
                                                "spreadNear", "spreadFar", "spatialNear", "spatialFar")}})
            if c["type"] == "FloppetAPI::Grain":
                g = dict(GRAIN_DEFAULTS, **c.get("fields", {}))
                grains.append({"id": sounds[-1]["id"], "slowVolume": g["slowVolume"], "slowPitch": g["slowPitch"],
                               "frequency": g["frequencyAtMaxIntensity"], "fastJitter": g["fastJitter"],
                               "slowJitter": g["slowJitter"]})
        for ch in o.get("children", []):
            walk(ch)

    walk(root)
    for full_name, sample in extra:
        f = EMITTER_DEFAULTS
        sounds.append({"id": full_name, "sample": sample, "volume": f["baseVolume"], "pitch": f["basePitch"],
                       "useMaster": f["useMaster"],
                       **{k: f[k] for k in ("maxDistance", "falloffStart", "falloffPower", "lpStart", "lpPower",
                                            "spreadNear", "spreadFar", "spatialNear", "spatialFar")}})
    text = sound_state_text(sounds, grains)
    path = os.path.join(audio_folder, (root["name"] if scope == "Level" else scope) + "Sounds.txt")
    os.makedirs(audio_folder, exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    root["components"].append({"type": "SoundManager", "fields": {
        "type": scope, "storedState": {"component": STORED_SOUNDS_ID}}})
    # The level's ambience and reverb zones take their settings from the stored state in play.
    from ambience_json import stored_records
    ambience, reverb = stored_records(root)
    stored = {"sounds": text, **({"ambience": ambience} if ambience else {}), **({"reverb": reverb} if reverb else {})}
    root.setdefault("children", []).append({"name": "StoredSounds", "active": False, "components": [
        {"type": "SoundManagerTemplate", "id": STORED_SOUNDS_ID, "fields": stored}]})
    return doc
