#!/usr/bin/env python3
"""Writes the end credits: the credits text (credits/Credits.txt), one solid letter per character
the text uses, cut from the game's UI font, and the credits level (scenes/Credits.json).

The letters are the UI font's own outlines (the face fontconfig gives the UI for
"Noto Sans UI:lang=en"), read from the font file by the small TrueType reader below, filled on a
grid of GRID cells to the em and built as boxes: each run of filled cells, merged with the
identical runs of the rows under it, is one box with its collider. A letter is one kinematic body
of those boxes, as thick as DEPTH, drawn in its local x-y plane with its left edge at the origin
and its baseline at y 0, mirrored in x so that it reads left to right once the slab turns it face
up.

The level: the figures spawn 20 m above the first slab and fall through one slab per paragraph,
20 m apart, onto the floor 100 m below the last slab, whose middle is a trap door of two leaves;
through it they fall into the dark, where the credits fade out.

Run from anywhere: python3 assets/make_credits.py. CI runs it and fails on a difference."""
import os
import struct
import subprocess

from asset_json import sun, with_net_hash, write_json

HERE = os.path.dirname(os.path.abspath(__file__))

# The credits text: paragraphs separated by empty lines; "[H1]" .. "[H4]" set the size of the rest
# of a line (2, 1.5, 0.7, 0.5). Our own studio's credits.
CREDITS_TEXT = """[H1]Floppet

[H2]A game by
Tilde & Tack Studio

[H3]Founding engineers
Mira Okonkwo-Lind
Jasper Vell
Ines Draycott

[H3]Physics and figure
Mira Okonkwo-Lind

[H3]Network and levels
Jasper Vell

[H3]Menus, sound and look
Ines Draycott

[H3]Made with
Bullet, SDL, ENet, FAudio, FreeType

[H2]Thank you for playing!
"""

GRID = 10         # cells per em
EM = 1.6          # metres per em at letter size 1
DEPTH = 0.3       # thickness of a letter, metres
SAMPLES = 4       # samples per cell along each axis
COVERAGE = 0.3    # share of a cell's samples inside the outline that fills it

BLOCK_SPACING = 20
SHOW_AHEAD = 100
SPAWN_ABOVE = 20
# The figures arrive at nearly 40 m/s: the floor and the door are thick enough that no step of the
# fall jumps through them.
FLOOR_THICKNESS = 2


# ---- A small TrueType reader: advance widths and outlines of simple and composite glyphs ------

