// `error`, `warning` and `message`. An error counts in the pass that meets
// it, so one in pass 1 ends the run after pass 1 as any error does. Warnings
// and messages print in pass 2 alone, once per run: pass 1 may run again to
// settle forward references, and it holds back what it prints.

#include "listing/report_directives.h"

#include <string>

#include "assembly.h"
#include "listing/diagnostics.h"

namespace tolva {

ErrorCode dir_report(Assembly& as, uint16_t argument) {
    const std::string text = as.values.pop().text;
    if (argument == report_kind::error) {
        as.diagnostics.report_text(text);
        return ErrorCode::ok;
    }
    if (as.pass.passIndex == 0) return ErrorCode::ok;
    if (argument == report_kind::warning) as.diagnostics.warn(text);
    else as.diagnostics.print_message(text + "\n", "note", text);
    return ErrorCode::ok;
}

}  // namespace tolva
