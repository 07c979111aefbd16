#pragma once
// Reading tokens with their meaning: the lexer's tokens, whose values the
// reader pushes in an operand, whose names it looks up, and whose errors it
// reports or explains. The statement loop and the directives that read their
// own operands call it at statement level, the operand parser in an operand.

#include <array>
#include <cstddef>
#include <cstdint>

#include "operand/lexer.h"
#include "operand/operand_context.h"
#include "operand/tokens.h"

namespace tolva {

namespace detail {
/// The named tokens that mean themselves wherever they are read: all but numbers, strings and the
/// prefixes `hi` and `lo`.
constexpr std::array<bool, tokenCount> make_plain_tokens() {
    std::array<bool, tokenCount> plain{};
    plain.fill(true);
    for (Token meaningful : {token::number, token::string, token::keywordHi, token::keywordLo}) {
        plain[static_cast<size_t>(meaningful)] = false;
    }
    return plain;
}
inline constexpr std::array<bool, tokenCount> plainTokens = make_plain_tokens();
}  // namespace detail

/// Whether the reader passes `token` on as the lexer returned it, as it does most tokens of a line.
/// Error tokens are negative and the names above the named tokens: neither is plain.
constexpr bool is_plain_token(Token token) {
    return static_cast<uint16_t>(token) < tokenCount && detail::plainTokens[static_cast<size_t>(token)];
}

/// The token that the lexer has just returned with its meaning, when it is not plain (see `next_token`).
Token give_meaning(OperandContext& context, Token token, bool statementLevel);

/// The next token (see `scan_token`). A keyword that a struct body cannot hold is reported as
/// "Invalid mnemonic", ends the body and gives `<newline>`; a numeral with a digit outside its radix
/// is named for the GNU form of the error that follows. In an operand (`statementLevel` false) a
/// number, a string or a struct body's name pushes its value, reporting a full stack; a name becomes
/// `<number>` with its value pushed (`value_of_name`); a prefix `hi` or `lo` that reaches past the
/// parentheses after it is warned about in pass 2.
inline Token next_token(OperandContext& context, bool statementLevel) {
    const Token token = scan_token(context.lexer, statementLevel);
    return is_plain_token(token) ? token : give_meaning(context, token, statementLevel);
}

/// The token `word` just read in an operand, read again as a name where the grammar cannot take the
/// word: `<number>` with the name's value pushed, 0 for a word that cannot name a label, or a
/// negative lexical error.
Token read_as_name(OperandContext& context, Token word);

}  // namespace tolva
