#!/usr/bin/env python3
"""Writes the benchmark sources: one workload at one size into a folder.

usage: generate.py WORKLOAD LINES FOLDER   (prints the name of the main source)
Workloads: mixed, sorted, random, macro, cond, include, tiny.
"""

import os
import random
import sys

BLOCK_LINES = 34  # lines of one block in the source file


def mixed(lines):
    """Blocks of 32 bytes at their own address: constants, arithmetic, loops,
    jumps, conditionals, a macro call and data. At most 2048 blocks fit."""
    blocks = max(1, min(2048, lines // BLOCK_LINES))
    order = list(range(blocks))
    random.Random(7).shuffle(order)  # names do not arrive in order
    out = ["; mixed workload", "        memsize 16",
           "pair    macro   x,y", "        mov     r3,#x", "        add     a,#y", "        endm"]
    for k in range(blocks):
        s = "%05d" % order[k]
        out.append("; block %s" % s)
        for i in range(1, 9):
            out.append("C%d_%s   equ     %d" % (i, s, (k * 7 + i * 13) % 251))
        out += [
            "        org     %d" % (k * 32),
            "A_%s:  mov     a,#C1_%s+1" % (s, s),
            "        add     a,#C2_%s & 0x7f" % s,
            "        anl     a,#C3_%s | 1" % s,
            "        orl     a,#C4_%s ^ 0x55" % s,
            "        xrl     a,#lo C5_%s*3" % s,
            "        mov     r2,#C6_%s & 15" % s,
            "B_%s:  djnz    r2,B_%s" % (s, s),
            "        jz      A_%s" % s,
            "        jnz     B_%s" % s,
            "        jc      D_%s" % s,
            "        if      C7_%s > 100" % s,
            "        inc     a",
            "        else",
            "        dec     a",
            "        endif",
            "        if      0",
            "        nop",
            "        nop",
            "        endif",
            "        pair    C8_%s,3" % s,
            "        call    A_%s" % s,
            "        jmp     D_%s" % s,
            "D_%s:  db      1,2,3       ; fills the block to 32 bytes" % s,
            "",
        ]
    return out


def labels(lines, shuffle):
    """A label alone on a line and an equ that uses it, names ascending or permuted."""
    pairs = max(1, lines // 2)
    numbers = list(range(1, pairs + 1))
    if shuffle:
        random.Random(11).shuffle(numbers)
    out = []
    for n in numbers:
        out.append("L%06d:" % n)
        out.append("E%06d equ     L%06d+1" % (n, n))
    return out


def macro(lines):
    """Macros with parameters and local labels expanding to bss data and set
    arithmetic, nested. An expansion number has four digits, so local labels
    repeat after 9999 expansions: the macro with a local label is called
    first, 2000 times, and then only the others."""
    out = ["; macro workload", "        memsize 16", "        bss", "total   set     0",
           "fill    macro   n,v", "total   set     total+n*v", "        ds      n", "        endm",
           "twice   macro   p,q", "        fill    p,q", "        fill    q,p", "        endm",
           "mark    macro   n", "        local   here", "here:   ds      n", "        endm"]
    calls = 0
    while len(out) < lines:
        if calls < 2000:
            out.append("        mark    %d" % (calls % 5 + 1))
        else:
            out.append("        twice   %d,%d" % (calls % 3 + 1, calls % 7 + 1))
        out.append("        ds      1")
        out.append("total   set     total+1")
        calls += 1
    return out


def cond(lines):
    """Nested conditional blocks, half of them skipped."""
    out = ["; cond workload", "        memsize 16", "        bss", "depth   set     0"]
    k = 0
    while len(out) < lines:
        flag = k % 2
        out += ["        if      %d" % flag,
                "        if      %d" % (1 - flag),
                "        ds      1",
                "depth   set     depth+1",
                "        else",
                "        ds      2",
                "        endif",
                "        if      depth > 1000",
                "depth   set     0",
                "        endif",
                "        else",
                "        ds      3",
                "        endif"]
        k += 1
    return out


def include(lines, folder):
    """A main file that includes many small files."""
    files = 200
    body_lines = 20
    for f in range(files):
        body = ["; part %d" % f] + ["count   set     count+%d" % (i % 3) if i % 2 else "        ds      1"
                                    for i in range(body_lines - 1)]
        with open(os.path.join(folder, "part%03d.inc" % f), "w") as stream:
            stream.write("\n".join(body) + "\n")
    out = ["; include workload", "        memsize 16", "        bss", "count   set     0"]
    k = 0
    while len(out) + (k + 1) * body_lines < lines:
        out.append('        include "part%03d.inc"' % (k % files))
        k += 1
    return out


def forward(lines):
    """Pages that each begin with a conditional jump to a label on the next
    page, further down: pass 1 runs again to give those jumps their long form.
    The last page of each 2 KiB bank jumps back instead, since a long jump
    stays in its bank. At most 256 pages fit."""
    pages = max(2, min(256, lines // 80))
    out = ["; forward workload", "        memsize 16"]
    for k in range(pages):
        target = k + 1 if k % 8 != 7 and k + 1 < pages else k - 1
        out += ["        org     %d" % (k * 256), "J%03d:   jnz     T%03d" % (k, target)]
        for i in range(78):
            if i == 40:
                out.append("T%03d:   nop" % k)
            elif i % 4 == 0:
                out.append("L%03d_%02d: add    a,#%d" % (k, i, i))
            else:
                out.append("        mov     r%d,#%d" % (i % 8, i))
    return out


def tiny():
    return ["; tiny program", "        org     0", "main:   mov     a,#1", "loop:   add     a,#2",
            "        outl    p1,a", "        djnz    r7,loop", "        jmp     main", "table:  db      1,2,3",
            "        end     main", ""]


def main():
    workload, lines, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    os.makedirs(folder, exist_ok=True)
    if workload == "mixed":
        text = mixed(lines)
    elif workload in ("sorted", "random"):
        text = labels(lines, workload == "random")
    elif workload == "macro":
        text = macro(lines)
    elif workload == "cond":
        text = cond(lines)
    elif workload == "include":
        text = include(lines, folder)
    elif workload == "forward":
        text = forward(lines)
    elif workload == "tiny":
        text = tiny()
    else:
        sys.exit("unknown workload " + workload)
    name = os.path.join(folder, "%s-%d.a48" % (workload, lines))
    with open(name, "w") as stream:
        stream.write("\n".join(text) + "\n")
    print(name)


if __name__ == "__main__":
    main()
