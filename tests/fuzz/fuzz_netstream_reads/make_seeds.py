#!/usr/bin/env python3
"""Seeds for fuzz_netstream_reads: [script length][script][payload]. Each seed walks the read
operations (codes 0..21, widths 0..32) over payloads of a few sizes, so every read, sub-stream and
seek is reached from the start."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
os.makedirs(here, exist_ok=True)


def seed(script, payload):
    return bytes([len(script) - 1]) + bytes(script) + bytes(payload)


every_op = [b for code in range(22) for b in (code, (code * 5) % 33)]
seeds = {
    "every_op_64.bin": seed(every_op[:64], range(64)),
    "every_op_tail.bin": seed(every_op[64:] + every_op[:20], [0xFF] * 32 + [0] * 32),
    "sub_streams.bin": seed([11, 8, 12, 16, 1, 32, 11, 4, 0, 0, 3, 0, 9, 0], [0x80, 0x40] * 40),
    "empty_payload.bin": seed([1, 32, 3, 0, 0, 0], []),
    "one_byte.bin": seed([0, 0, 1, 7, 3, 0], [0xA5]),
    "offset.bin": seed([0xE1, 16, 2, 31, 10, 3], range(200, 256)),
}
for name, b in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(b)
