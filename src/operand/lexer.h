#pragma once
// The lexer: turns the current source line into tokens, each with its span
// in the line, reading the next line when a line is used up. It only scans
// and classifies: the values of its tokens, the lookup of names and the
// reports about bad tokens are the token reader's (operand/token_reader.h).

#include <cstddef>

#include "operand/lexer_state.h"
#include "operand/tokens.h"

namespace tolva {

/// Names are read whole, at any length. Earlier versions cut a name after this many characters and
/// read the rest as the next word; where that reading made a valid statement (a label run into its
/// mnemonic, a macro name run into its arguments, a word of a macro body) it is still the reading.
inline constexpr size_t classicNameLength = 31;

/// Lexical error tokens.
inline constexpr Token badCharacter = -1;  ///< illegal characters, a malformed number, a macro name in pass 2
inline constexpr Token badString = -2;     ///< unterminated or over-long string
/// A keyword other than the struct words inside a struct body: the token reader reports it, ends the
/// body and gives `<newline>` in its place.
inline constexpr Token keywordInStructBody = -3;
/// A name in an operand: the token reader looks it up (`value_of_name`); the parser never sees it.
inline constexpr Token operandName = 1001;
/// A name in an operand of a struct body: the token reader pushes its text and gives `<identifier>`.
inline constexpr Token structBodyName = 1002;

/// Returns the next token of the line buffer the lexer reads (`LexerState::read_from`); `statementLevel` true when the statement loop reads a label or mnemonic or
/// skips a line (names are then returned as identifiers without any lookup). The token's span is
/// `lexer.token_span()`; a number's value is `lexer.numberValue`, a name's or string's text `lexer.tokenText`.
///
/// Every line yields its end-of-line token twice (`<newline2>` in a struct body); after the input has
/// ended one end-of-line token is returned and then `token::endOfInput` on every call. Lexical errors
/// are returned as `badCharacter` (illegal characters, malformed numbers) and `badString`, and a keyword
/// that a struct body cannot hold as `keywordInStructBody`. In an operand, a name that is neither a
/// keyword nor an operator word is returned as `operandName`, in a struct body as `structBodyName`.
Token scan_token(LexerState& lexer, bool statementLevel);

/// The token `word` just read in an operand, read again as a name: `operandName` when it is a
/// reserved word that may name a label (a keyword other than the register names, or a struct word
/// outside a struct body); otherwise 0.
Token read_word_as_name(LexerState& lexer, Token word);

}  // namespace tolva
