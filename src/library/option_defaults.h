#pragma once
// The options a run starts from before anything is asked for, and the steps
// that every way of giving options ends with: the include path of the
// environment and the listing levels.

#include <string_view>

#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

/// Every default, with the banner of this assembler.
AssemblerOptions default_options();

/// Adds an entry to the include path, which is cut at its longest (255 characters).
void append_include_entry(AssemblerOptions& options, std::string_view entry);

/// The include path of the INCLUDE environment variable goes after the ones
/// already given; then the listing levels are settled: a listing named
/// without a level lists pass 2 (`levelGiven`: a level was asked for with
/// "-p", "-l" or "-t"), and a pass with level 0 lists nothing.
void settle_options(AssemblerOptions& options, Platform& platform, bool levelGiven);

}  // namespace tolva
