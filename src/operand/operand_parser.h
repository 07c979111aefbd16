#pragma once
// Parsing the operand field of a statement with the LR parser.

#include "operand/tokens.h"

namespace tolva {

struct OperandContext;

/// Parses the operands of a statement of `statementClass`, the parser's first
/// token. True when accepted: the values are on the value stack and
/// `operandForm` is set; false after the error has been reported.
bool parse_operands(OperandContext& context, Token statementClass);

}  // namespace tolva
