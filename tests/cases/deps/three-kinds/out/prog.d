prog.bin prog.lst prog.dbg: prog.a48 include/defs.inc logo.bin data/table.hex \
 data/font.s19

include/defs.inc:

logo.bin:

data/table.hex:

data/font.s19:
