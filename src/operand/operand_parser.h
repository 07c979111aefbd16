#pragma once
// Parsing the operand field of a statement with the LR parser.

namespace tolva {

struct Assembly;

/// Parses the operands of the statement whose class is in `pendingToken`.
/// True when accepted: the values are on the value stack and `operandForm`
/// is set; false after the error has been reported.
bool parse_operands(Assembly& as);

}  // namespace tolva
