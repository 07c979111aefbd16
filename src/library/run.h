#pragma once
// One run of the assembler on a context: both passes, the summaries, the
// outputs, closing them and cleaning up after a failure, and the exit status.

namespace tolva {

struct Assembly;

/// Runs the assembler with the options in `as.options` and returns the exit
/// status. Never ends the process itself.
int run_assembly(Assembly& as);

}  // namespace tolva
