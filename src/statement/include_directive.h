#pragma once
// The include directive: pushes a source file, or loads a binary, S-record
// or Intel-hex file into memory.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct Assembly;

ErrorCode dir_include(Assembly& as, uint16_t argument);

}  // namespace tolva
