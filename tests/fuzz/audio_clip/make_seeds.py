#!/usr/bin/env python3
"""Seeds for audio_clip: whole WAV files (8/16/24-bit PCM, mono and stereo, float) and inputs for
the target's own header path (first byte odd, then channels, bits and rate bytes, then samples)."""
import math
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
os.makedirs(here, exist_ok=True)


def wav(channels, rate, bits, frames, fmt=1):
    data = bytearray()
    for i in range(frames):
        v = math.sin(2 * math.pi * 440 * i / rate) * 0.5
        for c in range(channels):
            if fmt == 3:
                data += struct.pack("<f", v)
            elif bits == 8:
                data += struct.pack("<B", int(128 + v * 127))
            elif bits == 16:
                data += struct.pack("<h", int(v * 32767))
            else:
                data += int(v * 8388607).to_bytes(3, "little", signed=True)
    block = channels * bits // 8
    head = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    head += b"fmt " + struct.pack("<IHHIIHH", 16, fmt, channels, rate, rate * block, block, bits)
    return head + b"data" + struct.pack("<I", len(data)) + bytes(data)


seeds = {
    "mono16.wav": wav(1, 22050, 16, 64),
    "stereo8.wav": wav(2, 8000, 8, 32),
    "mono24.wav": wav(1, 48000, 24, 32),
    "float32.wav": wav(2, 44100, 32, 16, fmt=3),
    "header_path.bin": bytes([1, 1, 1, 14]) + bytes((i * 37) & 0xFF for i in range(128)),
}
for name, b in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(b)
