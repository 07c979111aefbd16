#!/usr/bin/env python3
"""Lists every #include between folders of src/ that runs against the layers.

The folders form layers, top to bottom; a file may include its own folder,
its layer's peers and any layer below, never one above:

    driver, disassembler, simulator, lsp, firmware_tests → library → statement → listing, output
           → macro, operand, codegen → input, sim, images → symbols, isa → platform → core

The core is src/ itself and include/tolva/; src/assembly.h, the run's
context, belongs to the statement layer. Exits 1 when any include runs up.
Usage: tools/include_layers.py [ROOT]   (ROOT: the project folder, default .)
"""

import os
import re
import sys

LAYERS = [["driver", "disassembler", "simulator", "lsp", "firmware_tests"], ["library"], ["statement"], ["listing", "output"],
          ["macro", "operand", "codegen"], ["input", "sim", "images"], ["symbols", "isa"], ["platform"], ["core"]]
RANK = {folder: depth for depth, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'#include "([^"]+)"')


def folder_of(path):
    """The layer folder of a path relative to the project root."""
    parts = path.split("/")
    if parts[0] == "include":
        return "core"
    if len(parts) == 2:
        return "statement" if parts[1] == "assembly.h" else "core"
    return parts[1]


def resolve(root, directory, name):
    for candidate in (os.path.join(directory, name), os.path.join("src", name), os.path.join("include", name)):
        if os.path.exists(os.path.join(root, candidate)):
            return os.path.normpath(candidate)
    return None


def upward_includes(root):
    found = []
    for directory, _, files in os.walk(os.path.join(root, "src")):
        relative = os.path.relpath(directory, root)
        for name in sorted(files):
            path = os.path.join(relative, name)
            source = folder_of(path)
            with open(os.path.join(root, path), encoding="utf-8") as stream:
                for number, line in enumerate(stream, 1):
                    match = INCLUDE.match(line)
                    target = resolve(root, relative, match.group(1)) if match else None
                    if target is None:
                        continue
                    included = folder_of(target)
                    if RANK[included] < RANK[source]:
                        found.append("%s:%d: %s includes %s (%s above %s)" % (path, number, source, target,
                                                                            included, source))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    found = upward_includes(root)
    for line in found:
        print(line)
    print("%d includes run up the layers" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