class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        n = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(n):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.metrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._cmap()

    def _cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        for i in range(count):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if struct.unpack(">H", self.data[sub:sub + 2])[0] == 4 and (pid, eid) in ((3, 1), (0, 3), (0, 4)):
                return self._format4(sub)
        raise SystemExit("the UI font has no Unicode character map")

    def _format4(self, sub):
        segs = struct.unpack(">H", self.data[sub + 6:sub + 8])[0] // 2
        arr = lambda k: struct.unpack(">%dH" % segs, self.data[sub + 14 + k * 2 * segs + (2 if k else 0):
                                                                 sub + 14 + (k + 1) * 2 * segs + (2 if k else 0)])
        ends, starts, deltas, offsets = arr(0), arr(1), arr(2), arr(3)
        ro_base = sub + 14 + 3 * 2 * segs + 2
        out = {}
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if offsets[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    at = ro_base + 2 * s + offsets[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", self.data[at:at + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                if g:
                    out[c] = g
        return out

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        i = min(glyph, self.metrics - 1)
        return struct.unpack(">H", self.data[hmtx + 4 * i:hmtx + 4 * i + 2])[0]

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, glyph, dx=0, dy=0):
        """The glyph's closed outlines as lists of points, quadratic curves flattened."""
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        n = struct.unpack(">h", self.data[at:at + 2])[0]
        if n < 0:
            return self._composite(at + 10, dx, dy)
        ends = struct.unpack(">%dH" % n, self.data[at + 10:at + 10 + 2 * n])
        count = ends[-1] + 1 if n else 0
        p = at + 10 + 2 * n
        p += 2 + struct.unpack(">H", self.data[p:p + 2])[0]
        flags = []
        while len(flags) < count:
            f = self.data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags.extend([f] * self.data[p])
                p += 1
        coords = []
        for short, same in ((2, 16), (4, 32)):
            v, vals = 0, []
            for f in flags[:count]:
                if f & short:
                    d = self.data[p]
                    p += 1
                    v += d if f & same else -d
                elif not f & same:
                    v += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                vals.append(v)
            coords.append(vals)
        out, start = [], 0
        for end in ends:
            pts = [(coords[0][i] + dx, coords[1][i] + dy, flags[i] & 1) for i in range(start, end + 1)]
            start = end + 1
            out.append(flatten(pts))
        return out

    def _composite(self, p, dx, dy):
        out = []
        while True:
            flags, glyph = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                a, b = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                a, b = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            # Scales are skipped: the Latin accents this text uses are placed, not scaled.
            p += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
            out += self.contours(glyph, dx + (a if flags & 2 else 0), dy + (b if flags & 2 else 0))
            if not flags & 0x20:
                return out


def flatten(pts):
    """A TrueType contour (on- and off-curve points) as a polygon, each curve in 8 segments."""
    if not pts:
        return []
    # Start at an on-curve point (or the midpoint of the first two off-curve ones).
    if not pts[0][2]:
        if pts[-1][2]:
            pts = [pts[-1]] + pts[:-1]
        else:
            mid = ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2, 1)
            pts = [mid] + pts
    poly, cur, ctrl = [], pts[0], None
    poly.append((cur[0], cur[1]))
    for q in pts[1:] + [pts[0]]:
        if q[2]:
            if ctrl is None:
                poly.append((q[0], q[1]))
            else:
                poly += curve(cur, ctrl, q)
                ctrl = None
            cur = q
        else:
            if ctrl is not None:
                mid = ((ctrl[0] + q[0]) / 2, (ctrl[1] + q[1]) / 2, 1)
                poly += curve(cur, ctrl, mid)
                cur = mid
            ctrl = q
    return poly


def curve(a, c, b, steps=8):
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        out.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
                    (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1]))
    return out


def winding(polys, x, y):
    w = 0
    for poly in polys:
        for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
            if y0 <= y < y1 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) > 0:
                w += 1
            elif y1 <= y < y0 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) < 0:
                w -= 1
    return w


