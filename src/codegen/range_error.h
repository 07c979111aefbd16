#pragma once
// The error of a value outside the range an operand allows.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

class Reporter;

/// Returns ErrorCode::valueOutOfRange; the GNU form of the diagnostic names
/// the value and the range from `lowest` to `highest`.
ErrorCode out_of_range(Reporter& reporter, int32_t value, int32_t lowest, int32_t highest);

/// The same for a value that is no program address under `memoryLimit`, the memory limit in force.
ErrorCode program_address_out_of_range(Reporter& reporter, uint16_t memoryLimit, int32_t value);

}  // namespace tolva
