#!/usr/bin/env python3
"""Drives tolva-lsp through a whole session, as an editor would, and checks
every reply against expectations worked out by hand from the program below.
Usage: protocol_test.py TOLVA-LSP"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client, uri_of  # noqa: E402

SERVER = None

DEFINITIONS = ("limit   equ     20h\n"        # 0
               "pulse   macro   port\n"       # 1
               "        outl    port,a\n"     # 2
               "        endm\n")              # 3

PROGRAM = ("; protocol test program\n"        # 0
           "        include \"defs.inc\"\n"   # 1
           "        org     0\n"              # 2
           "start:  mov     a,#limit\n"       # 3
           "loop:   djnz    r7,loop\n"        # 4
           "        pulse   p1\n"             # 5
           "        jmp     start\n"          # 6
           "        end\n")                   # 7


def span(path, line, start, end):
    return {"uri": uri_of(path), "range": {"start": {"line": line, "character": start},
                                           "end": {"line": line, "character": end}}}


def at(path, line, character):
    return {"textDocument": {"uri": uri_of(path)}, "position": {"line": line, "character": character}}


class Session(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.main = os.path.join(self.folder.name, "main.a48")
        self.defs = os.path.join(self.folder.name, "defs.inc")
        with open(self.defs, "w") as stream:
            stream.write(DEFINITIONS)
        with open(self.main, "w") as stream:
            stream.write(PROGRAM)
        self.client = Client(SERVER)
        reply = self.client.result("initialize", {"rootUri": uri_of(self.folder.name), "capabilities": {}})
        self.capabilities = reply["capabilities"]
        self.client.notify("initialized", {})
        self.client.open(self.main, PROGRAM)
        self.client.settle()

    def tearDown(self):
        self.client.kill()
        self.folder.cleanup()

    def test_initialize_offers_every_feature(self):
        for provider in ("definitionProvider", "referencesProvider", "hoverProvider", "documentSymbolProvider",
                         "renameProvider", "completionProvider"):
            self.assertIn(provider, self.capabilities)
        self.assertEqual(self.capabilities["textDocumentSync"]["change"], 2)
        # Characters are bytes: the server takes UTF-8 positions where the client offers them.
        self.assertNotIn("positionEncoding", self.capabilities)
        other = Client(SERVER)
        self.addCleanup(other.kill)
        reply = other.result("initialize", {"capabilities": {"general": {"positionEncodings": ["utf-16", "utf-8"]}}})
        self.assertEqual(reply["capabilities"]["positionEncoding"], "utf-8")

    def test_diagnostics_follow_the_changes(self):
        self.assertEqual(self.client.diagnostics[uri_of(self.main)], [])
        # "start" on line 6 becomes "stat": an undefined label at its column.
        self.client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(self.main), "version": 2},
            "contentChanges": [{"range": {"start": {"line": 6, "character": 16}, "end": {"line": 6, "character": 21}},
                                "text": "stat"}]})
        self.client.settle()
        [error] = self.client.diagnostics[uri_of(self.main)]
        self.assertEqual(error["severity"], 1)
        self.assertEqual(error["message"], "Undefined label 'stat'")
        self.assertEqual(error["range"], span(self.main, 6, 16, 20)["range"])
        # The whole text again: the error goes.
        self.client.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(self.main), "version": 3},
                                                      "contentChanges": [{"text": PROGRAM}]})
        self.client.settle()
        self.assertEqual(self.client.diagnostics[uri_of(self.main)], [])

    def test_an_included_buffer_gets_its_own_diagnostics(self):
        self.client.open(self.defs, DEFINITIONS)
        self.client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(self.defs), "version": 2},
            "contentChanges": [{"range": {"start": {"line": 0, "character": 16}, "end": {"line": 0, "character": 19}},
                                "text": "nowhere"}]})
        self.client.settle()
        [error] = self.client.diagnostics[uri_of(self.defs)]
        self.assertEqual(error["message"], "Undefined label 'nowhere'")
        self.assertEqual(error["range"], span(self.defs, 0, 16, 23)["range"])
        self.assertEqual(self.client.diagnostics[uri_of(self.main)], [])

    def test_definition_across_files(self):
        self.assertEqual(self.client.result("textDocument/definition", at(self.main, 3, 20)), span(self.defs, 0, 0, 5))
        self.assertEqual(self.client.result("textDocument/definition", at(self.main, 6, 17)), span(self.main, 3, 0, 5))
        self.assertIsNone(self.client.result("textDocument/definition", at(self.main, 0, 3)))

    def test_references_of_a_label_and_of_a_macro(self):
        params = dict(at(self.main, 4, 1), context={"includeDeclaration": True})
        self.assertEqual(self.client.result("textDocument/references", params),
                         [span(self.main, 4, 0, 4), span(self.main, 4, 19, 23)])
        params = dict(at(self.main, 4, 1), context={"includeDeclaration": False})
        self.assertEqual(self.client.result("textDocument/references", params), [span(self.main, 4, 19, 23)])
        params = dict(at(self.main, 5, 9), context={"includeDeclaration": True})
        self.assertEqual(self.client.result("textDocument/references", params),
                         [span(self.defs, 1, 0, 5), span(self.main, 5, 8, 13)])

    def test_hover_on_a_name_and_on_an_instruction(self):
        hover = self.client.result("textDocument/hover", at(self.main, 3, 20))
        self.assertEqual(hover["contents"]["value"],
                         "**limit** — constant\n\nvalue 0020H (32)\n\ndefined at defs.inc:1: `limit   equ     20h`")
        # djnz r7,loop at 2: EF 02, two cycles of 15 clocks.
        hover = self.client.result("textDocument/hover", at(self.main, 4, 9))
        self.assertEqual(hover["contents"]["value"], "address 0002H, bank 0, page 0\n\nbytes EF 02\n\n30 clocks (2 cycles)")

    def test_document_symbols(self):
        names = [(item["name"], item["detail"], item["selectionRange"]["start"]["line"])
                 for item in self.client.result("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(self.main)}})]
        self.assertEqual(names, [("start", "code label", 3), ("loop", "code label", 4)])
        self.client.open(self.defs, DEFINITIONS)
        names = [(item["name"], item["detail"])
                 for item in self.client.result("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(self.defs)}})]
        self.assertEqual(names, [("limit", "constant"), ("pulse", "macro")])

    def test_completion_by_field_and_chip(self):
        labels = lambda line, character: {item["label"] for item in
                                          self.client.result("textDocument/completion", at(self.main, line, character))["items"]}
        operation = labels(5, 9)
        self.assertTrue({"mov", "djnz", "movx", "org", "pulse"} <= operation)
        self.assertFalse({"r7", "limit"} & operation)
        operand = labels(3, 19)
        self.assertTrue({"a", "r7", "psw", "limit", "start", "loop"} <= operand)
        self.assertFalse({"mov", "pulse"} & operand)
        # After "cpu 8021" the 8021's words: no movx, no psw, and its port 0.
        self.client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri_of(self.main), "version": 2},
            "contentChanges": [{"range": {"start": {"line": 2, "character": 0}, "end": {"line": 2, "character": 0}},
                                "text": "        cpu     8021\n"}]})
        self.assertNotIn("movx", labels(6, 9))
        self.assertIn("mov", labels(6, 9))
        self.assertNotIn("psw", labels(4, 19))
        self.assertIn("p0", labels(4, 19))

    def test_rename_across_files(self):
        edit = self.client.result("textDocument/rename", dict(at(self.main, 3, 20), newName="top"))
        self.assertEqual(edit["changes"], {
            uri_of(self.defs): [{"range": span(self.defs, 0, 0, 5)["range"], "newText": "top"}],
            uri_of(self.main): [{"range": span(self.main, 3, 19, 24)["range"], "newText": "top"}]})
        refused = self.client.request("textDocument/rename", dict(at(self.main, 3, 20), newName="2nd"))
        self.assertIn("error", refused)
        refused = self.client.request("textDocument/rename", dict(at(self.main, 3, 20), newName="loop"))
        self.assertIn("already a name", refused["error"]["message"])

    def test_a_struct_and_its_members(self):
        path = os.path.join(self.folder.name, "record.a48")
        self.client.open(path, "        struct  point\n"    # 0
                               "        db      x\n"        # 1: offset 0, one byte
                               "        dw      y\n"        # 2: offset 1
                               "        end     struct\n"   # 3
                               "        mov     a,#y\n"     # 4
                               "        mov     a,#point\n"  # 5
                               "        end\n")
        self.client.settle()
        self.assertEqual(self.client.diagnostics[uri_of(path)], [])
        self.assertEqual(self.client.result("textDocument/definition", at(path, 4, 19)), span(path, 2, 16, 17))
        self.assertEqual(self.client.result("textDocument/definition", at(path, 5, 20)), span(path, 0, 16, 21))
        [record] = self.client.result("textDocument/documentSymbol", {"textDocument": {"uri": uri_of(path)}})
        self.assertEqual((record["name"], record["detail"]), ("point", "struct"))
        self.assertEqual([(member["name"], member["detail"]) for member in record["children"]],
                         [("x", "struct member"), ("y", "struct member")])
        hover = self.client.result("textDocument/hover", at(path, 4, 19))
        self.assertTrue(hover["contents"]["value"].startswith("**y** — struct member\n\nvalue 0001H (1)"))

    def test_settings_choose_the_main_file_the_chip_and_definitions(self):
        self.client.notify("workspace/didChangeConfiguration", {"settings": {"tolva": {
            "mainFile": "main.a48", "cpu": "nochip", "defines": ["EXTRA=0x10"]}}})
        self.client.settle()
        self.assertEqual(self.client.diagnostics[uri_of(self.main)], [{
            "range": span(self.main, 0, 0, 0)["range"], "severity": 2, "source": "tolva",
            "message": "setting not used: tolva.cpu: nochip"}])
        self.client.open(self.defs, DEFINITIONS + "extra   equ     EXTRA\n")
        self.client.settle()
        self.assertEqual(self.client.diagnostics[uri_of(self.defs)], [])
        hover = self.client.result("textDocument/hover", at(self.defs, 4, 17))
        self.assertEqual(hover["contents"]["value"], "**EXTRA** — constant\n\nvalue 0010H (16)\n\n"
                                                     "defined before the source (-D or the chip's own names)")

    def test_shutdown_and_exit(self):
        self.assertEqual(self.client.finish(), 0)

    def test_errors_for_what_it_cannot_answer(self):
        self.assertEqual(self.client.request("textDocument/noSuchThing", {})["error"]["code"], -32601)
        self.assertEqual(self.client.request("textDocument/hover", {"textDocument": {}})["error"]["code"], -32602)


class CommandLine(unittest.TestCase):
    def run_server(self, *arguments):
        return subprocess.run([SERVER] + list(arguments), capture_output=True, text=True, timeout=20)

    def test_version_help_and_a_wrong_option(self):
        banner = "Tolva Language Server for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n"
        version = self.run_server("--version")
        self.assertEqual((version.returncode, version.stdout), (0, banner))
        shown = self.run_server("--help")
        self.assertEqual(shown.returncode, 0)
        self.assertTrue(shown.stdout.startswith(banner + "\nUsage: tolva-lsp [--stdio]\n"))
        wrong = self.run_server("--bogus")
        self.assertEqual(wrong.returncode, 1)
        self.assertTrue(wrong.stderr.startswith("tolva-lsp: unknown option --bogus\nUsage: tolva-lsp"))


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main()
