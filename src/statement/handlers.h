#pragma once
// The handlers that the mnemonic table names. Each one assembles one kind of
// statement after its operands have been parsed: it reads the value stack and
// the operand form, receives its row's argument and returns ok or an error.
// Where the argument selects a variant of the handler rather than carrying an
// opcode, its values are named below, beside the handler.

#include <cstdint>

#include "codegen/segments.h"
#include "error_code.h"

namespace tolva {

struct Assembly;

// Instructions: encode the operands into machine code; the argument is an opcode, a base opcode or a variant.
ErrorCode encode_implied(Assembly& as, uint16_t argument);
ErrorCode encode_nop(Assembly& as, uint16_t argument);
ErrorCode encode_alu(Assembly& as, uint16_t argument);

/// Arguments of encode_short_jump besides the conditional jumps' opcodes.
namespace short_jump {
inline constexpr uint16_t djnz = 0xFFFF;  ///< the opcode comes from the register
}  // namespace short_jump
ErrorCode encode_short_jump(Assembly& as, uint16_t argument);

ErrorCode encode_call(Assembly& as, uint16_t argument);

/// Arguments of encode_jmp.
namespace jump_variant {
inline constexpr uint16_t jmp = 0;
inline constexpr uint16_t jmpp = 1;
}  // namespace jump_variant
ErrorCode encode_jmp(Assembly& as, uint16_t argument);

ErrorCode encode_clr_cpl(Assembly& as, uint16_t argument);
ErrorCode encode_en_dis(Assembly& as, uint16_t argument);
ErrorCode encode_xchd(Assembly& as, uint16_t argument);

/// Arguments of encode_in_out.
namespace port_transfer {
inline constexpr uint16_t in = 0;
inline constexpr uint16_t ins = 1;
inline constexpr uint16_t outl = 2;
inline constexpr uint16_t out = 3;
}  // namespace port_transfer
ErrorCode encode_in_out(Assembly& as, uint16_t argument);

/// Arguments of encode_inc_dec.
namespace inc_dec {
inline constexpr uint16_t inc = 0;
inline constexpr uint16_t dec = 1;
}  // namespace inc_dec
ErrorCode encode_inc_dec(Assembly& as, uint16_t argument);

/// Arguments of encode_mov.
namespace move_variant {
inline constexpr uint16_t mov = 0;
inline constexpr uint16_t movx = 1;  ///< external data memory
inline constexpr uint16_t movd = 2;  ///< the expander ports
}  // namespace move_variant
ErrorCode encode_mov(Assembly& as, uint16_t argument);

ErrorCode encode_sel(Assembly& as, uint16_t argument);
ErrorCode encode_strt(Assembly& as, uint16_t argument);

// Data and location: emit data, reserve space, move the location counter, define constants, set options.
ErrorCode dir_db(Assembly& as, uint16_t argument);

/// Arguments of dir_dw_dd.
namespace data_width {
inline constexpr uint16_t word = 0;        ///< dw
inline constexpr uint16_t doubleWord = 1;  ///< dd
}  // namespace data_width
ErrorCode dir_dw_dd(Assembly& as, uint16_t argument);

/// Arguments of dir_space.
namespace space_kind {
inline constexpr uint16_t reserve = 0;  ///< ds
inline constexpr uint16_t align = 1;
}  // namespace space_kind
ErrorCode dir_space(Assembly& as, uint16_t argument);

ErrorCode dir_org(Assembly& as, uint16_t argument);
/// The argument is the segment (codegen/segments.h).
ErrorCode dir_segment(Assembly& as, uint16_t argument);

/// Arguments of dir_equ.
namespace named_value {
inline constexpr uint16_t constant = 0;  ///< equ
inline constexpr uint16_t variable = 1;  ///< set and "="
}  // namespace named_value
ErrorCode dir_equ(Assembly& as, uint16_t argument);

ErrorCode dir_memsize(Assembly& as, uint16_t argument);
ErrorCode dir_cmap(Assembly& as, uint16_t argument);
ErrorCode dir_end(Assembly& as, uint16_t argument);

/// Arguments of dir_opt.
namespace optimization {
inline constexpr uint16_t on = 0;       ///< opt
inline constexpr uint16_t off = 0xFFFF;  ///< noopt
}  // namespace optimization
ErrorCode dir_opt(Assembly& as, uint16_t argument);

// Conditionals: open, flip and close a conditional block; processed even while lines are skipped.
ErrorCode dir_if(Assembly& as, uint16_t argument);
ErrorCode dir_else(Assembly& as, uint16_t argument);
ErrorCode dir_endif(Assembly& as, uint16_t argument);

// Macros: record a definition; refuse a macro-only word outside an expansion (exitm uses pop_macro_level).
ErrorCode dir_macro(Assembly& as, uint16_t argument);
/// Returns its argument as the error: see `error_argument`.
ErrorCode dir_outside_macro(Assembly& as, uint16_t argument);

/// An error code as a handler argument.
constexpr uint16_t error_argument(ErrorCode code) { return static_cast<uint16_t>(code); }

// Include: push a source file, or load a binary, S-record or Intel-hex file into memory.
ErrorCode dir_include(Assembly& as, uint16_t argument);

// Listing: switch the listing off and on, start a page, set the title.
/// Arguments of dir_listing.
namespace listing_control {
inline constexpr uint16_t nolist = 0;
inline constexpr uint16_t list = 1;
inline constexpr uint16_t page = 2;
inline constexpr uint16_t title = 3;
}  // namespace listing_control
ErrorCode dir_listing(Assembly& as, uint16_t argument);

// Structs: define a structure and its members from the body lines.
ErrorCode dir_struct(Assembly& as, uint16_t argument);

}  // namespace tolva
