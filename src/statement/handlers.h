#pragma once
// The handlers that the mnemonic table names. Each one assembles one kind of
// statement after its operands have been parsed: it reads the value stack and
// the operand form, receives its row's argument and returns ok or an error.

#include <cstdint>

#include "error_code.h"

namespace tolva {

struct Assembly;

// Instructions: encode the operands into machine code; the argument is an opcode, a base opcode or a variant.
ErrorCode encode_implied(Assembly& as, uint16_t argument);
ErrorCode encode_nop(Assembly& as, uint16_t argument);
ErrorCode encode_alu(Assembly& as, uint16_t argument);
ErrorCode encode_short_jump(Assembly& as, uint16_t argument);
ErrorCode encode_call(Assembly& as, uint16_t argument);
ErrorCode encode_jmp(Assembly& as, uint16_t argument);
ErrorCode encode_clr_cpl(Assembly& as, uint16_t argument);
ErrorCode encode_en_dis(Assembly& as, uint16_t argument);
ErrorCode encode_xchd(Assembly& as, uint16_t argument);
ErrorCode encode_in_out(Assembly& as, uint16_t argument);
ErrorCode encode_inc_dec(Assembly& as, uint16_t argument);
ErrorCode encode_mov(Assembly& as, uint16_t argument);
ErrorCode encode_sel(Assembly& as, uint16_t argument);
ErrorCode encode_strt(Assembly& as, uint16_t argument);

// Data and location: emit data, reserve space, move the location counter, define constants, set options.
ErrorCode dir_db(Assembly& as, uint16_t argument);
ErrorCode dir_dw_dd(Assembly& as, uint16_t argument);
ErrorCode dir_space(Assembly& as, uint16_t argument);
ErrorCode dir_org(Assembly& as, uint16_t argument);
ErrorCode dir_segment(Assembly& as, uint16_t argument);
ErrorCode dir_equ(Assembly& as, uint16_t argument);
ErrorCode dir_memsize(Assembly& as, uint16_t argument);
ErrorCode dir_cmap(Assembly& as, uint16_t argument);
ErrorCode dir_end(Assembly& as, uint16_t argument);
ErrorCode dir_opt(Assembly& as, uint16_t argument);

// Conditionals: open, flip and close a conditional block; processed even while lines are skipped.
ErrorCode dir_if(Assembly& as, uint16_t argument);
ErrorCode dir_else(Assembly& as, uint16_t argument);
ErrorCode dir_endif(Assembly& as, uint16_t argument);

// Macros: record a definition; refuse a macro-only word outside an expansion (exitm uses pop_macro_level).
ErrorCode dir_macro(Assembly& as, uint16_t argument);
ErrorCode dir_outside_macro(Assembly& as, uint16_t argument);

// Include: push a source file, or load a binary, S-record or Intel-hex file into memory.
ErrorCode dir_include(Assembly& as, uint16_t argument);

// Listing: switch the listing off and on, start a page, set the title.
ErrorCode dir_listing(Assembly& as, uint16_t argument);

// Structs: define a structure and its members from the body lines.
ErrorCode dir_struct(Assembly& as, uint16_t argument);

}  // namespace tolva
