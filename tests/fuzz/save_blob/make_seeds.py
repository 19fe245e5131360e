#!/usr/bin/env python3
# Writes the seed blobs of the save-blob fuzz target (run from this folder).
import struct

def text(s, length=None):
    b = s.encode()
    n = len(b) if length is None else length
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out) + b

def blob(pairs, count=None, version=101, pad=True):
    b = struct.pack('<ii', version, len(pairs) if count is None else count)
    for k, v in pairs:
        b += text(k) + text(v)
    return b + bytes(max(0, 1024 - len(b))) if pad else b

seeds = {
    'settings.bin': blob([('audioMaster', '15'), ('mouseSensitivity', '0.3'), ('progressLevel', '3'),
                          ('WorkshopRoot', 'Pi \u03c0'), ('long', 'x' * 300)]),
    'empty.bin': blob([]),
    'duplicate.bin': blob([('k', 'first'), ('k', 'second')]),
    'truncated.bin': blob([('a', '1'), ('b', '2')], count=3, pad=False),
    'wrong-version.bin': blob([('a', '1')], version=100),
    'zero-pairs.bin': blob([], count=101)[:300] + bytes([4]) + bytes(723),
}
for name, data in seeds.items():
    with open('seeds/' + name, 'wb') as f:
        f.write(data)
