#!/usr/bin/env python3
"""Measures the simulator on its benchmark program (bench/sim_bench.a48).

usage: sim_run.py TOLVA_SIM_BENCH [--quick]
Prints the machine cycles a second of host CPU (the best of three runs of
1,000,000,000 cycles; --quick: one run of 100,000,000), and from valgrind's
callgrind the host instructions of a run of N and of 10 N machine cycles
(N = 10,000,000): the instructions a machine cycle and how the cost grows.
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.join(HERE, "sim_bench.a48")
SHORT = 10_000_000


def speed(bench, cycles):
    output = subprocess.run([bench, PROGRAM, str(cycles)], capture_output=True, text=True, check=True).stdout
    return float(re.search(r"([\d.]+) million machine cycles a second", output).group(1))


def instructions(bench, cycles):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", bench, PROGRAM,
                             str(cycles)], capture_output=True, text=True)
    return int(re.search(r"Collected : (\d+)", result.stderr).group(1))


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    bench = os.path.abspath(sys.argv[1])
    quick = "--quick" in sys.argv
    runs = [speed(bench, 100_000_000 if quick else 1_000_000_000) for _ in range(1 if quick else 3)]
    print("speed: %.1f million machine cycles a second of host CPU" % max(runs))
    if shutil.which("valgrind") is None:
        print("valgrind is missing: no instruction counts")
        return
    short = instructions(bench, SHORT)
    long = instructions(bench, 10 * SHORT)
    print("callgrind: %d host instructions for %d cycles, %d for %d" % (short, SHORT, long, 10 * SHORT))
    print("  %.2f host instructions a machine cycle (the long run), %.2f a cycle added;"
          " 10x the cycles cost %.3fx" % (long / (10 * SHORT), (long - short) / (9 * SHORT), long / short))


if __name__ == "__main__":
    main()
