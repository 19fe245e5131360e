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
