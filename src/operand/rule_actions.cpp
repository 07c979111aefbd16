#include "operand/rule_actions.h"

#include "assembly.h"
#include "codegen/structs.h"
#include "listing/diagnostics.h"
#include "operand/expression.h"

namespace tolva {

void push_text(Assembly& as, std::string_view text) {
    if (!as.values.push_string(std::string(text))) as.diagnostics.report(ErrorCode::stackOverflow);
}

void push_scalar(Assembly& as, ValueType type, int32_t value) {
    if (!as.values.push_scalar(type, value)) as.diagnostics.report(ErrorCode::stackOverflow);
}

ErrorCode run_rule_action(Assembly& as, RuleAction action, int8_t argument) {
    ValueStack& values = as.values;
    switch (action) {
        case RuleAction::none:
            return ErrorCode::ok;
        case RuleAction::set_form:
            as.operands.operandForm = argument;
            return ErrorCode::ok;
        case RuleAction::push_code:
            push_scalar(as, ValueType::registerCode, argument);
            return ErrorCode::ok;
        case RuleAction::end_struct_body:
            as.lexer.leave_struct_body();
            return ErrorCode::ok;
        case RuleAction::struct_begin:
            return struct_begin(as.structContext, static_cast<StructHeader>(argument));
        case RuleAction::struct_field:
            return struct_field(as.structContext, static_cast<StructField>(argument));
        case RuleAction::struct_space:
            return struct_space(as.structContext, static_cast<StructSpace>(argument));
        case RuleAction::unary_op:
            // The grammar guarantees the operands; the checks only guard input
            // that lost entries to a full stack.
            if (values.empty()) return ErrorCode::syntaxError;
            unary_op(values, static_cast<PrefixOperator>(argument));
            return ErrorCode::ok;
        case RuleAction::infix_op:
            if (values.size() < 2) return ErrorCode::syntaxError;
            return infix_op(values, static_cast<InfixOperator>(argument));
        case RuleAction::string_value:
            return string_value(values);
        case RuleAction::location_value:
            push_scalar(as, ValueType::number, as.location.locationCounter);
            return ErrorCode::ok;
    }
    return ErrorCode::ok;
}

}  // namespace tolva
