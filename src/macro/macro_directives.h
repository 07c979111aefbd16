#pragma once
// The directives of macros and conditional assembly: `if`, `ifdef`, `ifndef`,
// `elseif`, `else` and `endif` (processed even while lines are skipped),
// `macro`, and `endm` and `local` outside a definition, `exitm`, and the
// repetition blocks.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct MacroContext;

ErrorCode dir_if(MacroContext& context, uint16_t argument);
/// Arguments of dir_ifdef: which answer opens the block.
namespace defined_test {
inline constexpr uint16_t ifdef = 0;   ///< the name is defined
inline constexpr uint16_t ifndef = 1;  ///< the name is not defined
}  // namespace defined_test
ErrorCode dir_ifdef(MacroContext& context, uint16_t argument);
ErrorCode dir_elseif(MacroContext& context, uint16_t argument);
ErrorCode dir_else(MacroContext& context, uint16_t argument);
ErrorCode dir_endif(MacroContext& context, uint16_t argument);

ErrorCode dir_macro(MacroContext& context, uint16_t argument);
/// Returns its argument as the error: see `error_argument`.
ErrorCode dir_outside_macro(MacroContext& context, uint16_t argument);
/// Ends the macro expansion on top; ErrorCode::outsideMacro outside one.
ErrorCode dir_exitm(MacroContext& context, uint16_t argument);

/// The repetition blocks: `rept n` repeats its body n times; `irp` once for
/// each argument, `irpc` (argument perCharacter) once for each character of
/// its text, the parameter replaced by it. The body is read up to `endr`.
namespace repetition_kind {
inline constexpr uint16_t perArgument = 0;
inline constexpr uint16_t perCharacter = 1;
}  // namespace repetition_kind
ErrorCode dir_rept(MacroContext& context, uint16_t argument);
ErrorCode dir_irp(MacroContext& context, uint16_t argument);

/// An error code as a handler argument.
constexpr uint16_t error_argument(ErrorCode code) { return static_cast<uint16_t>(code); }

}  // namespace tolva
