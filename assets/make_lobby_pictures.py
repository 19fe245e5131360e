#!/usr/bin/env python3
"""Writes the lobby pictures the lobby screens show: textures/LobbyImages/<lobby>.png for the three
built-in lobbies.

These are pictures drawn here (a sky, a landscape with a platform and a row of marks counting the
lobby's number), made from the lobby's number alone, so a run writes the same bytes every time.
The level pictures are drawn from the levels themselves by render_level_pictures.py.

Run from anywhere: python3 assets/make_lobby_pictures.py. CI runs it and fails on a difference."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 256, 144

LOBBIES = ["WorkshopLobby", "Lobby", "Xmas"]

# Sky top, sky bottom, ground colour per picture.
LOBBY_COLOURS = [
    ((80, 80, 90), (170, 170, 180), (120, 120, 130)),
    ((90, 150, 220), (210, 230, 245), (100, 160, 90)),
    ((40, 60, 110), (200, 210, 235), (235, 240, 250)),
]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def picture(number, colours, lobby):
    top, bottom, ground = colours
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            # Hills: a sum of two waves whose phase and height depend on the number.
            hill = HEIGHT * (0.68 - 0.08 * math.sin(x * (0.025 + 0.004 * number) + number)
                             - 0.04 * math.sin(x * 0.07 + 2 * number))
            if lobby:
                # A flat platform in the middle of the picture.
                hill = HEIGHT * 0.62 if 48 <= x < WIDTH - 48 else HEIGHT * 0.8
            if y >= hill:
                shade = min(1.0, (y - hill) / (HEIGHT * 0.5))
                colour = mix(ground, (0, 0, 0), 0.45 * shade)
            else:
                colour = mix(top, bottom, y / hill)
            row += bytes(colour)
        rows.append(row)
    # Marks along the bottom: one per level number (plus one), so pictures tell apart at a glance.
    for i in range(number + 1):
        x0, y0 = 10 + i * 14, HEIGHT - 18
        for y in range(y0, y0 + 8):
            for x in range(x0, x0 + 8):
                rows[y][3 * x:3 * x + 3] = bytes((250, 250, 250))
    return rows


def png(rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write(folder, name, data):
    path = os.path.join(HERE, "textures", folder, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    for i, name in enumerate(LOBBIES):
        write("LobbyImages", name, png(picture(i, LOBBY_COLOURS[i], True)))


if __name__ == "__main__":
    main()
