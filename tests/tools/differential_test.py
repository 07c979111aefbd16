#!/usr/bin/env python3
"""Checks that tools/differential.py finds no difference between a binary and
itself and does find each kind of difference that a wrapper around the binary
introduces. Usage: differential_test.py TOLVA"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "differential.py")
TOLVA = ""
# examples/blink.a48 is one input, assembled under the five option sets: five runs.
ONLY = "examples/blink"
WRAPPER = """#!/bin/sh
{before}
"{tolva}" "$@"
status=$?
{after}
exit $status
"""


def differential(old, new, *options):
    done = subprocess.run([sys.executable, TOOL, old, new, "--only", ONLY, *options], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines(), done.stderr


class DifferentialTool(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.addCleanup(self.scratch.cleanup)

    def wrapper(self, before="", after=""):
        path = os.path.join(self.scratch.name, "tolva-wrapper")
        with open(path, "w") as stream:
            stream.write(WRAPPER.format(before=before, after=after, tolva=TOLVA))
        os.chmod(path, 0o755)
        return path

    def test_same_binary_twice_differs_nowhere(self):
        status, lines, _ = differential(TOLVA, TOLVA)
        self.assertEqual(lines, ["1 inputs, 5 runs, 0 differences"])
        self.assertEqual(status, 0)

    def test_each_kind_of_difference_is_reported(self):
        # (what the wrapper does before / after the run, text of each report, number of runs it shows in)
        cases = [
            ("echo changed", "", "stdout differs at line 1: 'Tolva Assembler", 5),
            ("echo changed >&2", "", "stderr differs at line 1: '' vs 'changed'", 5),
            ("", "status=9", "exit status 0 vs 9", 5),
            ("", "echo x > extra.txt", "file extra.txt only after NEW", 5),
            ("", "rm macros.inc", "file macros.inc only after OLD", 5),
            ("", ": > blink.a48", "file blink.a48 differs at line 1: '; blink.a48: toggles bit 0", 5),
            # Only the runs without -s or -s2 write blink.bin; its byte 2 is d3 (xrl a,#1).
            ("", "[ -f blink.bin ] && printf '\\377' | dd of=blink.bin bs=1 seek=2 conv=notrunc 2>/dev/null",
             "file blink.bin differs at byte 2 (", 3),
        ]
        for before, after, report, runs in cases:
            with self.subTest(before=before, after=after):
                status, lines, _ = differential(TOLVA, self.wrapper(before, after))
                self.assertEqual(status, 1)
                self.assertEqual(lines[-1], f"1 inputs, 5 runs, {runs} differences")
                self.assertEqual(len(lines), runs + 1, lines)
                for line in lines[:-1]:
                    self.assertTrue(line.startswith("examples/blink.a48 [") and report in line, line)

    def test_a_run_past_the_timeout_is_a_difference(self):
        status, lines, _ = differential(TOLVA, self.wrapper(before="exec sleep 10"), "--timeout", "0.5")
        self.assertEqual(status, 1)
        self.assertEqual(lines[-1], "1 inputs, 5 runs, 5 differences")
        self.assertTrue(all(line.endswith("]: NEW timed out after 0.5 s") for line in lines[:-1]), lines)

    def test_kept_folders_hold_both_sides(self):
        keep = os.path.join(self.scratch.name, "kept")
        differential(TOLVA, self.wrapper(after="echo x > extra.txt"), "--keep", keep)
        kept = sorted(os.listdir(keep))
        self.assertEqual(len(kept), 5)
        folder = os.path.join(keep, kept[0])
        self.assertFalse(os.path.exists(os.path.join(folder, "old", "extra.txt")))
        self.assertTrue(os.path.exists(os.path.join(folder, "new", "extra.txt")))
        self.assertTrue(os.path.exists(os.path.join(folder, "new", "blink.a48")))

    def test_usage_errors_end_with_status_2(self):
        for arguments in ([TOLVA, "/nonexistent/tolva"], [TOLVA, TOLVA, "--only", "no such input"], [TOLVA]):
            with self.subTest(arguments=arguments):
                done = subprocess.run([sys.executable, TOOL, *arguments], capture_output=True, text=True)
                self.assertEqual(done.returncode, 2)
                self.assertIn("usage:", done.stderr)


if __name__ == "__main__":
    TOLVA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
