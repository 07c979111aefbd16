#pragma once
// Where a run's text for a person goes: its messages, and its errors and
// progress. The command line hands in its standard output and standard error;
// a library run hands in streams of its own. Nothing else in the assembler writes to
// the host's console.

#include "tolva/platform.h"

namespace tolva {

struct Console {
    OutputStream& messages;  ///< banners, summaries, messages, and the listing when it goes to the console
    /// the GNU-form diagnostics, the line counter and, with "-v", the names of the files read,
    /// and the failure to write the messages
    OutputStream& errors;
};

/// The host's own console: standard output for the messages, standard error for the errors and the progress.
inline Console host_console(Platform& platform) { return {platform.standard_output(), platform.standard_error()}; }

}  // namespace tolva
