#!/usr/bin/env python3
"""Draws the level browser's pictures from the levels themselves: textures/LevelImages/<name>.png
for every campaign level the game root lists (by its campaign name, as the browser titles it).

Each picture is the level's start view: the game opens the level in a window on a virtual X
server, lets the figure land and the level settle for SETTLE_STEPS physics steps, saves that
frame and quits; the frame is scaled down to WIDTH x HEIGHT here. The renderer's output is not
byte for byte the same from machine to machine, so the pictures are checked in as made:
tools/check-assets.sh runs this script with --check, which looks only at what is repeatable -
every listed level has a picture of the right size, and no picture is left of a level that is not
listed.

Rebuild them after changing a level (needs a built game and xvfb-run):
    python3 assets/render_level_pictures.py [--game build/apps/floppet/floppet] [LEVEL ...]
LEVEL: campaign names to redraw (default: every listed level)."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "textures", "LevelImages")
WIDTH, HEIGHT = 256, 144
SETTLE_STEPS = 250
SCREEN = "1280x720x24"

# The campaign's names by level number: the browser's titles ("LEVEL/<name>") and picture names.
# A level's scene is the game root's entry of the same number ("Train" plays "Push").
CAMPAIGN_NAMES = ["Intro", "Train", "Carry", "Climb", "Break", "Siege", "Water", "Power", "Aztec", "Halloween"]


def listed_levels():
    """(campaign name, scene) of every campaign level the game root lists with a shipped scene."""
    with open(os.path.join(HERE, "templates", "GameRoot.json")) as f:
        root = json.load(f)["objects"][0]
    scenes = next(c["fields"]["levels"] for c in root["components"] if c["type"] == "Game")
    out = []
    for number, name in enumerate(CAMPAIGN_NAMES):
        scene = scenes[number] if number < len(scenes) else ""
        if scene and os.path.exists(os.path.join(HERE, "scenes", scene + ".json")):
            out.append((name, scene))
    return out


# ---- PNG, as far as the game's screenshots and these pictures need it -------------------------

def read_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG (depth %d, colour type %d, interlace %d)" % (depth, colour, interlace))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(b for i, b in enumerate(line) if channels == 3 or i % 4 != 3))
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_size(path):
    with open(path, "rb") as f:
        data = f.read(33)
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def scaled(width, height, rows):
    """The middle of the frame cut to the pictures' 16:9 and averaged down to WIDTH x HEIGHT."""
    crop_w = min(width, height * WIDTH // HEIGHT)
    crop_h = crop_w * HEIGHT // WIDTH
    x0, y0 = (width - crop_w) // 2, (height - crop_h) // 2
    out = []
    for y in range(HEIGHT):
        top, bottom = y0 + y * crop_h // HEIGHT, y0 + max((y + 1) * crop_h // HEIGHT, y * crop_h // HEIGHT + 1)
        row = bytearray()
        for x in range(WIDTH):
            left, right = x0 + x * crop_w // WIDTH, x0 + max((x + 1) * crop_w // WIDTH, x * crop_w // WIDTH + 1)
            total, count = [0, 0, 0], 0
            for sy in range(top, bottom):
                line = rows[sy]
                for sx in range(left, right):
                    for c in range(3):
                        total[c] += line[3 * sx + c]
                    count += 1
            row += bytes((t + count // 2) // count for t in total)
        out.append(row)
    return out


# ---- drawing ---------------------------------------------------------------------------------

def render(game, name, scene):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "picture.keys")
        with open(script, "w") as f:
            # The level's own step clock: the same settled moment however slowly the frames come.
            f.write("0 level %s\n%d quit\n" % (scene, SETTLE_STEPS))
        shot = os.path.join(tmp, "frame.png")
        env = dict(os.environ, FLOPPET_DATA_DIR=os.path.join(tmp, "data"))
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 " + SCREEN, game, "--scene", scene, "--frames",
               str(SETTLE_STEPS + 600), "--script", script, "--screenshot", shot]
        run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.exists(shot):
            sys.exit("render_level_pictures: %s (%s) gave no picture (status %d):\n%s"
                     % (name, scene, run.returncode, run.stdout[-4000:]))
        with open(shot, "rb") as f:
            width, height, rows = read_png(f.read())
    os.makedirs(PICTURES, exist_ok=True)
    write_png(os.path.join(PICTURES, name + ".png"), WIDTH, HEIGHT, scaled(width, height, rows))
    print("render_level_pictures: %s from %s" % (name, scene))


def check():
    """What is repeatable: a picture of the right size for every listed level, none for others."""
    problems = []
    listed = {name for name, _ in listed_levels()}
    for name in sorted(listed):
        path = os.path.join(PICTURES, name + ".png")
        size = png_size(path) if os.path.exists(path) else None
        if size != (WIDTH, HEIGHT):
            problems.append("%s: %s" % (name, "missing" if size is None and not os.path.exists(path)
                                        else "%s, not %dx%d" % (size, WIDTH, HEIGHT)))
    for f in sorted(os.listdir(PICTURES)) if os.path.isdir(PICTURES) else []:
        if f.endswith(".png") and f[:-4] not in listed:
            problems.append("%s: the picture of a level the browser does not list" % f)
    if problems:
        sys.exit("check-assets: level pictures out of date (rebuild: python3 assets/render_level_pictures.py):\n  "
                 + "\n  ".join(problems))


def main(argv):
    if argv[:1] == ["--check"]:
        check()
        return
    game = os.path.join(HERE, "..", "build", "apps", "floppet", "floppet")
    if argv[:1] == ["--game"]:
        game, argv = argv[1], argv[2:]
    if not os.path.exists(game):
        sys.exit("render_level_pictures: no game at %s (build it, or name it with --game)" % game)
    if not shutil.which("xvfb-run"):
        sys.exit("render_level_pictures: needs xvfb-run (the virtual X server)")
    levels = listed_levels()
    wanted = set(argv) or {name for name, _ in levels}
    unknown = wanted - {name for name, _ in levels}
    if unknown:
        sys.exit("render_level_pictures: not a listed level: " + ", ".join(sorted(unknown)))
    for name, scene in levels:
        if name in wanted:
            render(os.path.abspath(game), name, scene)
    # Pictures of levels no longer listed would only mislead.
    for f in os.listdir(PICTURES):
        if f.endswith(".png") and f[:-4] not in {name for name, _ in levels}:
            os.remove(os.path.join(PICTURES, f))
    check()


if __name__ == "__main__":
    main(sys.argv[1:])
