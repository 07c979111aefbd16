#!/usr/bin/env python3
"""Runs the Windows program under Wine against the Linux expectations.

Every end-to-end case under tests/cases runs with `wine tolva.exe` in a scratch
copy of its in/ folder; the exit status, standard output, standard error (when
the case has it), the expected output files and the files that must be absent
are checked as tests/cases/case_runner_test.cpp checks them on Linux. Text
outputs are compared with their line ends normalised (CR LF to LF) and must
end their lines with CR LF; binary outputs, which a case states as hex text
in out/NAME.bytes, are compared byte for byte. Then
each example program is assembled by tolva.exe and by the Linux program, and
the object files must be equal byte for byte. Last, a few runs name the files
the Windows ways ("\\", drive letters, INCLUDE, another letter case) and must
write the object file that the Linux program writes from the plain names.

Usage: wine_cases.py WINDOWS_EXE LINUX_PROGRAM
Exit status: 0 when everything passed, 1 on any failure, 2 for a usage error.
A WINEPREFIX of its own is made (and its wineserver stopped) unless one is set.
"""

import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CASES = os.path.join(ROOT, "tests", "cases")
EXAMPLES = os.path.join(ROOT, "examples")

# Outputs that the program writes as text: listings, S-record and Intel-hex
# files, dependency files. Everything else is compared byte for byte.
TEXT_EXTENSIONS = {".lst", ".s19", ".hex", ".d"}

# Cases that cannot apply to the Windows program, each with the reason.
SKIPPED = {
    # Includes a file named "c:d.hex": a legal name on POSIX, but on Windows it
    # names d.hex in the current folder of drive C.
    "deps/escaped-names": 'a file name with a colon ("c:d.hex"), which Windows reads as a drive letter',
    # "-onul -g" names the debug file nul.dbg, which Windows takes for its NUL
    # device: there is no file to leave behind or to remove.
    "run/failed-run-nul-debug": 'the debug file "nul.dbg", which is the NUL device on Windows',
}

# One run under Wine takes a moment to start; several run at once.
WORKERS = min(8, os.cpu_count() or 1)
TIMEOUT_SECONDS = 120


def read(path):
    with open(path, "rb") as stream:
        return stream.read()


def lines_of(path):
    if not os.path.exists(path):
        return []
    return [line for line in read(path).decode().split("\n") if line]


def files_below(folder):
    files = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            files[os.path.relpath(path, folder).replace(os.sep, "/")] = read(path)
    return files


def bytes_of_dump(dump):
    """The bytes of an out/NAME.bytes file: hexadecimal pairs, blanks free, "#" to the line end a comment."""
    digits = "".join(re.sub(rb"#[^\n]*", b"", dump).decode().split())
    return bytes.fromhex(" ".join(digits[at:at + 2] for at in range(0, len(digits), 2)))


def expected_outputs(folder):
    """The expected output files of a case, each byte dump read as the file it stands for."""
    outputs = {}
    for name, contents in files_below(folder).items():
        if name.endswith(".bytes"):
            outputs[name[:-len(".bytes")]] = bytes_of_dump(contents)
        else:
            outputs[name] = contents
    return outputs


def normalised(data):
    return data.replace(b"\r\n", b"\n")


def is_text_output(name):
    return os.path.splitext(name)[1].lower() in TEXT_EXTENSIONS


def output_problems(name, expected, actual, unchanged_input=False):
    """The problems of one output file; an input that must stay as it was is compared byte for byte."""
    if unchanged_input or not is_text_output(name):
        return [] if actual == expected else [f"file {name} differs (byte for byte)"]
    if normalised(actual) != expected:
        return [f"file {name} differs (line ends normalised)"]
    if actual.count(b"\n") != actual.count(b"\r\n"):
        return [f"file {name} has a line end without CR"]
    return []


def wine_environment(prefix, extra):
    environment = dict(os.environ)
    environment.pop("INCLUDE", None)
    environment.update({"WINEPREFIX": prefix, "WINEDEBUG": "-all"})
    environment.update(extra)
    return environment


def run_wine(exe, arguments, folder, prefix, extra_environment=None):
    return subprocess.run(["wine", exe] + arguments, cwd=folder, capture_output=True, timeout=TIMEOUT_SECONDS,
                          env=wine_environment(prefix, extra_environment or {}))


def case_names():
    names = []
    for directory, _, files in os.walk(CASES):
        if "cmd" in files:
            names.append(os.path.relpath(directory, CASES).replace(os.sep, "/"))
    return sorted(names)


