#!/usr/bin/env python3
"""Runs grammar_test.js with vscode-textmate and vscode-oniguruma, installed by
npm into a folder of the build tree (never into the sources).
Usage: grammar_test.py SOURCE-ROOT MODULES-FOLDER. Skips (exit 77) when node or
npm is missing or npm cannot reach its registry."""

import os
import shutil
import subprocess
import sys

SKIP = 77
MODULES = ["vscode-textmate@9", "vscode-oniguruma@2"]


def main():
    root, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    node, npm = shutil.which("node"), shutil.which("npm")
    if node is None or npm is None:
        print("SKIP: node or npm is missing (Debian's nodejs and npm): the grammar is not checked")
        return SKIP
    modules = os.path.join(folder, "node_modules")
    if not all(os.path.isdir(os.path.join(modules, name.split("@")[0])) for name in MODULES):
        os.makedirs(folder, exist_ok=True)
        installed = subprocess.run([npm, "install", "--prefix", folder, "--no-audit", "--no-fund", "--no-save"] + MODULES,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600, check=False)
        if installed.returncode != 0:
            print(installed.stdout)
            print("SKIP: npm could not install %s from its registry: the grammar is not checked" % " ".join(MODULES))
            return SKIP
    environment = dict(os.environ, NODE_PATH=modules)
    return subprocess.run([node, os.path.join(os.path.dirname(os.path.abspath(__file__)), "grammar_test.js"), root],
                          env=environment, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
