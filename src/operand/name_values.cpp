#include "operand/name_values.h"

#include "exit_status.h"
#include "input/input_stack.h"
#include "operand/lexer.h"
#include "operand/name_uses.h"
#include "operand/operand_context.h"
#include "operand/rule_actions.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "tolva/platform.h"

namespace tolva {

namespace {

/// Pushes the value of a name, which a jump's checks may name; an unknown
/// name in a condition has no symbol.
void push_name_value(OperandContext& context, ValueType type, int32_t value, const Symbol* name) {
    if (!context.values.push_name_value(type, value, name)) context.reporter.report(ErrorCode::stackOverflow);
}

}  // namespace

Token value_of_name(OperandContext& context) {
    const LexerState& lexer = context.lexer;
    const TokenSpan name{lexer.tokenText.data(), lexer.tokenText.size()};
    const bool conditional = context.conditionalStatement;
    const uint32_t mainFileLine = context.input.levels.empty() ? uint32_t{0} : context.input.levels[0].lineNumber;
    const SymbolTable::Lookup found = context.symbols.lookup_symbol_value(lexer.tokenText, conditional, mainFileLine);
    if (conditional) context.nameUses.condition_name(found.type, found.symbol);
    if (found.symbol != nullptr) context.nameUses.used(*found.symbol, name);
    const bool firstPass = context.pass.passIndex == 0;
    switch (found.type) {
        case SymbolType::constant:
        case SymbolType::variable:
            push_name_value(context, ValueType::number, found.value, found.symbol);
            return token::number;
        case SymbolType::undefined:
            if (!firstPass) {
                context.messages.write("Internal error: undefined label in 2nd pass\n");
                throw ExitRequest{exit_status::internalError};
            }
            context.nameUses.used_before_definition(*found.symbol, name);
            push_name_value(context, ValueType::undefined, 0, found.symbol);
            return token::number;
        case SymbolType::carried:
            // A condition may not depend on a name defined further down, in
            // any run of pass 1; everything else sees the run before's value.
            if (conditional) {
                push_scalar(context, ValueType::undefined, 0);
            } else {
                push_name_value(context, ValueType::number, found.value, found.symbol);
            }
            return token::number;
        case SymbolType::macro:
            push_scalar(context, ValueType::undefined, 0);
            return firstPass ? token::number : badCharacter;
    }
    return badCharacter;
}

}  // namespace tolva
