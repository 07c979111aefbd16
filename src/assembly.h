#pragma once
// The context of one assembly run. Everything the run changes lives here, so
// that runs are independent of one another and need no process-wide state.

#include <cstdint>
#include <vector>

#include "driver/options.h"
#include "error_code.h"
#include "input/input_stack.h"
#include "listing/listing_state.h"
#include "macro/conditional_state.h"
#include "operand/lexer_state.h"
#include "platform/platform.h"

namespace tolva {

/// One reported diagnostic, kept so that tests can assert on codes.
struct ReportedError {
    ErrorCode code;
    int16_t passIndex;
    uint16_t line;   // line number of the top input level
};

struct Assembly {
    explicit Assembly(Platform& platform) : platform(platform) {}
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    Platform& platform;
    AssemblerOptions options;

    // Run-wide values. Of these, only `optimizationState` (when 0 or 1) and
    // the listing's page position and title survive into pass 2; the driver
    // resets the rest at the start of each pass.
    int16_t passIndex = 0;
    uint16_t errorCount = 0;
    uint16_t linesRead = 0;
    int16_t listingLevel = 0;
    bool listingStarted = false;
    uint16_t expansionCounter = 1;
    int16_t optimizationState = 0;
    uint32_t processorCode = 0;
    uint16_t locationCounter = 0;
    uint8_t currentSegment = 0;

    InputStack input;
    LexerState lexer;
    ConditionalState conditionals;
    ListingState listing;

    std::vector<ReportedError> reportedErrors;
};

}  // namespace tolva
