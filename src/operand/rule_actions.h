#pragma once
// The actions the operand parser runs at reductions, and pushing values with
// the stack's overflow report.

#include <cstdint>
#include <string_view>

#include "operand/grammar.h"
#include "operand/value_stack.h"
#include "tolva/error_code.h"

namespace tolva {

struct OperandContext;

/// Pushes a string entry with a copy of `text`; on a full stack reports
/// `stackOverflow` and pushes nothing.
void push_text(OperandContext& context, std::string_view text);
/// The same for an entry without text: a number, undefined or a register code.
void push_scalar(OperandContext& context, ValueType type, int32_t value);

/// Runs rule action `action` with the production's argument, read as the
/// enum that the action takes (see `actionTaking` in operand/grammar.h).
ErrorCode run_rule_action(OperandContext& context, RuleAction action, int8_t argument);

}  // namespace tolva
