// Conditional assembly: `if`, `ifdef`, `ifndef`, `elseif`, `else` and `endif`.
//
// Each condition opened inside assembled code gets an entry in `condActive`;
// the statement loop skips statements while the innermost entry is clear. An
// `if` met inside a skipped block gets no entry: it is only counted in
// `condSkipNesting`, so that its `else` and `endif` can be matched without
// changing the skipped state. The statement loop calls these handlers even
// inside skipped blocks, because their mnemonic rows are conditional.

#include <cstddef>
#include <string_view>

#include "macro/conditional_state.h"
#include "macro/macro_context.h"
#include "macro/macro_directives.h"
#include "macro/macro_host.h"
#include "operand/lexer_state.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "symbols/symbol_table.h"

namespace tolva {

namespace {

size_t innermost_level(const ConditionalState& state) { return static_cast<size_t>(state.condDepth); }

/// The entry of the innermost open condition.
bool& innermost(ConditionalState& state) { return state.condActive[innermost_level(state)]; }

/// The operand of `if` and `elseif`: a value not known in this pass counts as false.
bool operand_is_true(const MacroContext& context) {
    const ValueEntry& operand = context.values.top();
    return operand.type != ValueType::undefined && operand.value != 0;
}

/// Opens a condition whose first branch is taken when `condition` holds.
ErrorCode open_condition(MacroContext& context, bool condition) {
    ConditionalState& state = context.conditionals;
    if (state.condSkipNesting > 0 || !innermost(state)) {
        ++state.condSkipNesting;
        return ErrorCode::ok;
    }
    // The `if` is ignored, so its `endif` closes the enclosing condition.
    if (state.condDepth >= ConditionalState::maxDepth) return ErrorCode::stackOverflow;
    ++state.condDepth;
    const size_t level = innermost_level(state);
    state.condActive[level] = condition;
    state.branchTaken[level] = condition;
    state.elseSeen[level] = false;
    if (context.reporter.keeps_positions()) state.openedAt[level] = context.reporter.current_position(nullptr);
    return ErrorCode::ok;
}

bool is_end_of_line(Token token) { return token == token::newline || token == token::newline2; }

/// The operand of `ifdef` and `ifndef`, a name alone, read without looking it
/// up: a name asked about is not thereby used. Empty when the operand is anything else.
std::string_view read_name_operand(MacroContext& context) {
    if (context.statement.next_word() != token::identifier) return {};
    const std::string_view name = context.lexer.tokenText;
    return is_end_of_line(context.statement.next_word()) ? name : std::string_view{};
}

/// Defined at this point of this run of pass 1: a name only used so far, or
/// carried over from an earlier run and not yet defined again, is not.
bool defined_now(MacroContext& context, std::string_view name) {
    const Symbol* symbol = context.symbols.find_symbol(name).node;
    return symbol != nullptr && symbol->type != SymbolType::undefined && symbol->type != SymbolType::carried;
}

/// Pass 1 asks the symbol table and keeps the answer; pass 2 takes pass 1's answers in turn.
bool defined_answer(MacroContext& context, std::string_view name) {
    ConditionalState& state = context.conditionals;
    if (context.pass.passIndex == 0) {
        const bool defined = defined_now(context, name);
        state.definedAnswers.push_back(defined);
        return defined;
    }
    if (state.nextDefinedAnswer >= state.definedAnswers.size()) return false;
    return state.definedAnswers[state.nextDefinedAnswer++];
}

}  // namespace

ErrorCode dir_if(MacroContext& context, uint16_t) { return open_condition(context, operand_is_true(context)); }

ErrorCode dir_ifdef(MacroContext& context, uint16_t argument) {
    const std::string_view name = read_name_operand(context);
    if (name.empty()) return ErrorCode::syntaxError;
    const bool defined = defined_answer(context, name);
    return open_condition(context, defined == (argument == defined_test::ifdef));
}

ErrorCode dir_elseif(MacroContext& context, uint16_t) {
    ConditionalState& state = context.conditionals;
    if (state.condDepth == 0) return ErrorCode::elseWithoutIf;
    // An `elseif` of a condition inside a skipped block changes nothing.
    if (state.condSkipNesting > 0) return ErrorCode::ok;
    const size_t level = innermost_level(state);
    if (state.elseSeen[level]) return ErrorCode::elseWithoutIf;
    const bool taken = !state.branchTaken[level] && operand_is_true(context);
    state.condActive[level] = taken;
    state.branchTaken[level] = state.branchTaken[level] || taken;
    return ErrorCode::ok;
}

ErrorCode dir_else(MacroContext& context, uint16_t) {
    ConditionalState& state = context.conditionals;
    if (state.condDepth == 0) return ErrorCode::elseWithoutIf;
    // An `else` of a condition inside a skipped block changes nothing. Any
    // other `else` takes its branch when no branch before it was taken; each
    // `else` switches again, so a second one switches back.
    if (state.condSkipNesting == 0) {
        const size_t level = innermost_level(state);
        state.condActive[level] = !state.branchTaken[level];
        state.branchTaken[level] = state.condActive[level];
        state.elseSeen[level] = true;
    }
    return ErrorCode::ok;
}

ErrorCode dir_endif(MacroContext& context, uint16_t) {
    ConditionalState& state = context.conditionals;
    if (state.condDepth == 0) return ErrorCode::elseWithoutIf;
    if (state.condSkipNesting > 0) --state.condSkipNesting;
    else --state.condDepth;
    return ErrorCode::ok;
}

}  // namespace tolva
