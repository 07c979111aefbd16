#pragma once
// The operators written as words, in any letter case: `NOT` for "~", and
// `AND`, `OR`, `XOR`, `MOD`, `SHL`, `SHR`, `EQ`, `NE`, `LT`, `LE`, `GT` and
// `GE` for "&", "|", "^", "%", "<<", ">>", "=", "!=", "<", "<=", ">" and ">=".
// A word is the operator only where a name could not stand, so that a label
// named `or` or `not` keeps working as an operand.

#include <array>
#include <string_view>

#include "ascii.h"
#include "operand/lexer_tables.h"
#include "operand/tokens.h"
#include "symbols/name_compare.h"

namespace tolva {

namespace operator_words {

struct OperatorWord {
    std::string_view word;
    Token token;
};

inline constexpr auto infixWords = std::to_array<OperatorWord>({
    {"and", token::ampersand}, {"or", token::bar},         {"xor", token::caret},      {"mod", token::percent},
    {"shl", token::shiftLeft}, {"shr", token::shiftRight}, {"eq", token::equal},       {"ne", token::notEqual},
    {"lt", token::less},       {"le", token::lessEqual},   {"gt", token::greater},     {"ge", token::greaterEqual},
});

/// The infix operator that `name` spells in any letter case, or 0.
constexpr Token infix_operator_named(std::string_view name) {
    for (const OperatorWord& entry : infixWords) {
        if (names_equal(entry.word, name, true)) return entry.token;
    }
    return 0;
}

/// Whether the token ends an operand, so that what follows it is an operator.
constexpr bool ends_operand(Token token) {
    return token == token::number || token == token::string || token == token::rightParen ||
           token == token::dollar;
}

/// Whether the text at `p`, after any blanks, starts an operand that a name
/// could not be followed by: a name that is no infix word, a number, a text, a
/// "(", or a prefix "~" or "!". A "+", "-" or "%" after `not` is its operator
/// with the name `not` before it, as it has always been.
inline bool operand_follows(const char* p) {
    p = ascii::skip_blanks(p);
    const char c = *p;
    if (ascii::is_digit(c) || c == '$' || c == '\'' || c == '"' || c == '(' || c == '~') return true;
    if (c == '!') return p[1] != '=';
    if (!lexer_tables::nameCharacters[static_cast<unsigned char>(c)]) return false;
    const char* end = p + 1;
    while (lexer_tables::nameCharacters[static_cast<unsigned char>(*end)]) ++end;
    return infix_operator_named(std::string_view(p, static_cast<size_t>(end - p))) == 0;
}

}  // namespace operator_words

/// The operator token that the name `name`, read in an operand after the token
/// `previous` and followed by the text at `rest`, stands for; 0 when it is a name.
inline Token operator_of_word(std::string_view name, Token previous, const char* rest) {
    if (name.size() < 2 || name.size() > 3) return 0;
    if (operator_words::ends_operand(previous)) return operator_words::infix_operator_named(name);
    if (names_equal(name, "not", true) && operator_words::operand_follows(rest)) return token::tilde;
    return 0;
}

}  // namespace tolva
