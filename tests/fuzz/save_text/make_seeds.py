#!/usr/bin/env python3
"""Writes the seed files of the save text-dump fuzz target."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
seeds = {
    "dump.txt": "[Game]\n[audioMaster, 15]\n[mouseSensitivity, 0.3]\n[WorkshopRoot, Pi \u03c0, with a comma]\n[BinGame]\n",
    "bin_game.txt": "[Game]\n[a, 1]\n[BinGame]\n[blob, 00FFa0]\n",
    "settings_section.txt": "ignored before any section\n[Settings]\n[ignored, too]\n[Game]\n[kept, yes]\r\n",
    "bad_hex.txt": "[BinGame]\n[blob, 0G]\n",
    "no_comma.txt": "[Game]\n[nocomma]\n",
    "short_line.txt": "[Game]\n\n[after, empty]\n",
    "empty_value.txt": "[Game]\n[k,]\n[j, ]\n[, keyless]\n",
}
os.makedirs(here, exist_ok=True)
for name, text in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(text.encode())