def cells(font, glyph):
    """The filled cells (column, row) of a glyph on the grid, rows from the baseline up."""
    polys = [p for p in font.contours(glyph) if len(p) > 2]
    if not polys:
        return set()
    cell = font.units / GRID
    xs = [x for p in polys for x, _ in p]
    ys = [y for p in polys for _, y in p]
    filled = set()
    for col in range(int(min(xs) // cell), int(max(xs) // cell) + 1):
        for row in range(int(min(ys) // cell), int(max(ys) // cell) + 1):
            inside = 0
            for i in range(SAMPLES):
                for j in range(SAMPLES):
                    if winding(polys, (col + (i + 0.5) / SAMPLES) * cell, (row + (j + 0.5) / SAMPLES) * cell):
                        inside += 1
            if inside >= COVERAGE * SAMPLES * SAMPLES:
                filled.add((col, row))
    return filled


def rectangles(filled):
    """The filled cells as boxes (col, row, width, height): runs along a row, merged with the
    identical runs of the rows above."""
    runs = {}
    for row in sorted({r for _, r in filled}):
        cols = sorted(c for c, r in filled if r == row)
        start = prev = None
        for c in cols + [None]:
            if c is not None and prev is not None and c == prev + 1:
                prev = c
                continue
            if start is not None:
                runs.setdefault(row, []).append((start, prev - start + 1))
            start = prev = c
    boxes, used = [], set()
    for row in sorted(runs):
        for run in runs[row]:
            if (row, run) in used:
                continue
            h = 1
            while run in runs.get(row + h, []):
                used.add((row + h, run))
                h += 1
            boxes.append((run[0], row, run[1], h))
    return boxes


def round6(v):
    return round(v, 6)


def letter(font, ch):
    glyph = font.cmap.get(ord(ch))
    if glyph is None:
        raise SystemExit("the UI font has no glyph for %r" % ch)
    size = EM / GRID
    children = []
    for i, (col, row, w, h) in enumerate(rectangles(cells(font, glyph))):
        # Mirrored in x: the slab's half turn about the vertical puts it the right way round.
        centre = (-round6((col + w / 2) * size), round6((row + h / 2) * size), 0)
        children.append({"name": "Box%d" % i, "position": list(centre), "components": [
            {"type": "engine::BoxCollider", "fields": {"size": [round6(w * size), round6(h * size), DEPTH]}}],
            "children": [{"name": "Look", "scale": [round6(w * size), round6(h * size), DEPTH], "components": [
                {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
                {"type": "engine::MeshRenderer", "fields": {"color": [0.93, 0.91, 0.86, 1]}}]}]})
    return {"name": "Letter_%04X" % ord(ch), "active": False, "components": [
        {"type": "engine::RigidBody", "fields": {"mass": 0.5, "isKinematic": True}},
        {"type": "FloppetAPI::CreditsLetter", "fields": {
            "character": ch, "width": round6(font.advance(glyph) / font.units * EM)}}],
        "children": children}


def characters(text):
    seen = []
    for line in text.split("\n"):
        i = 0
        while i < len(line):
            if line[i] == "[" and i + 3 < len(line) and line[i + 1] == "H" and line[i + 3] == "]":
                i += 4
                continue
            if not line[i].isspace() and line[i] not in seen:
                seen.append(line[i])
            i += 1
    # 'e' too: the stand-in for an accented e the text might gain.
    if "e" not in seen:
        seen.append("e")
    return sorted(seen)


def ui_font_file():
    out = subprocess.run(["fc-match", "-f", "%{file}", "Noto Sans UI:lang=en"], capture_output=True, text=True, check=True)
    return out.stdout.strip()


def slab_count(text):
    blocks, open_ = 0, False
    for line in text.split("\n"):
        if line.strip():
            if not open_:
                blocks += 1
            open_ = True
        else:
            open_ = False
    return blocks


def leaf(name, cid, side, floor_y, ground, y=0):
    # Kinematic until the first contact; then they swing down on their hinges at the outer edges.
    # A hair narrower than their half of the opening, so that they never rub on the floor.
    return {"name": name, "position": [side * 2.5, y, 0], "components": [
        {"type": "engine::BoxCollider", "fields": {"size": [4.96, FLOOR_THICKNESS, 9.96]}},
        {"type": "engine::RigidBody", "id": cid, "fields": {"mass": 20, "isKinematic": True}},
        # Hinged at the top of the outer edge: swinging down, the whole leaf turns away from the floor.
        {"type": "engine::HingeJoint", "fields": {"anchor": [side * 2.5, FLOOR_THICKNESS / 2, 0], "axis": [0, 0, 1]}},
        {"type": "FloppetAPI::CreditsGroundLeaf", "fields": {"ground": {"component": ground}}},
        {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 3 if side < 0 else 4}},
        {"type": "Multiplayer::NetBody", "fields": {
            "syncPosition": "World", "syncRotation": "World", "m_respawnEvent": [],
            # The floor lies far below the usual despawn height of falling bodies.
            "despawnHeight": floor_y - 1000}}],
        "children": [{"name": "Look", "scale": [5, FLOOR_THICKNESS, 10], "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": [0.55, 0.35, 0.2, 1]}}]}]}


def floor_part(name, pos, size):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"size": list(size)}}],
        "children": [{"name": "Look", "scale": list(size), "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": [0.45, 0.47, 0.5, 1]}}]}]}


