prog.bin prog.lst: prog.a48 lib/parts.inc inc/width.inc

lib/parts.inc:

inc/width.inc:
