#pragma once
// The value of a name in an operand: what the symbol table holds for it, pushed
// onto the value stack when the parser takes the name from the lexer.

#include "operand/tokens.h"

namespace tolva {

struct OperandContext;

/// Looks up the name the lexer has just returned as `operandName` (its text in
/// `tokenText`) and pushes its value. Returns `<number>`, or `badCharacter`
/// for a macro name in pass 2; a name still undefined in pass 2 ends the run
/// with exit status 127.
Token value_of_name(OperandContext& context);

}  // namespace tolva
