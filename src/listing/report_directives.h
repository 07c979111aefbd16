#pragma once
// The directives that print a text of the program's own: `error`, `warning`
// and `message`, and `assert`, which prints its text when its condition fails.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct ListingContext;

/// Arguments of dir_report.
namespace report_kind {
inline constexpr uint16_t error = 0;    ///< an error of the pass, counted
inline constexpr uint16_t warning = 1;  ///< a warning with the position, printed in pass 2
inline constexpr uint16_t message = 2;  ///< a line of its own, printed in pass 2
}  // namespace report_kind

/// error, warning and message, by the argument; the text is the string operand.
ErrorCode dir_report(ListingContext& context, uint16_t argument);

/// assert EXPR[, "text"]: in pass 2, where every value is settled, a zero
/// value is an error with the text, or "Assertion failed" without one. The
/// operand is read in the grammar of `cmap` (an expression, then a list).
ErrorCode dir_assert(ListingContext& context, uint16_t argument);

}  // namespace tolva
