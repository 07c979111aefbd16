prog.bin prog.lst: prog.a48 lib/parts.inc lib/width.inc lib/tab.bin

lib/parts.inc:

lib/width.inc:

lib/tab.bin:
