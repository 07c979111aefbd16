#pragma once
// Where a run's text for a person goes: its messages and its progress. The
// command line hands in its standard output and standard error; a library
// run hands in streams of its own. Nothing else in the assembler writes to
// the host's console.

#include "tolva/platform.h"

namespace tolva {

struct Console {
    OutputStream& messages;  ///< banners, summaries, messages, and the listing when it goes to the console
    OutputStream& progress;  ///< the line counter and the names of the files read, with "-v"
};

/// The host's own console: standard output for the messages, standard error for the progress.
inline Console host_console(Platform& platform) { return {platform.standard_output(), platform.standard_error()}; }

}  // namespace tolva
