/*
 * Carries out the grammar's reductions on the shared operand context: one switch turns an action
 * and its argument into a value-stack entry, an operand form, a struct-builder call or arithmetic
 * on entries already pushed. Operands must therefore be on the stack before the action that uses
 * them runs. A returned error fails the parse, whereas a push onto a full stack reports by itself
 * and the action still returns ok.
 */
#include "operand/rule_actions.h"

#include <string>

#include "codegen/location.h"
#include "operand/expression.h"
#include "operand/lexer_state.h"
#include "operand/operand_context.h"
#include "operand/operand_state.h"
#include "operand/struct_lines.h"
#include "reporter.h"

namespace tolva {

void push_text(OperandContext& context, std::string_view text) {
    if (!context.values.push_string(std::string(text))) context.reporter.report(ErrorCode::stackOverflow);
}

void push_scalar(OperandContext& context, ValueType type, int32_t value) {
    if (!context.values.push_scalar(type, value)) context.reporter.report(ErrorCode::stackOverflow);
}

ErrorCode run_rule_action(OperandContext& context, RuleAction action, int8_t argument) {
    ValueStack& values = context.values;
    switch (action) {
        case RuleAction::none:
            return ErrorCode::ok;
        case RuleAction::set_form:
            // A later set_form overwrites an earlier one, so the last such reduction decides the
            // form.
            context.operands.operandForm = argument;
            return ErrorCode::ok;
        case RuleAction::push_code:
            // Widening keeps the argument's sign: dmaRequest, 0xE0 - 0x100 = -32, is pushed as -32
            // and still equals its RegisterCode.
            push_scalar(context, ValueType::registerCode, argument);
            return ErrorCode::ok;
        case RuleAction::end_struct_body:
            context.lexer.leave_struct_body();
            return ErrorCode::ok;
        case RuleAction::struct_begin:
            return context.structs.begin(static_cast<StructHeader>(argument));
        case RuleAction::struct_field:
            return context.structs.field(static_cast<StructField>(argument));
        case RuleAction::struct_space:
            return context.structs.space(static_cast<StructSpace>(argument));
        case RuleAction::unary_op:
            // The grammar guarantees the operands; the checks only guard input
            // that lost entries to a full stack.
            if (values.empty()) return ErrorCode::syntaxError;
            unary_op(values, static_cast<PrefixOperator>(argument));
            return ErrorCode::ok;
        case RuleAction::infix_op:
            if (values.size() < 2) return ErrorCode::syntaxError;
            // Unlike the prefix case, the operator's own error code becomes the action's result.
            return infix_op(values, static_cast<InfixOperator>(argument));
        case RuleAction::string_value:
            return string_value(values);
        case RuleAction::location_value:
            push_scalar(context, ValueType::number, context.location.locationCounter);
            return ErrorCode::ok;
    }
    return ErrorCode::ok;
}

}  // namespace tolva
