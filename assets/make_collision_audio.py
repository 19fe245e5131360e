#!/usr/bin/env python3
"""Writes templates/CollisionAudio.json: the collision sounds the game gives a level that brings
no table of its own (see collision_audio_json.py).

Run from anywhere: python3 assets/make_collision_audio.py. CI runs it and fails on a difference."""
import os

from asset_json import write_json
from collision_audio_json import collision_audio

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    write_json(os.path.join(HERE, "templates/CollisionAudio.json"), {"objects": [collision_audio(1, 2)]})


if __name__ == "__main__":
    main()
