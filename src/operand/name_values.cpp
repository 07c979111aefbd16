#include "operand/name_values.h"

#include "assembly.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "listing/diagnostics.h"
#include "macro/forward_condition.h"
#include "operand/lexer.h"
#include "operand/rule_actions.h"
#include "operand/value_stack.h"

namespace tolva {

namespace {

/// Pushes the value of a name, which a jump's checks may name; an unknown
/// name in a condition has no symbol.
void push_name_value(Assembly& as, ValueType type, int32_t value, const Symbol* name) {
    if (!as.values.push_name_value(type, value, name)) as.diagnostics.report(ErrorCode::stackOverflow);
}

}  // namespace

Token value_of_name(Assembly& as) {
    const uint32_t mainFileLine = as.input.levels.empty() ? uint32_t{0} : as.input.levels[0].lineNumber;
    const SymbolTable::Lookup found = as.symbols.lookup_symbol_value(
        as.lexer.tokenText, as.statement.conditionalStatement, mainFileLine);
    if (as.statement.conditionalStatement) note_condition_name(as.macroContext, as.lexer.tokenText, found.type, found.symbol);
    if (as.records != nullptr && found.symbol != nullptr) as.records->used(*found.symbol, as.lexer.tokenText.data());
    const bool firstPass = as.pass.passIndex == 0;
    switch (found.type) {
        case SymbolType::constant:
        case SymbolType::variable:
            push_name_value(as, ValueType::number, found.value, found.symbol);
            return token::number;
        case SymbolType::undefined:
            if (!firstPass) {
                as.platform.standard_output().write("Internal error: undefined label in 2nd pass\n");
                throw ExitRequest{exit_status::internalError};
            }
            as.diagnostics.note_first_use(*found.symbol, TokenSpan{as.lexer.tokenText.data(), as.lexer.tokenText.size()});
            push_name_value(as, ValueType::undefined, 0, found.symbol);
            return token::number;
        case SymbolType::carried:
            // A condition may not depend on a name defined further down, in
            // any run of pass 1; everything else sees the run before's value.
            if (as.statement.conditionalStatement) {
                push_scalar(as, ValueType::undefined, 0);
            } else {
                push_name_value(as, ValueType::number, found.value, found.symbol);
            }
            return token::number;
        case SymbolType::macro:
            push_scalar(as, ValueType::undefined, 0);
            return firstPass ? token::number : badCharacter;
    }
    return badCharacter;
}

}  // namespace tolva
