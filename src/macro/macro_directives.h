#pragma once
// The directives of macros and conditional assembly: `if`, `ifdef`, `ifndef`,
// `elseif`, `else` and `endif` (processed even while lines are skipped),
// `macro`, and `endm` and `local` outside a definition, `exitm`, and the
// repetition blocks.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct Assembly;

ErrorCode dir_if(Assembly& as, uint16_t argument);
/// Arguments of dir_ifdef: which answer opens the block.
namespace defined_test {
inline constexpr uint16_t ifdef = 0;   ///< the name is defined
inline constexpr uint16_t ifndef = 1;  ///< the name is not defined
}  // namespace defined_test
ErrorCode dir_ifdef(Assembly& as, uint16_t argument);
ErrorCode dir_elseif(Assembly& as, uint16_t argument);
ErrorCode dir_else(Assembly& as, uint16_t argument);
ErrorCode dir_endif(Assembly& as, uint16_t argument);

ErrorCode dir_macro(Assembly& as, uint16_t argument);
/// Returns its argument as the error: see `error_argument`.
ErrorCode dir_outside_macro(Assembly& as, uint16_t argument);
/// Ends the macro expansion on top; ErrorCode::outsideMacro outside one.
ErrorCode dir_exitm(Assembly& as, uint16_t argument);

/// The repetition blocks: `rept n` repeats its body n times; `irp` once for
/// each argument, `irpc` (argument perCharacter) once for each character of
/// its text, the parameter replaced by it. The body is read up to `endr`.
namespace repetition_kind {
inline constexpr uint16_t perArgument = 0;
inline constexpr uint16_t perCharacter = 1;
}  // namespace repetition_kind
ErrorCode dir_rept(Assembly& as, uint16_t argument);
ErrorCode dir_irp(Assembly& as, uint16_t argument);

/// An error code as a handler argument.
constexpr uint16_t error_argument(ErrorCode code) { return static_cast<uint16_t>(code); }

}  // namespace tolva
