#pragma once
// Expression arithmetic on the value stack: prefix and infix operators, escape
// sequences and the conversion of quoted strings to numbers.
//
// All arithmetic is 32-bit two's complement with wrap-around. An undefined
// operand makes the result undefined.

#include <string>

#include "operand/operators.h"
#include "operand/value_stack.h"
#include "tolva/error_code.h"

namespace tolva {

/// Applies prefix operator `op` to the top entry. An undefined entry is left as
/// it is; otherwise the entry is replaced by a number. Requires one entry on
/// the stack.
void unary_op(ValueStack& stack, PrefixOperator op);

/// Combines the two top entries (L below, R on top, as in "L op R") with infix
/// operator `op`. Both are replaced by the result: undefined if either operand
/// is undefined, else a number. Returns `divisionByZero` for "/" or "%" by 0,
/// with both operands removed and nothing pushed; `ok` otherwise. Requires two
/// entries.
ErrorCode infix_op(ValueStack& stack, InfixOperator op);

/// Interprets the escape sequences of a string entry's raw text in place and
/// shrinks the text to the resulting bytes. A byte 0 produced by an escape is an
/// ordinary byte of the result.
void unescape(std::string& text);

/// Replaces the top string entry by its numeric value (0 to 4 characters after
/// escapes, each taken as a signed 8-bit number). Returns `syntaxError` and leaves
/// the entry untouched when the top entry is not a string (or the stack is empty);
/// returns `valueOutOfRange` with the entry removed and nothing pushed for 3 or
/// more than 4 characters; `ok` otherwise.
ErrorCode string_value(ValueStack& stack);

}  // namespace tolva
