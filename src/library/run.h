#pragma once
// One run of the assembler on a context: both passes, the summaries, the
// outputs, closing them and cleaning up after a failure, and the exit status.

#include <functional>

#include "tolva/assembler_options.h"

namespace tolva {

struct Assembly;

/// Runs the assembler with the options in `as.options` and returns the exit
/// status. Never ends the process itself.
int run_assembly(Assembly& as);

/// The same with the options that `readOptions` gives, read inside the run:
/// when reading them ends the run (an ExitRequest), it closes as any other run.
int run_assembly(Assembly& as, const std::function<AssemblerOptions()>& readOptions);

}  // namespace tolva
