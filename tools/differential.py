#!/usr/bin/env python3
"""Differential run of two tolva binaries.

Assembles the fuzz corpus, the examples, the encoding fixtures and the
end-to-end cases with OLD and NEW under the same option sets, each in its own
fresh copy of the input's folder, and reports every difference in exit status, standard output,
standard error and the files left in the folder. Exit status: 0 when nothing
differs, 1 when something does, 2 for a usage error.
"""

import argparse
import concurrent.futures
import dataclasses
import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OPTION_SETS = [["-l", "-c", "-m", "-t", "-u", "-g"], ["-s", "-l"], ["-s2", "-x"], ["-i", "-z"], ["-p"]]
SOURCE_EXTENSIONS = (".a48", ".asm", ".s")
# The command line and file names that fuzz/assemble_fuzzer.cpp gives an input.
FUZZ_SWITCHES = ["-i", "-z", "-c", "-m", "-t", "-u", "-g", "-p"]
FUZZ_FORMATS = [[], ["-s1"], ["-s2"], []]
FUZZ_INCLUDE_NAMES = ["inc.a48", "inc.bin", "inc.s19", "inc.hex"]


@dataclasses.dataclass
class Input:
    name: str
    files: dict  # relative name -> contents of the work folder
    runs: list  # (label, arguments, extra environment)


def read(path):
    with open(path, "rb") as stream:
        return stream.read()


def files_below(folder):
    files = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            files[os.path.relpath(path, folder)] = read(path)
    return files


def option_set_runs(sources):
    command_lines = [options + [source] for source in sources for options in OPTION_SETS]
    return [(" ".join(arguments), arguments, {}) for arguments in command_lines]


def fuzz_input(path):
    data = read(path)
    switches, kinds = data[0], data[1]
    # Bit 7 of the kinds: a byte of further options follows.
    more = data[2] if kinds & 0x80 else 0
    source, _, included = data[3 if kinds & 0x80 else 2:].partition(b"\0")
    files = {"main.a48": source, FUZZ_INCLUDE_NAMES[(kinds >> 2) & 3]: included}
    fuzzer_options = ["-l-" if more & 0x02 else "-lmain.lst", "-omain.out"]
    fuzzer_options += ["-l"] if more & 0x01 else []
    fuzzer_options += ["--deps=main.d"] if kinds & 0x40 else []
    fuzzer_options += [letter for bit, letter in enumerate(FUZZ_SWITCHES) if switches >> bit & 1]
    fuzzer_options += FUZZ_FORMATS[kinds & 3] + ["main.a48"]
    runs = [("fuzzer: " + " ".join(fuzzer_options), fuzzer_options, {})] + option_set_runs(["main.a48"])
    return Input(os.path.relpath(path, ROOT), files, runs)


def example_input(path, folder_files):
    return Input(os.path.relpath(path, ROOT), folder_files, option_set_runs([os.path.basename(path)]))


def is_option(argument):
    return argument.startswith(("-", "+")) or argument == "?"


def case_input(folder):
    arguments = read(os.path.join(folder, "cmd")).decode().splitlines()
    # The case's own environment goes with its own command line only.
    environment = {}
    if os.path.exists(os.path.join(folder, "env")):
        lines = read(os.path.join(folder, "env")).decode().splitlines()
        environment = dict(line.split("=", 1) for line in lines)
    inputs = os.path.join(folder, "in")
    files = files_below(inputs) if os.path.isdir(inputs) else {}
    sources = [argument for argument in arguments if not is_option(argument)]
    if not sources:
        sources = sorted(name for name in files if os.sep not in name and name.endswith(SOURCE_EXTENSIONS))
    runs = [("cmd: " + " ".join(arguments), arguments, environment)] + option_set_runs(sources)
    return Input(os.path.relpath(folder, ROOT), files, runs)


def all_inputs():
    corpus = os.path.join(ROOT, "fuzz", "corpus")
    inputs = [fuzz_input(os.path.join(corpus, name)) for name in sorted(os.listdir(corpus))]
    examples = os.path.join(ROOT, "examples")
    example_files = files_below(examples)
    sources = sorted(name for name in example_files if name.endswith(".a48"))
    inputs += [example_input(os.path.join(examples, name), example_files) for name in sources]
    # An encoding fixture is a source of its own, like an example.
    encodings = os.path.join(ROOT, "tests", "cases", "encodings")
    for name in sorted(os.listdir(encodings)):
        path = os.path.join(encodings, name)
        inputs.append(example_input(path, {name: read(path)}))
    cases = os.path.join(ROOT, "tests", "cases")
    for directory, _, names in sorted(os.walk(cases)):
        if "cmd" in names:
            inputs.append(case_input(directory))
    return inputs


@dataclasses.dataclass
class Outcome:
    status: int = None
    stdout: bytes = b""
    stderr: bytes = b""
    files: dict = dataclasses.field(default_factory=dict)  # what the folder holds after the run
    timed_out: bool = False


