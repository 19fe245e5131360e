#!/usr/bin/env python3
"""Synthesises the game's built-in sounds into 16-bit mono WAV files beside this script.

Run it again after changing a sound; the WAV files are what the game loads.
"""
import math
import os
import struct
import wave

RATE = 48000
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def chime(seconds=1.2):
    """A soft bell: a few inharmonic partials with exponential decay."""
    partials = [(660.0, 1.0), (1320.0 * 1.01, 0.45), (1980.0 * 0.99, 0.25), (2640.0, 0.12)]
    out = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        attack = min(1.0, t / 0.005)
        v = sum(a * math.sin(2 * math.pi * f * t) * math.exp(-t * (2.5 + k)) for k, (f, a) in enumerate(partials))
        out.append(0.4 * attack * v)
    return out


if __name__ == "__main__":
    write("Chime.wav", chime())
