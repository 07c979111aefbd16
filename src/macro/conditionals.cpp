// Conditional assembly: `if`, `else` and `endif`.
//
// Each condition opened inside assembled code gets an entry in `condActive`;
// the statement loop skips statements while the innermost entry is clear. An
// `if` met inside a skipped block gets no entry: it is only counted in
// `condSkipNesting`, so that its `else` and `endif` can be matched without
// changing the skipped state. The statement loop calls these handlers even
// inside skipped blocks, because their mnemonic rows are conditional.

#include <cstddef>

#include "assembly.h"
#include "macro/macro_directives.h"

namespace tolva {

namespace {

/// The entry of the innermost open condition.
bool& innermost(ConditionalState& state) { return state.condActive[static_cast<size_t>(state.condDepth)]; }

}  // namespace

ErrorCode dir_if(Assembly& as, uint16_t) {
    ConditionalState& state = as.conditionals;
    // A value not known in this pass counts as false.
    const ValueEntry& operand = as.values.top();
    const bool condition = operand.type != ValueType::undefined && operand.value != 0;
    if (state.condSkipNesting > 0) {
        ++state.condSkipNesting;
        return ErrorCode::ok;
    }
    if (innermost(state)) {
        // The `if` is ignored, so its `endif` closes the enclosing condition.
        if (state.condDepth >= ConditionalState::maxDepth) return ErrorCode::stackOverflow;
        ++state.condDepth;
        innermost(state) = condition;
        if (as.diagnostics.keeps_positions()) {
            state.openedAt[static_cast<size_t>(state.condDepth)] = as.diagnostics.current_position(nullptr);
        }
        return ErrorCode::ok;
    }
    ++state.condSkipNesting;
    return ErrorCode::ok;
}

ErrorCode dir_else(Assembly& as, uint16_t) {
    ConditionalState& state = as.conditionals;
    if (state.condDepth == 0) return ErrorCode::elseWithoutIf;
    // An `else` of a condition inside a skipped block changes nothing; any
    // other `else` inverts, so a second one switches assembly back.
    if (state.condSkipNesting == 0) innermost(state) = !innermost(state);
    return ErrorCode::ok;
}

ErrorCode dir_endif(Assembly& as, uint16_t) {
    ConditionalState& state = as.conditionals;
    if (state.condDepth == 0) return ErrorCode::elseWithoutIf;
    if (state.condSkipNesting > 0) --state.condSkipNesting;
    else --state.condDepth;
    return ErrorCode::ok;
}

}  // namespace tolva
