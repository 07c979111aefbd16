#pragma once
// The chip in force: "--cpu" chooses it for the start of each pass, and the
// `cpu` statement switches to another from that statement on.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct Assembly;

/// Puts the chip of "--cpu" (the 8048 without it) in force, as at the start of a pass.
void select_start_chip(Assembly& as);

/// cpu NAME: the chip of that name, one that "--cpu" takes, from here on: its
/// instruction set and, while no `memsize` has set one, its memory size.
/// "Invalid format" for a missing or unknown name.
ErrorCode dir_cpu(Assembly& as, uint16_t argument);

}  // namespace tolva
