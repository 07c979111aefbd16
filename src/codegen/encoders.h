#pragma once
// The instruction handlers of the mnemonic table: each encodes a statement's
// parsed operands into machine code. The argument is an opcode or, where named
// below (and in codegen/instruction_forms.h), a variant.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct EncoderContext;

/// The argument is an index into instruction_forms::impliedRows.
ErrorCode encode_implied(EncoderContext& context, uint16_t argument);
/// ret and retr: an implied instruction after which the chip does not run on.
ErrorCode encode_return(EncoderContext& context, uint16_t argument);
ErrorCode encode_nop(EncoderContext& context, uint16_t argument);
ErrorCode encode_alu(EncoderContext& context, uint16_t argument);

/// The argument is an index into instruction_forms::conditionalJumps.
ErrorCode encode_short_jump(EncoderContext& context, uint16_t argument);
/// Whether a conditional jump or djnz at `location` reaches `target` in its
/// two-byte form: a program address in the page of the jump's second byte.
bool reaches_in_short_form(uint16_t location, uint16_t memoryLimit, int32_t target);

ErrorCode encode_call(EncoderContext& context, uint16_t argument);

/// Arguments of encode_jmp.
namespace jump_variant {
inline constexpr uint16_t jmp = 0;
inline constexpr uint16_t jmpp = 1;
}  // namespace jump_variant
ErrorCode encode_jmp(EncoderContext& context, uint16_t argument);

/// Arguments of encode_clr_cpl.
namespace bit_operation {
inline constexpr uint16_t clr = 0;
inline constexpr uint16_t cpl = 1;
}  // namespace bit_operation
ErrorCode encode_clr_cpl(EncoderContext& context, uint16_t argument);
ErrorCode encode_en_dis(EncoderContext& context, uint16_t argument);
ErrorCode encode_xchd(EncoderContext& context, uint16_t argument);

/// Arguments of encode_in_out.
namespace port_transfer {
inline constexpr uint16_t in = 0;
inline constexpr uint16_t ins = 1;
inline constexpr uint16_t outl = 2;
inline constexpr uint16_t out = 3;
}  // namespace port_transfer
ErrorCode encode_in_out(EncoderContext& context, uint16_t argument);

/// Arguments of encode_inc_dec.
namespace inc_dec {
inline constexpr uint16_t inc = 0;
inline constexpr uint16_t dec = 1;
}  // namespace inc_dec
ErrorCode encode_inc_dec(EncoderContext& context, uint16_t argument);

/// Arguments of encode_mov.
namespace move_variant {
inline constexpr uint16_t mov = 0;
inline constexpr uint16_t movx = 1;  ///< external data memory
inline constexpr uint16_t movd = 2;  ///< the expander ports
}  // namespace move_variant
ErrorCode encode_mov(EncoderContext& context, uint16_t argument);

ErrorCode encode_sel(EncoderContext& context, uint16_t argument);
ErrorCode encode_strt(EncoderContext& context, uint16_t argument);

}  // namespace tolva
