#!/usr/bin/env python3
"""Runs the benchmark workloads and prints a table.

usage: run.py TOLVA [--quick] [--count-all]
For every workload and size: the median CPU time (user + system) of several
runs, lines per second and peak memory; and, from valgrind's callgrind, the
machine instructions per source line, which do not depend on the machine's load.
Instructions are counted on the first size of each workload and on random
100,000 lines; --count-all counts every size (slow: valgrind runs 500,000-line
sources), which shows whether the cost per line stays flat as the input grows.
--quick runs the first size of each workload once.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.join(os.getcwd(), "build", "bench")

# (workload, sizes, extra options); callgrind runs on the first size only,
# and on the sizes listed in COUNTED.
WORKLOADS = [
    ("tiny", [10], []),
    ("mixed", [20000, 70000], []),
    ("sorted", [20000, 100000, 500000], []),
    ("random", [20000, 100000, 500000], []),
    ("macro", [20000, 100000, 500000], []),
    ("cond", [20000, 100000, 500000], []),
    ("include", [20000, 100000, 500000], []),
    # The one workload whose first pass runs more than once (three times).
    ("forward", [20000], []),
    ("listing-bin", [20000], ["-l", "-c", "-m", "-t", "-u", "-g"]),
    ("listing-s19", [20000], ["-l", "-c", "-m", "-t", "-u", "-g", "-s"]),
    ("listing-hex", [20000], ["-l", "-c", "-m", "-t", "-u", "-g", "-s2"]),
]
COUNTED = {("random", 100000)}
RUNS = 5


def generate(workload, lines):
    base = "mixed" if workload.startswith("listing") else workload
    folder = os.path.join(WORK, "%s-%d" % (workload, lines))
    shutil.rmtree(folder, ignore_errors=True)
    name = subprocess.check_output([sys.executable, os.path.join(HERE, "generate.py"), base, str(lines), folder],
                                   text=True).strip()
    return folder, os.path.basename(name)


def source_lines(folder, main):
    """Lines read in one pass: the main file plus every inclusion of a part."""
    parts = {}
    for entry in os.listdir(folder):
        if entry.endswith(".inc"):
            with open(os.path.join(folder, entry)) as stream:
                parts[entry] = sum(1 for _ in stream)
    total = 0
    with open(os.path.join(folder, main)) as stream:
        for line in stream:
            total += 1
            found = re.search(r'include\s+"([^"]+)"', line)
            if found:
                total += parts.get(found.group(1), 0)
    return total


def run_once(tolva, folder, main, options):
    command = [tolva, "-q"] + options + [main]
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("tolva failed on %s:\n%s" % (main, output.decode(errors="replace")))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def instructions(tolva, folder, main, options):
    if shutil.which("valgrind") is None:
        return None
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", tolva, "-q"]
                            + options + [main], cwd=folder, capture_output=True, text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    return int(found.group(1)) if found else None


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    tolva = os.path.abspath(sys.argv[1])
    quick = "--quick" in sys.argv
    count_all = "--count-all" in sys.argv
    print("%-12s %8s %10s %12s %9s %10s" % ("workload", "lines", "CPU s", "lines/s", "peak MB", "instr/line"))
    for workload, sizes, options in WORKLOADS:
        for index, lines in enumerate(sizes[:1] if quick else sizes):
            folder, main_name = generate(workload, lines)
            counted = source_lines(folder, main_name)
            times, peak = [], 0.0
            for _ in range(1 if quick else RUNS):
                seconds, memory = run_once(tolva, folder, main_name, options)
                times.append(seconds)
                peak = max(peak, memory)
            median = statistics.median(times)
            per_line = ""
            if index == 0 or count_all or (workload, lines) in COUNTED:
                total = instructions(tolva, folder, main_name, options)
                if total is not None:
                    per_line = "%d" % (total / counted) if workload != "tiny" else "%d total" % total
            rate = counted / median if median > 0 else float("inf")
            print("%-12s %8d %10.3f %12.0f %9.1f %10s" % (workload, counted, median, rate, peak, per_line),
                  flush=True)
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
