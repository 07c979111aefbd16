#pragma once
// One run of the assembler: the command line, both passes, the summaries and
// the exit status.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tolva {

struct Assembly;

/// Runs the assembler with the arguments (without the program name) on the
/// platform and returns the exit status. Never ends the process itself.
int run(const std::vector<std::string>& arguments, Platform& platform);

/// The same on a context that the caller owns and may inspect afterwards.
int run(Assembly& as, const std::vector<std::string>& arguments);

/// The same with the options already in `as.options`, as a library client gives them.
int run_with_options(Assembly& as);

}  // namespace tolva
