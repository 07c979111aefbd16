#include "operand/rule_actions.h"

#include "assembly.h"
#include "listing/diagnostics.h"
#include "operand/expression.h"

namespace tolva {

namespace {

/// Removes the top entries a struct action takes, as long as the struct
/// definitions themselves are not built: the header's name (and base), a
/// member's name (and size), or the alignment or gap size.
ErrorCode consume_struct_operands(Assembly& as, size_t strings, size_t numbers) {
    ValueStack& values = as.values;
    if (values.size() < strings + numbers) return ErrorCode::syntaxError;
    for (size_t i = 0; i < numbers; ++i) values.pop();
    for (size_t i = 0; i < strings; ++i) {
        if (values.top().type != ValueType::string) return ErrorCode::syntaxError;
        values.pop();
    }
    return ErrorCode::ok;
}

}  // namespace

void push_value(Assembly& as, ValueEntry entry) {
    if (!as.values.push(std::move(entry))) report_error(as, ErrorCode::stackOverflow);
}

ErrorCode run_rule_action(Assembly& as, RuleAction action, int8_t argument) {
    ValueStack& values = as.values;
    switch (action) {
        case RuleAction::none:
            return ErrorCode::ok;
        case RuleAction::set_form:
            as.operandForm = argument;
            return ErrorCode::ok;
        case RuleAction::push_code:
            push_value(as, {ValueType::registerCode, argument, {}});
            return ErrorCode::ok;
        case RuleAction::end_struct_body:
            as.lexer.structBodyMode = false;
            return ErrorCode::ok;
        case RuleAction::struct_begin:
            return consume_struct_operands(as, 1, argument == 1 ? 1 : 0);
        case RuleAction::struct_field:
            return consume_struct_operands(as, 1, argument == 3 ? 1 : 0);
        case RuleAction::struct_space:
            return consume_struct_operands(as, 0, argument == 0 ? 0 : 1);
        case RuleAction::unary_op:
            // The grammar guarantees the operands; the checks only guard input
            // that lost entries to a full stack.
            if (values.empty()) return ErrorCode::syntaxError;
            unary_op(values, argument);
            return ErrorCode::ok;
        case RuleAction::infix_op:
            if (values.size() < 2) return ErrorCode::syntaxError;
            return infix_op(values, argument);
        case RuleAction::string_value:
            return string_value(values);
        case RuleAction::location_value:
            push_value(as, {ValueType::number, as.locationCounter, {}});
            return ErrorCode::ok;
    }
    return ErrorCode::ok;
}

}  // namespace tolva
