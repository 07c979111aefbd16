#pragma once
// The lexer: turns the current source line into tokens and pushes the values
// of numbers, strings and operand symbols onto the value stack as it returns
// them, reading the next line through the line reader when a line is used up.

#include <cstddef>

#include "operand/tokens.h"

namespace tolva {

/// Names are read whole, at any length. Earlier versions cut a name after this many characters and
/// read the rest as the next word; where that reading made a valid statement (a label run into its
/// mnemonic, a macro name run into its arguments, a word of a macro body) it is still the reading.
inline constexpr size_t classicNameLength = 31;

struct Assembly;

/// Returns the next token; `statementLevel` true when the statement loop reads a label or mnemonic or
/// skips a line (names are then returned as identifiers without any lookup).
///
/// Every line yields its end-of-line token twice (`<newline2>` in a struct body); after the input has
/// ended one end-of-line token is returned and then `token::endOfInput` on every call. Lexical errors
/// are returned as -1 (illegal characters, malformed numbers, a macro name in a pass-2 operand) and -2
/// (bad string) for the caller to report.
/// A keyword other than the struct words inside a struct body reports ErrorCode::invalidMnemonic and returns
/// `<newline>`; a name still undefined in pass 2 ends the run with exit status 127.
Token next_token(Assembly& as, bool statementLevel);

/// The token `word` just read in an operand, read again as a name: when it is a reserved word that
/// may name a label (a keyword other than the register names, or a struct word outside a struct
/// body), its value is looked up and pushed as `next_token` does for any name, and the result is
/// that of the lookup; otherwise 0.
Token read_word_as_name(Assembly& as, Token word);

}  // namespace tolva
