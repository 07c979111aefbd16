my\ prog.bin my\ prog.lst: my\ prog.a48 my\ defs.inc cost$$.bin no\#1.inc \
 c\:d.hex

my\ defs.inc:

cost$$.bin:

no\#1.inc:

c\:d.hex:
