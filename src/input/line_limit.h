#pragma once
// The bound on the lines a pass reads ("--max-lines"): a repetition or macro
// expansion that does not end, or endless input, stops the pass with one error
// instead of running for hours.

#include <cstdint>

#include "input/input_context.h"
#include "pass_state.h"

namespace tolva {

/// Past the limit: stops the pass at its first line past it (the error is
/// reported at that line, which is emptied, and the input ends there) and
/// returns true.
bool stop_at_line_limit(InputContext& context);

/// Counts lines read in the pass, of any level: one delivered line, or what
/// the rest of an over-long line counts for. True once the limit is passed.
/// Inline: every line of every level comes here.
inline bool line_limit_reached(InputContext& context, uint64_t lines = 1) {
    PassState& pass = context.pass;
    if (lines <= pass.linesLeft) {
        pass.linesLeft -= lines;
        return false;
    }
    return stop_at_line_limit(context);
}

}  // namespace tolva
