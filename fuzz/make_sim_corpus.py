#!/usr/bin/env python3
"""Writes the seed corpus of the simulator's fuzz target to fuzz/sim_corpus.

usage: make_sim_corpus.py TOLVA
Each seed is a chip byte, a board byte and an image (see fuzz/sim_fuzzer.cpp):
the benchmark program, assembled by TOLVA, on three chips and boards, and
random images (a fixed seed) on every chip.
"""

import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "sim_corpus")
CHIPS = 10


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(CORPUS, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        image_name = os.path.join(work, "bench.bin")
        subprocess.run([sys.argv[1], "-q", "-o" + image_name, os.path.join(HERE, "..", "bench", "sim_bench.a48")],
                       check=True)
        with open(image_name, "rb") as stream:
            bench = stream.read()
    seeds = [bytes([0, 0x0F]) + bench, bytes([4, 0x1E]) + bench, bytes([7, 0x3F]) + bench]
    generator = random.Random(1)
    for chip in range(CHIPS):
        seeds.append(bytes([chip, generator.randrange(64)]) + bytes(generator.randrange(256) for _ in range(200)))
    for index, seed in enumerate(seeds):
        with open(os.path.join(CORPUS, "seed-%02d" % index), "wb") as stream:
            stream.write(seed)


if __name__ == "__main__":
    main()
