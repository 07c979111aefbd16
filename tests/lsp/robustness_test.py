#!/usr/bin/env python3
"""tolva-lsp on buffers in the middle of an edit and on the fuzz corpus's
sources: every request is answered and the server stays up. Then the
latency of each request on a program of 4,000 lines.
Usage: robustness_test.py TOLVA-LSP CORPUS-FOLDER [LATENCY-LIMIT-MS]
(no limit when the third argument is 0: a sanitizer build is slower)."""

import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client, uri_of  # noqa: E402

SERVER = CORPUS = None
LIMIT_MS = 50.0

MID_EDIT = {
    "open_macro": "twice   macro   x\n        mov     a,#x\n",
    "open_if": "        if      1\n        nop\n",
    "open_struct": "        struct  point\n        db      x\n",
    "garbage": "@@@ ### ,,, \"unterminated\n\t\t;\x01\x02 ' )(\n",
    "half_words": "sta\n        mo\n        mov a,\n        jmp\n        db 'x\n        equ\n        include \"",
    "empty": "",
}

PROBES = [("textDocument/hover", {}), ("textDocument/definition", {}), ("textDocument/completion", {}),
          ("textDocument/references", {"context": {"includeDeclaration": True}}),
          ("textDocument/rename", {"newName": "renamed"})]


def sources_of(fuzz_input):
    """The fuzzer's input: option bytes, the main source, a 0 byte, the included file."""
    header = 3 if len(fuzz_input) > 1 and fuzz_input[1] & 0x80 else 2
    main, _, included = fuzz_input[header:].partition(b"\0")
    return main.decode("latin-1"), included.decode("latin-1")


