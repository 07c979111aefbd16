#pragma once
// The command line as a client of the library: the arguments are read into
// options, and the library runs the assembler with them on the platform's
// console.

#include <string>
#include <vector>

#include "tolva/platform.h"

namespace tolva {

/// Runs the assembler with the arguments (without the program name) on the
/// platform and returns the exit status. Never ends the process itself.
int run(const std::vector<std::string>& arguments, Platform& platform);

}  // namespace tolva
