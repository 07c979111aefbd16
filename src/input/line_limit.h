#pragma once
// The bound on the lines a pass reads ("--max-lines"): a repetition or macro
// expansion that does not end, or endless input, stops the pass with one error
// instead of running for hours.

namespace tolva {

struct InputContext;

/// Counts one line read in the pass, of any level. The first line past the
/// limit stops the pass: the error is reported at that line and the input ends
/// there. True once the limit is passed.
bool line_limit_reached(InputContext& context);

}  // namespace tolva