class Robustness(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.client = Client(SERVER, timeout=60.0)
        self.client.result("initialize", {"rootUri": uri_of(self.folder.name), "capabilities": {}})

    def tearDown(self):
        self.client.kill()
        self.folder.cleanup()

    def probe(self, path, text):
        """Every request at a few places of the buffer; each must answer, with a result or an error."""
        lines = text.split("\n")
        places = [(0, 0), (len(lines) // 2, 3), (len(lines) - 1, len(lines[-1])), (len(lines) + 5, 99)]
        for line, character in places:
            for method, extra in PROBES:
                params = dict(extra, textDocument={"uri": uri_of(path)}, position={"line": line, "character": character})
                reply = self.client.request(method, params)
                self.assertTrue("result" in reply or "error" in reply)
        self.client.result("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(path)}})

    def test_buffers_in_the_middle_of_an_edit(self):
        for name, text in MID_EDIT.items():
            with self.subTest(name):
                path = os.path.join(self.folder.name, name + ".a48")
                self.client.open(path, text)
                self.probe(path, text)
                self.assertIn(uri_of(path), self.client.diagnostics)

    def test_typing_a_program_one_character_at_a_time(self):
        path = os.path.join(self.folder.name, "typed.a48")
        self.client.open(path, "")
        program = ("pulse   macro   n\n        if      n\n        outl    p1,a\n        endif\n        endm\n"
                   "start:  mov     a,#LOW(table)\n        pulse   1\n        jmp     start\ntable:  db      1,'x',2\n")
        line = character = 0
        for version, c in enumerate(program, 2):
            self.client.notify("textDocument/didChange", {
                "textDocument": {"uri": uri_of(path), "version": version},
                "contentChanges": [{"range": {"start": {"line": line, "character": character},
                                              "end": {"line": line, "character": character}}, "text": c}]})
            line, character = (line + 1, 0) if c == "\n" else (line, character + 1)
            if version % 7 == 0:
                self.client.request("textDocument/hover", {"textDocument": {"uri": uri_of(path)},
                                                           "position": {"line": line, "character": character}})
        self.client.settle()
        self.assertEqual(self.client.diagnostics[uri_of(path)], [])

    def test_the_fuzz_corpus(self):
        names = sorted(os.listdir(CORPUS))
        self.assertTrue(names)
        for name in names:
            with open(os.path.join(CORPUS, name), "rb") as stream:
                main, included = sources_of(stream.read())
            folder = os.path.join(self.folder.name, name)
            os.mkdir(folder)
            part, path = os.path.join(folder, "part.a48"), os.path.join(folder, "main.a48")
            self.client.open(part, included)
            self.client.open(path, main)
            self.probe(path, main)
            self.client.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(path)}})
            self.client.notify("textDocument/didClose", {"textDocument": {"uri": uri_of(part)}})
        self.client.settle()
        self.assertTrue(self.client.alive())


def long_program(lines):
    """A program of about `lines` lines, commented as real ones are: constants, a macro,
    labels and macro calls, in one bank of 2K."""
    text = ["count   equ     10", "twice   macro   reg", "        inc     reg", "        inc     reg", "        endm", "        jmp     s0"]
    routine = 0
    while len(text) < lines - 1:
        text += ["; routine %d: counts r%d down from its limit" % (routine, routine % 8),
                 "limit%d  equ     count+%d" % (routine, routine % 100),
                 "s%d:     mov     r%d,#limit%d" % (routine, routine % 8, routine),
                 "        twice   r%d" % (routine % 8) if routine % 10 == 0 else "; r%d stays" % (routine % 8),
                 "w%d:     ret                     ; back" % routine,
                 "; (r%d is free again)" % (routine % 8), ""]
        routine += 1
    text.append("        end")
    return "\n".join(text) + "\n"


class Latency(unittest.TestCase):
    def test_every_request_on_4000_lines(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "long.a48")
        program = long_program(4000)
        client = Client(SERVER, timeout=60.0)
        self.addCleanup(client.kill)
        client.result("initialize", {"rootUri": uri_of(folder.name), "capabilities": {}})
        lines = program.count("\n")
        self.assertGreaterEqual(lines, 4000)
        timings = {}

        def timed(name, action):
            start = time.perf_counter()
            action()
            elapsed = (time.perf_counter() - start) * 1000
            timings[name] = max(timings.get(name, 0.0), elapsed)

        document = {"uri": uri_of(path)}
        middle = 6 + 7 * 285 + 6  # a blank line between two routines
        timed("open", lambda: (client.open(path, program), client.settle()))
        for turn in range(5):
            change = {"textDocument": {"uri": uri_of(path), "version": turn + 2},
                      "contentChanges": [{"range": {"start": {"line": middle, "character": 0},
                                                    "end": {"line": middle, "character": 0}}, "text": " "}]}
            timed("change", lambda: (client.notify("textDocument/didChange", change), client.settle()))
            position = {"line": 6 + 7 * 427 + 2, "character": 1}
            for method, extra in [("textDocument/definition", {}), ("textDocument/hover", {}),
                                  ("textDocument/references", {"context": {"includeDeclaration": True}}),
                                  ("textDocument/completion", {}), ("textDocument/rename", {"newName": "moved"})]:
                timed(method, lambda: client.result(method, dict(extra, textDocument=document, position=position)))
            timed("textDocument/documentSymbol", lambda: client.result("textDocument/documentSymbol",
                                                                       {"textDocument": document}))
        self.assertEqual(client.diagnostics[uri_of(path)], [])
        print("\nlatency on %d lines, slowest of 5, ms:" % lines)
        for name, milliseconds in sorted(timings.items()):
            print("  %-30s %7.1f" % (name, milliseconds))
        if LIMIT_MS > 0:
            for name, milliseconds in timings.items():
                self.assertLess(milliseconds, LIMIT_MS, name)


if __name__ == "__main__":
    SERVER, CORPUS = sys.argv[1], sys.argv[2]
    LIMIT_MS = float(sys.argv[3]) if len(sys.argv) > 3 else 50.0
    del sys.argv[1:4]
    unittest.main()
