#!/usr/bin/env python3
"""Seeds for fuzz_netstream_decoders: [full bits][large][small][range][flags][state | delta].
One seed per decoder (flags % 10), with and without a base state, over a few bit widths."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
os.makedirs(here, exist_ok=True)

body = bytes((i * 73 + 11) & 0xFF for i in range(96))
for pick in range(10):
    for with_base in (0, 1):
        flags = pick | (with_base << 4) | ((pick & 1) << 5)
        head = bytes([(pick * 3 + 7) % 32, 15 + pick, 5 + pick, pick % 6, flags])
        with open(os.path.join(here, "decoder%d_base%d.bin" % (pick, with_base)), "wb") as f:
            f.write(head + body)
with open(os.path.join(here, "full32_zeros.bin"), "wb") as f:
    f.write(bytes([31, 31, 7, 5, 0x10]) + bytes(64))
