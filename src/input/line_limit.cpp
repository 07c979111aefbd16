#include "input/line_limit.h"

#include <string>

#include "assembler_options.h"
#include "error_code.h"
#include "input/input_context.h"
#include "input/input_stack.h"
#include "listing/diagnostics.h"
#include "pass_state.h"

namespace tolva {

namespace {

void stop_at_line_limit(InputContext& context, uint32_t limit) {
    context.pass.stoppedAtLineLimit = true;
    const std::string message =
        "more than " + std::to_string(limit) + " lines: " + std::string(error_message(ErrorCode::lineLimit));
    context.diagnostics.report(ErrorCode::lineLimit, message);
    context.input.abandoned = true;
}

}  // namespace

bool line_limit_reached(InputContext& context, uint64_t lines) {
    PassState& pass = context.pass;
    const uint32_t limit = context.options.lineLimit;
    pass.inputLines += lines;
    if (pass.inputLines <= limit || limit == 0) return false;
    if (!pass.stoppedAtLineLimit) stop_at_line_limit(context, limit);
    return true;
}

}  // namespace tolva
