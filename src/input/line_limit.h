#pragma once
// The bound on the lines a pass reads ("--max-lines"): a repetition or macro
// expansion that does not end, or endless input, stops the pass with one error
// instead of running for hours.

#include <cstdint>

namespace tolva {

struct InputContext;

/// Counts lines read in the pass, of any level: one delivered line, or what
/// the rest of an over-long line counts for. The first line past the limit
/// stops the pass: the error is reported at that line and the input ends
/// there. True once the limit is passed.
bool line_limit_reached(InputContext& context, uint64_t lines = 1);

}  // namespace tolva
