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
