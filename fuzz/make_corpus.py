#!/usr/bin/env python3
"""Builds the seed corpus from the end-to-end cases and the examples: each
source becomes one input with a few option combinations in front of it."""

import glob
import hashlib
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(HERE, "corpus")

sources = glob.glob(os.path.join(ROOT, "tests", "cases", "**", "in", "*.a48"), recursive=True)
sources += glob.glob(os.path.join(ROOT, "examples", "*.a48"))
sources += glob.glob(os.path.join(ROOT, "tests", "external", "*.a48"))
os.makedirs(OUT, exist_ok=True)
for path in sorted(sources):
    with open(path, "rb") as stream:
        text = stream.read()
    # The header bytes: switches, kinds, and with bit 7 of the kinds one more
    # byte. The last two: the GNU form, a dependency file, the pass-2 listing
    # and an error limit of 3; -g, Intel hex, a dependency file and the
    # listing on standard output.
    for header in ((0x00, 0x00), (0xFC, 0x02), (0x41, 0x01), (0x00, 0xD0, 0x09), (0x40, 0xC2, 0x02)):
        data = bytes(header) + text
        name = hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(OUT, name), "wb") as stream:
            stream.write(data)
print(len(os.listdir(OUT)), "inputs in", OUT)
