#!/usr/bin/env python3
"""Builds examples/make-project with make and the tolva given, in a copy of its
folder, and checks that the dependency file tolva writes makes make rebuild
the program when an included file changes, and only then.
Usage: make_project_test.py TOLVA MAKE"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "make-project")
TOLVA = ""
MAKE = ""
OBJECT = os.path.join("build", "blinker.hex")
INCLUDED = [os.path.join("src", "pins.inc"), os.path.join("data", "greeting.bin"),
            os.path.join("data", "patterns.hex")]


class MakeProject(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = os.path.join(scratch.name, "make-project")
        shutil.copytree(PROJECT, self.folder, ignore=shutil.ignore_patterns("build"))

    def make(self, *arguments):
        environment = dict(os.environ, LC_ALL="C")
        environment.pop("INCLUDE", None)
        return subprocess.run([MAKE, "--no-print-directory", f"TOLVA={TOLVA}", *arguments], cwd=self.folder,
                              env=environment, capture_output=True, text=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def mtime(self, name):
        return os.stat(self.path(name)).st_mtime_ns

    def build(self):
        done = self.make()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout

    def age_everything(self):
        """Moves every file an hour back, so that a file touched now is newer
        than the object however coarse the file system's clock."""
        past = time.time() - 3600
        for directory, _, names in os.walk(self.folder):
            for name in names:
                os.utime(os.path.join(directory, name), (past, past))

    def assertRebuilds(self, output):
        self.assertIn(f"{TOLVA} -q -s2", output)

    def assertUpToDate(self):
        before = self.mtime(OBJECT)
        output = self.build()
        self.assertNotIn(TOLVA, output)
        self.assertEqual(self.mtime(OBJECT), before)
        self.assertEqual(self.make("-q").returncode, 0, "make -q finds the object up to date")

    def test_first_build_writes_the_rule(self):
        self.assertRebuilds(self.build())
        with open(self.path(os.path.join("build", "blinker.d"))) as stream:
            rule = stream.read()
        for name in INCLUDED:
            self.assertIn(name + ":\n", rule)
        self.assertUpToDate()

    def test_touching_an_included_file_rebuilds_the_object(self):
        self.build()
        for name in INCLUDED:
            with self.subTest(name=name):
                self.age_everything()
                aged = self.mtime(OBJECT)
                os.utime(self.path(name))
                self.assertEqual(self.make("-q").returncode, 1, "make -q finds the object out of date")
                self.assertRebuilds(self.build())
                self.assertGreater(self.mtime(OBJECT), aged)
                self.assertUpToDate()

    def test_an_included_file_that_has_gone_does_not_stop_make(self):
        # The program stops including pins.inc and the file is removed: the
        # old rule still names it, and only its empty rule lets make go on.
        self.build()
        self.age_everything()
        source = self.path(os.path.join("src", "blinker.a48"))
        with open(source) as stream:
            text = stream.read()
        included = '        include "pins.inc"\n'
        self.assertIn(included, text)
        with open(source, "w") as stream:
            stream.write(text.replace(included, "ledMask equ     0xff\n"))
        os.remove(self.path(INCLUDED[0]))
        self.assertRebuilds(self.build())
        self.assertUpToDate()


if __name__ == "__main__":
    TOLVA, MAKE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
