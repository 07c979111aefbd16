/*
 * Ends a pass that has used up its line allowance: the first call reports the error, blanks the
 * current line and marks the input abandoned.
 */
#include "input/line_limit.h"

#include <string>

#include "input/input_stack.h"
#include "reporter.h"
#include "tolva/assembler_options.h"
#include "tolva/error_code.h"

namespace tolva {

bool stop_at_line_limit(InputContext& context) {
    // A refused count leaves linesLeft unchanged, so later calls can arrive here; the flag keeps
    // the error single.
    if (context.pass.stoppedAtLineLimit) return true;
    context.pass.stoppedAtLineLimit = true;
    const std::string message = "more than " + std::to_string(context.options.lineLimit) +
                                " lines: " + std::string(error_message(ErrorCode::lineLimit));
    context.reporter.report(ErrorCode::lineLimit, message);
    context.input.lineBuffer[0] = '\n';
    context.input.lineBuffer[1] = '\0';
    context.input.abandoned = true;
    return true;
}

}  // namespace tolva
