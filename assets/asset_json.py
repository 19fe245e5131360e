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