def credits_scene(font):
    slabs = slab_count(CREDITS_TEXT)
    # Where the experience puts the floor: one spacing below the last slab, then showAhead.
    floor_y = -slabs * BLOCK_SPACING - SHOW_AHEAD
    LEFT, RIGHT, GROUND, TEXT, DOOR, BLOCK, SOUND = 11, 12, 13, 14, 15, 16, 17
    letters = [letter(font, ch) for ch in characters(CREDITS_TEXT)]
    # The floor is moved to the experience's floor height at build time; its parts are placed
    # around its origin. A square ring of floor around a 10 m trap door.
    door = {"name": "StartupDoor", "id": DOOR, "position": [0, floor_y, 0], "components": [], "children": [
        floor_part("FloorNorth", (0, 0, 12.5), (40, FLOOR_THICKNESS, 15)),
        floor_part("FloorSouth", (0, 0, -12.5), (40, FLOOR_THICKNESS, 15)),
        floor_part("FloorWest", (-12.5, 0, 0), (15, FLOOR_THICKNESS, 10)),
        floor_part("FloorEast", (12.5, 0, 0), (15, FLOOR_THICKNESS, 10)),
        {"name": "Ground", "components": [
            {"type": "FloppetAPI::CreditsGround", "id": GROUND, "fields": {
                "left": {"component": LEFT}, "right": {"component": RIGHT}, "doorReleaseSample": {"component": SOUND}}}],
            "children": [leaf("LeafLeft", LEFT, -1, floor_y, GROUND), leaf("LeafRight", RIGHT, 1, floor_y, GROUND),
                         {"name": "DoorRelease", "components": [
                             {"type": "Sound2", "id": SOUND, "fields": {"group": "Menu", "sample": "door"}}]}]}]}
    doc = {"objects": [{
        "name": "Credits", "components": [
            {"type": "BuiltinLevel", "fields": {"spawnPoint": {"object": 1}, "noClouds": True}},
            {"type": "Multiplayer::NetScene", "fields": {"netId": 1}}],
        "children": [
            sun(),
            {"name": "SceneManager", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 1}}, {"type": "Multiplayer::NetSceneManager"}]},
            {"name": "Checkpoint0", "id": 1, "position": [0, SPAWN_ABOVE, 0], "components": [
                {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [2, 2, 2]}},
                {"type": "Checkpoint", "fields": {"number": 0}}]},
            {"name": "Experience", "components": [
                {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": 2}},
                {"type": "FloppetAPI::CreditsExperience", "fields": {
                    "startupDoor": {"object": DOOR}, "ground": {"component": GROUND}, "ctext": {"component": TEXT},
                    "blockSpacing": BLOCK_SPACING, "showAhead": SHOW_AHEAD, "spawnAbove": SPAWN_ABOVE,
                    "ActiveContent": "credits/Credits.txt"}}]},
            {"name": "Letters", "components": [
                {"type": "FloppetAPI::CreditsText", "id": TEXT, "fields": {"blockPrefab": {"component": BLOCK}}}],
                "children": letters + [
                    {"name": "BlockTemplate", "active": False, "components": [
                        {"type": "FloppetAPI::CreditsBlock", "id": BLOCK, "fields": {"space": 1, "lineHeight": 3}}]}]},
            door,
        ]}]}
    return with_net_hash(doc)


def main():
    os.makedirs(os.path.join(HERE, "credits"), exist_ok=True)
    with open(os.path.join(HERE, "credits", "Credits.txt"), "w", encoding="utf-8") as f:
        f.write(CREDITS_TEXT)
    font = Font(ui_font_file())
    write_json(os.path.join(HERE, "scenes", "Credits.json"), credits_scene(font))


if __name__ == "__main__":
    main()