def excerpt(output, limit=400):
    text = normalised(output).decode(errors="replace").strip()
    return repr(text if len(text) <= limit else text[:limit] + "...")


def check_case(name, exe, prefix):
    """The problems of one case under Wine; an empty list when it passes. A case that fails is run once
    more: Wine on a loaded machine now and then fails to start a program at all. The first failure is
    printed with what the run wrote, so that a fault of the program that comes and goes still shows."""
    problems, result = run_case(name, exe, prefix)
    if not problems:
        return []
    retried, _ = run_case(name, exe, prefix)
    first = "; ".join(problems) + f"; standard output {excerpt(result.stdout)}; standard error {excerpt(result.stderr)}"
    if retried:
        return retried + [f"the first run: {first}"]
    print(f"RETRIED case {name}: passed the second time; the first run: {first}")
    return []


def run_case(name, exe, prefix):
    """One run of a case under Wine: its problems and the run itself."""
    case = os.path.join(CASES, name)
    environment = {}
    for line in lines_of(os.path.join(case, "env")):
        key, _, value = line.partition("=")
        environment[key] = value
    with tempfile.TemporaryDirectory(prefix="tolva-wine-") as scratch:
        work = os.path.join(scratch, "work")
        if os.path.isdir(os.path.join(case, "in")):
            shutil.copytree(os.path.join(case, "in"), work)
        else:
            os.mkdir(work)
        result = run_wine(exe, lines_of(os.path.join(case, "cmd")), work, prefix, environment)
        problems = []
        status = int(read(os.path.join(case, "status")).strip() or 0)
        if result.returncode != status:
            problems.append(f"status {result.returncode}, expected {status}")
        if normalised(result.stdout) != read(os.path.join(case, "stdout")):
            problems.append("standard output differs")
        stderr_path = os.path.join(case, "stderr")
        if os.path.exists(stderr_path) and normalised(result.stderr) != read(stderr_path):
            problems.append("standard error differs")
        inputs = files_below(os.path.join(case, "in"))
        written = files_below(work)
        for output, expected in expected_outputs(os.path.join(case, "out")).items():
            if output not in written:
                problems.append(f"file {output} was not written")
            else:
                problems += output_problems(output, expected, written[output], inputs.get(output) == expected)
        for absent in lines_of(os.path.join(case, "absent")):
            if os.path.exists(os.path.join(work, absent)):
                problems.append(f"file {absent} must not exist")
        return problems, result


def check_example(source, exe, linux_program, prefix):
    """Assembles one example with both programs; the problems found."""
    stem = os.path.splitext(os.path.basename(source))[0]
    arguments = ["-o" + stem + ".bin", "-l" + stem + ".lst", "-g", os.path.basename(source)]
    with tempfile.TemporaryDirectory(prefix="tolva-wine-") as scratch:
        folders = {}
        for side in ("linux", "windows"):
            folders[side] = os.path.join(scratch, side)
            shutil.copytree(EXAMPLES, folders[side], ignore=shutil.ignore_patterns("make-project"))
        linux = subprocess.run([linux_program] + arguments, cwd=folders["linux"], capture_output=True,
                               timeout=TIMEOUT_SECONDS)
        windows = run_wine(exe, arguments, folders["windows"], prefix)
        problems = []
        if linux.returncode != 0:
            problems.append(f"the Linux program failed with status {linux.returncode}")
        if windows.returncode != linux.returncode:
            problems.append(f"status {windows.returncode}, Linux {linux.returncode}")
        for output in (stem + ".bin", stem + ".dbg", stem + ".lst"):
            linux_path = os.path.join(folders["linux"], output)
            windows_path = os.path.join(folders["windows"], output)
            if not os.path.exists(windows_path):
                problems.append(f"file {output} was not written")
            elif os.path.exists(linux_path):
                problems += output_problems(output, read(linux_path), read(windows_path))
        return problems


def windows_name(path):
    """The name of a Linux path in Wine, whose drive Z: is the Linux root."""
    return "Z:" + path.replace("/", "\\")


