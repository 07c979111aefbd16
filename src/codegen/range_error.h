#pragma once
// The error of a value outside the range an operand allows.

#include <cstdint>

#include "error_code.h"

namespace tolva {

struct Assembly;

/// Returns ErrorCode::valueOutOfRange; the GNU form of the diagnostic names
/// the value and the range from `lowest` to `highest`.
ErrorCode out_of_range(Assembly& as, int32_t value, int32_t lowest, int32_t highest);

}  // namespace tolva
