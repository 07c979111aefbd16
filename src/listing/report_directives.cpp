// `error`, `warning`, `message` and `assert`. An error counts in the pass that meets
// it, so one in pass 1 ends the run after pass 1 as any error does. Warnings
// and messages print in pass 2 alone, once per run: pass 1 may run again to
// settle forward references, and it holds back what it prints.

#include "listing/report_directives.h"

#include <string>

#include "listing/listing_context.h"
#include "operand/operand_forms.h"

namespace tolva {

ErrorCode dir_report(ListingContext& context, uint16_t argument) {
    const std::string text = context.values.pop().text;
    if (argument == report_kind::error) {
        context.diagnostics.report_text(text);
        return ErrorCode::ok;
    }
    if (context.pass.passIndex == 0) return ErrorCode::ok;
    if (argument == report_kind::warning) context.diagnostics.warn(text);
    else context.diagnostics.print_note(text);
    return ErrorCode::ok;
}

ErrorCode dir_assert(ListingContext& context, uint16_t) {
    const int16_t form = context.operands.operandForm;
    if (is_form(form, CmapForm::restoreIdentity)) return ErrorCode::syntaxError;
    std::string text = "Assertion failed";
    if (is_form(form, CmapForm::listFromIndex)) {
        // After the condition one string alone.
        if (context.values.size() != 2 || context.values.top().type != ValueType::string) return ErrorCode::syntaxError;
        text = context.values.top().text;
    }
    // Pass 1 does not know the names defined further down yet.
    if (context.pass.passIndex == 0) return ErrorCode::ok;
    const ValueEntry& condition = context.values.at(0);
    if (condition.type == ValueType::number && condition.value == 0) context.diagnostics.report_text(text);
    return ErrorCode::ok;
}

}  // namespace tolva
