#!/usr/bin/env python3
"""Runs the self-checking programs through tolva-sim, as a user would.

    run_programs.py TOLVA_SIM [PROGRAM ...]

Each program under tests/sim/programs (or each one named) runs as
`tolva-sim --cpu=CHIP --board=BOARD --trace=- --cycles=N NAME.a48` in its
folder: the chip of its `cpu` statement, the board NAME.board beside it or
the shared one that a `; board: NAME` comment names. It passes when the
run stops at a jump to itself (exit status 0) and the last three values the
accumulator took in the trace are AAh, 55h and 01h.
"""

import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
PROGRAMS = HERE / "programs"
BOARDS = HERE / "boards"
CYCLE_LIMIT = 1_000_000

CPU_STATEMENT = re.compile(r"^[ \t]+cpu[ \t]+([0-9A-Za-z]+)", re.IGNORECASE | re.MULTILINE)
BOARD_COMMENT = re.compile(r"^;[ \t]*board:[ \t]*([-_0-9A-Za-z]+)", re.MULTILINE)
ACCUMULATOR = re.compile(r" A=([0-9A-F]{2}) ")


def command_for(simulator, program):
    source = program.read_text()
    cpu = CPU_STATEMENT.search(source)
    command = [simulator, f"--cpu={cpu.group(1) if cpu else '8048'}", "--trace=-", f"--cycles={CYCLE_LIMIT}"]
    beside = program.with_suffix(".board")
    named = BOARD_COMMENT.search(source)
    if beside.exists():
        command.append(f"--board={beside.name}")
    elif named:
        command.append(f"--board={BOARDS / (named.group(1) + '.board')}")
    return command + [program.name]


def accumulator_values(trace):
    """The values the accumulator took, one entry per change."""
    values = []
    for line in trace.splitlines():
        found = ACCUMULATOR.search(line)
        if found and (not values or values[-1] != found.group(1)):
            values.append(found.group(1))
    return values


def failure_of(simulator, program):
    """None for a pass, else what went wrong."""
    run = subprocess.run(command_for(simulator, program), cwd=program.parent, capture_output=True, text=True)
    if run.returncode != 0:
        return f"exit status {run.returncode}: {run.stderr.strip()}"
    ending = accumulator_values(run.stdout)[-3:]
    if ending == ["AA", "55", "01"]:
        return None
    if ending == ["AA", "55", "00"]:
        return "a check failed (AAh, 55h, 00h)"
    return "stopped without the AAh, 55h, 01h ending: " + " ".join(ending)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    simulator = str(pathlib.Path(sys.argv[1]).resolve())
    names = sys.argv[2:]
    programs = [PROGRAMS / (name + ".a48") for name in names] if names else sorted(PROGRAMS.glob("*.a48"))
    failed = 0
    for program in programs:
        failure = failure_of(simulator, program)
        print(f"{program.stem}: {'pass' if failure is None else 'FAIL: ' + failure}")
        failed += failure is not None
    print(f"{len(programs) - failed} passed, {failed} failed")
    sys.exit(1 if failed or not programs else 0)


if __name__ == "__main__":
    main()
