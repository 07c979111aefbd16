fw\ image.hex: prog.a48 defs.inc

defs.inc:
