#pragma once
// The lexer: turns the current source line into tokens and pushes the values
// of numbers and strings onto the value stack as it returns them, reading the
// next line through the line reader when a line is used up.

#include <cstddef>

#include "operand/tokens.h"

namespace tolva {

/// Names are read whole, at any length. Earlier versions cut a name after this many characters and
/// read the rest as the next word; where that reading made a valid statement (a label run into its
/// mnemonic, a macro name run into its arguments, a word of a macro body) it is still the reading.
inline constexpr size_t classicNameLength = 31;

struct Assembly;

/// Lexical error results, for the caller to report.
inline constexpr Token badCharacter = -1;  ///< illegal characters, a malformed number, a macro name in pass 2
inline constexpr Token badString = -2;     ///< unterminated or over-long string
/// A name in an operand: the parser's side looks it up (`value_of_name`); the parser never sees it.
inline constexpr Token operandName = 1001;

/// Returns the next token; `statementLevel` true when the statement loop reads a label or mnemonic or
/// skips a line (names are then returned as identifiers without any lookup).
///
/// Every line yields its end-of-line token twice (`<newline2>` in a struct body); after the input has
/// ended one end-of-line token is returned and then `token::endOfInput` on every call. Lexical errors
/// are returned as `badCharacter` (illegal characters, malformed numbers) and `badString` for the
/// caller to report. In an operand, a name that is neither a keyword nor an operator word is
/// returned as `operandName`, its text in `tokenText`.
/// A keyword other than the struct words inside a struct body reports ErrorCode::invalidMnemonic and returns
/// `<newline>`.
Token next_token(Assembly& as, bool statementLevel);

/// The token `word` just read in an operand, read again as a name: `operandName` when it is a
/// reserved word that may name a label (a keyword other than the register names, or a struct word
/// outside a struct body); otherwise 0.
Token read_word_as_name(Assembly& as, Token word);

}  // namespace tolva