def run_in(folder, binary, files, arguments, environment, timeout):
    os.makedirs(folder)
    for name, contents in files.items():
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        with open(os.path.join(folder, name), "wb") as stream:
            stream.write(contents)
    try:
        # The same program name for both, so that nothing printed from it can differ.
        done = subprocess.run(["tolva"] + arguments, executable=binary, cwd=folder, env=environment,
                              capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return Outcome(timed_out=True)
    return Outcome(done.returncode, done.stdout, done.stderr, files_below(folder))


def is_text(data):
    return not re.search(rb"[\x00-\x08\x0b\x0e-\x1f]", data)


def shown(line):
    return "(end)" if line is None else repr(line.decode("utf-8", "backslashreplace"))


def first_difference(old, new):
    if is_text(old) and is_text(new):
        pairs = itertools.zip_longest(old.split(b"\n"), new.split(b"\n"))
        for number, (old_line, new_line) in enumerate(pairs, 1):
            if old_line != new_line:
                return f"differs at line {number}: {shown(old_line)} vs {shown(new_line)}"
    offset = next((at for at, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))
    return f"differs at byte {offset} ({len(old)} vs {len(new)} bytes)"


def differences(old, new, timeout):
    if old.timed_out or new.timed_out:
        sides = " and ".join(side for side, outcome in (("OLD", old), ("NEW", new)) if outcome.timed_out)
        return [f"{sides} timed out after {timeout:g} s"]
    found = []
    if old.status != new.status:
        found.append(f"exit status {old.status} vs {new.status}")
    for stream in ("stdout", "stderr"):
        old_bytes, new_bytes = getattr(old, stream), getattr(new, stream)
        if old_bytes != new_bytes:
            found.append(f"{stream} {first_difference(old_bytes, new_bytes)}")
    for name in sorted(old.files.keys() | new.files.keys()):
        if name not in new.files:
            found.append(f"file {name} only after OLD")
        elif name not in old.files:
            found.append(f"file {name} only after NEW")
        elif old.files[name] != new.files[name]:
            found.append(f"file {name} {first_difference(old.files[name], new.files[name])}")
    return found


def keep(scratch, keep_dir, input_name, label, outcomes):
    target = os.path.join(keep_dir, re.sub(r"[^\w.-]+", "_", f"{input_name}_{label}"))
    for side, outcome in outcomes.items():
        shutil.copytree(os.path.join(scratch, side), os.path.join(target, side), dirs_exist_ok=True)
        for stream in ("stdout", "stderr"):
            with open(os.path.join(target, f"{side}.{stream}"), "wb") as out:
                out.write(getattr(outcome, stream))


def compare_run(task):
    """Runs OLD and NEW on one input under one command line; returns the differences found."""
    input_name, files, (label, arguments, extra_environment), binaries, timeout, keep_dir = task
    environment = {name: value for name, value in os.environ.items() if name != "INCLUDE"}
    environment.update(extra_environment)
    with tempfile.TemporaryDirectory(prefix="tolva-differential-") as scratch:
        outcomes = {side: run_in(os.path.join(scratch, side), binary, files, arguments, environment, timeout)
                    for side, binary in binaries.items()}
        found = differences(outcomes["old"], outcomes["new"], timeout)
        if found and keep_dir:
            keep(scratch, keep_dir, input_name, label, outcomes)
    return [f"{input_name} [{label}]: {difference}" for difference in found]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old", help="the reference binary")
    parser.add_argument("new", help="the binary under test")
    parser.add_argument("--only", default="", metavar="PATTERN", help="only the inputs whose name holds PATTERN")
    parser.add_argument("--keep", metavar="DIR", help="keep the work folders of differing runs in DIR")
    parser.add_argument("--timeout", type=float, default=20, help="seconds per run (default 20)")
    arguments = parser.parse_args()
    for binary in (arguments.old, arguments.new):
        if not (os.path.isfile(binary) and os.access(binary, os.X_OK)):
            parser.error(f"not an executable file: {binary}")
    return parser, arguments


def main():
    parser, arguments = parse_arguments()
    inputs = [each for each in all_inputs() if arguments.only in each.name]
    if not inputs:
        parser.error(f"no input name contains {arguments.only!r}")
    binaries = {"old": os.path.abspath(arguments.old), "new": os.path.abspath(arguments.new)}
    keep_dir = arguments.keep and os.path.abspath(arguments.keep)
    tasks = [(each.name, each.files, run, binaries, arguments.timeout, keep_dir)
             for each in inputs for run in each.runs]
    found = 0
    with concurrent.futures.ProcessPoolExecutor(os.cpu_count()) as pool:
        for reports in pool.map(compare_run, tasks):
            for report in reports:
                print(report)
            found += len(reports)
    print(f"{len(inputs)} inputs, {len(tasks)} runs, {found} differences")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
