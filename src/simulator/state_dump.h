#pragma once
// What --dump prints at the end of a run: the registers and flags, the
// chip's data memory, its ports, and the board's external data memory and
// expander ports when it has them.

#include <iosfwd>

#include "sim/board.h"
#include "sim/machine.h"

namespace tolva {

void write_state_dump(std::ostream& out, const sim::Machine& machine, const sim::Board& board, bool hasExpander);

}  // namespace tolva
