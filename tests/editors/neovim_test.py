#!/usr/bin/env python3
"""Neovim's own client with the snippet of editors/neovim opens an example
with a mistake: the diagnostic must arrive at its line and column, and
go-to-definition must jump to the label.
Usage: neovim_test.py TOLVA-LSP. Skips (exit 77) when nvim is missing."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SKIP = 77


def main():
    server = os.path.abspath(sys.argv[1])
    nvim = shutil.which("nvim")
    if nvim is None:
        print("SKIP: nvim is missing (Debian's neovim): the Neovim client test is not run")
        return SKIP
    with open(os.path.join(ROOT, "examples", "blink.a48")) as stream:
        text = stream.read()
    # The mistake: "jmp loop" becomes "jmp lopo", an undefined label on line 9.
    assert "        jmp     loop\n" in text
    text = text.replace("        jmp     loop\n", "        jmp     lopo\n")
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "blink.a48")
        with open(source, "w") as stream:
            stream.write(text)
        report = os.path.join(folder, "report.json")
        environment = dict(os.environ, PATH=os.path.dirname(server) + os.pathsep + os.environ.get("PATH", ""),
                           TOLVA_NVIM_REPORT=report, HOME=folder, XDG_STATE_HOME=folder, XDG_DATA_HOME=folder,
                           # The cursor on "main" of "end main", line 11.
                           TOLVA_NVIM_LINE="10", TOLVA_NVIM_COLUMN="17")
        command = [nvim, "--headless", "--clean", "-u", os.path.join(ROOT, "editors", "neovim", "tolva.lua"),
                   "-c", "luafile " + os.path.join(HERE, "neovim_session.lua"), source]
        subprocess.run(command, env=environment, cwd=folder, timeout=120, stdin=subprocess.DEVNULL, check=False)
        with open(report) as stream:
            seen = json.load(stream)
    print(json.dumps(seen, indent=1))
    expected_diagnostics = [{"line": 8, "column": 16, "message": "Undefined label 'lopo'"}]
    expected_definition = {"line": 3, "column": 0}
    failures = []
    if seen.get("diagnostics") != expected_diagnostics:
        failures.append("diagnostics: expected %s" % expected_diagnostics)
    if seen.get("definition") != expected_definition:
        failures.append("definition: expected %s" % expected_definition)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
