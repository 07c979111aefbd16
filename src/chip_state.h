#pragma once
// The chip whose instruction set is in force: the one "--cpu" names at the
// start of every pass, then the one of the last `cpu` statement.

#include <string_view>

#include "tolva/instruction_set.h"

namespace tolva {

struct ChipState {
    InstructionSet instructionSet = InstructionSet::mcs48;
    /// The chip as the page header names it; empty while no chip has been named.
    std::string_view name;
};

}  // namespace tolva