def path_runs(project):
    """Runs of lights.a48 (which includes macros.inc from lib/) that name files the Windows ways:
    (label, arguments, extra environment, object file written)."""
    lib = windows_name(os.path.join(project, "lib"))
    source = windows_name(os.path.join(project, "src", "lights.a48"))
    return [
        ("backslashes", ["-Ilib", "-oout\\back.bin", "src\\lights.a48"], {}, "out/back.bin"),
        ("drive letters", ["-I" + lib, "-o" + windows_name(os.path.join(project, "out", "drive.bin")), source], {},
         "out/drive.bin"),
        ("INCLUDE with ;", ["-oout/env.bin", "src/lights.a48"], {"INCLUDE": "missing;" + lib + ";other"},
         "out/env.bin"),
        ("letter case of the file system", ["-Ilib", "-oout/case.bin", "SRC\\LIGHTS"], {}, "out/case.bin"),
        ("mixed separators", ["-Ilib\\", "-oout/mixed.bin", "src/../src\\lights"], {}, "out/mixed.bin"),
    ]


def check_windows_paths(exe, linux_program, prefix):
    """Each path run must write the object file that the Linux program writes from the plain names."""
    with tempfile.TemporaryDirectory(prefix="tolva-wine-") as project:
        for folder in ("src", "lib", "out"):
            os.mkdir(os.path.join(project, folder))
        shutil.copy(os.path.join(EXAMPLES, "lights.a48"), os.path.join(project, "src"))
        shutil.copy(os.path.join(EXAMPLES, "macros.inc"), os.path.join(project, "lib"))
        linux = subprocess.run([linux_program, "-Ilib", "-oout/linux.bin", "src/lights.a48"], cwd=project,
                               capture_output=True, timeout=TIMEOUT_SECONDS)
        expected = read(os.path.join(project, "out", "linux.bin")) if linux.returncode == 0 else None
        results = {}
        for label, arguments, environment, written in path_runs(project):
            result = run_wine(exe, arguments, project, prefix, environment)
            problems = []
            if expected is None:
                problems.append(f"the Linux program failed with status {linux.returncode}")
            if result.returncode != 0:
                problems.append(f"status {result.returncode}: " + normalised(result.stdout).decode(errors="replace"))
            elif not os.path.exists(os.path.join(project, written)):
                problems.append(f"file {written} was not written")
            elif read(os.path.join(project, written)) != expected:
                problems.append(f"file {written} differs from the Linux object file")
            results[label] = problems
        return results


def start_prefix():
    """A fresh Wine prefix, set up before the runs so that its first-run messages stay out of them."""
    prefix = tempfile.mkdtemp(prefix="tolva-wineprefix-")
    subprocess.run(["wineboot", "-i"], env=wine_environment(prefix, {}), capture_output=True, check=True,
                   timeout=300)
    return prefix


def stop_prefix(prefix):
    subprocess.run(["wineserver", "-k"], env=wine_environment(prefix, {}), capture_output=True)
    shutil.rmtree(prefix, ignore_errors=True)


def report(kind, results):
    """Prints the failures and the counts of one kind of check; true when all passed."""
    failed = {name: problems for name, problems in results.items() if problems}
    for name in sorted(failed):
        print(f"FAIL {kind} {name}: " + "; ".join(failed[name]))
    print(f"{kind}: {len(results)} ran, {len(results) - len(failed)} passed, {len(failed)} failed")
    return not failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe", help="the Windows program, build/windows/tolva.exe")
    parser.add_argument("linux_program", help="the Linux program, build/release/tolva")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    linux_program = os.path.abspath(args.linux_program)
    for path in (exe, linux_program):
        if not os.path.isfile(path):
            parser.error(f"no such program: {path}")

    own_prefix = "WINEPREFIX" not in os.environ
    prefix = start_prefix() if own_prefix else os.environ["WINEPREFIX"]
    try:
        names = [name for name in case_names() if name not in SKIPPED]
        examples = sorted(glob.glob(os.path.join(EXAMPLES, "*.a48")))
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            cases = dict(zip(names, pool.map(lambda name: check_case(name, exe, prefix), names)))
            compared = dict(zip([os.path.basename(source) for source in examples],
                                pool.map(lambda source: check_example(source, exe, linux_program, prefix),
                                         examples)))
        paths = check_windows_paths(exe, linux_program, prefix)
    finally:
        if own_prefix:
            stop_prefix(prefix)

    for name, reason in sorted(SKIPPED.items()):
        print(f"SKIP case {name}: {reason}")
    cases_passed = report("cases", cases)
    print(f"cases skipped: {len(SKIPPED)}")
    examples_passed = report("examples", compared)
    paths_passed = report("Windows paths", paths)
    passed = cases_passed and examples_passed and paths_passed
    print("wine_cases: " + ("all passed" if passed else "FAILED"))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
