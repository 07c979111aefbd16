#pragma once
// Which pass runs, and what it has counted so far.

#include <cstdint>

namespace tolva {

struct PassState {
    /// 0 in pass 1, 1 in pass 2.
    int16_t passIndex = 0;
    /// Errors of the current pass. Wider than the 16 bits of the line numbers:
    /// a count that wrapped to 0 would pass a failed pass as a clean one.
    uint32_t errorCount = 0;
    /// Source lines read in the current pass, counted in 32 bits like the errors.
    uint32_t linesRead = 0;
    /// The lines of any input level (files, macro expansions, repetitions) the
    /// pass may still read before the line limit stops it.
    uint64_t linesLeft = UINT64_MAX;
    /// The pass stopped at the line limit: the end of its input is not the end
    /// of the source, so nothing is reported as left open or undefined.
    bool stoppedAtLineLimit = false;
    /// The processor's code for the debug file; set once, before pass 1.
    uint32_t processorCode = 0;
    /// Pass 1 runs again to settle forward references: nothing it does may
    /// reach the console, the listing or the debug file.
    bool repeating = false;

    /// `lineLimit` 0 is no limit.
    void begin_pass(int16_t pass, uint32_t lineLimit) {
        passIndex = pass;
        errorCount = 0;
        linesRead = 0;
        linesLeft = lineLimit == 0 ? UINT64_MAX : lineLimit;
        stoppedAtLineLimit = false;
    }
};

}  // namespace tolva
