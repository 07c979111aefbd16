#pragma once
// Reading tokens with their meaning: the lexer's tokens, whose values the
// reader pushes in an operand, whose names it looks up, and whose errors it
// reports or explains. The statement loop and the directives that read their
// own operands call it at statement level, the operand parser in an operand.

#include "operand/tokens.h"

namespace tolva {

struct OperandContext;

/// The next token (see `scan_token`). A keyword that a struct body cannot hold is reported as
/// "Invalid mnemonic", ends the body and gives `<newline>`; a numeral with a digit outside its radix
/// is named for the GNU form of the error that follows. In an operand (`statementLevel` false) a
/// number, a string or a struct body's name pushes its value, reporting a full stack; a name becomes
/// `<number>` with its value pushed (`value_of_name`); a prefix `hi` or `lo` that reaches past the
/// parentheses after it is warned about in pass 2.
Token next_token(OperandContext& context, bool statementLevel);

/// The token `word` just read in an operand, read again as a name where the grammar cannot take the
/// word: `<number>` with the name's value pushed, 0 for a word that cannot name a label, or a
/// negative lexical error.
Token read_as_name(OperandContext& context, Token word);

}  // namespace tolva
