#pragma once
// What the listing directives and the directives that report a text of the
// program's own touch: the listing, the options, the pass, the parsed
// operand and its values, and the diagnostics.

#include "listing/diagnostics.h"
#include "listing/listing_state.h"
#include "operand/operand_state.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "tolva/assembler_options.h"

namespace tolva {

struct ListingContext {
    ListingState& listing;
    const AssemblerOptions& options;
    const PassState& pass;
    const OperandState& operands;
    ValueStack& values;
    Diagnostics& diagnostics;
};

}  // namespace tolva
