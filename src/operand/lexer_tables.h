#pragma once
// The lexer's character tables: what each byte of a line starts, the digit
// value and name continuation of each byte, and the struct words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "operand/tokens.h"

namespace tolva::lexer_tables {

/// What the byte at the scan position starts. Values from `firstOperatorToken` up are the token of a
/// single-character operator that has no two-character form; the smaller values name the other cases.
namespace action {
inline constexpr uint8_t illegal = 0;    ///< backslash, "`", "{", "}", byte 127 and above, control characters
inline constexpr uint8_t blank = 1;      ///< space or tab
inline constexpr uint8_t lineEnd = 2;    ///< the newline
inline constexpr uint8_t textEnd = 3;    ///< the terminating zero: the line is used up
inline constexpr uint8_t digit = 4;      ///< a decimal numeral
inline constexpr uint8_t name = 5;       ///< a letter, "_", "." or "?"
inline constexpr uint8_t dollar = 6;     ///< "$": a hexadecimal number or the location counter
inline constexpr uint8_t quote = 7;      ///< an apostrophe or a double quote
inline constexpr uint8_t percent = 8;    ///< "%": the remainder operator or a binary number
inline constexpr uint8_t pair = 9;       ///< "!", "&", "<", ">" or "|", which have two-character forms
inline constexpr uint8_t comment = 10;   ///< ";"
inline constexpr uint8_t star = 11;      ///< "*": a comment line in the first column, else an operator
inline constexpr uint8_t count = 12;     ///< the number of the cases above
}  // namespace action

inline constexpr uint8_t firstOperatorToken = static_cast<uint8_t>(token::firstLiteral);

constexpr std::array<uint8_t, 256> make_actions() {
    std::array<uint8_t, 256> actions{};  // everything not listed is illegal
    actions[' '] = action::blank;
    actions['\t'] = action::blank;
    actions['\n'] = action::lineEnd;
    actions['\0'] = action::textEnd;
    for (int c = '0'; c <= '9'; ++c) actions[static_cast<size_t>(c)] = action::digit;
    for (int c = 'A'; c <= 'Z'; ++c) actions[static_cast<size_t>(c)] = action::name;
    for (int c = 'a'; c <= 'z'; ++c) actions[static_cast<size_t>(c)] = action::name;
    actions['_'] = action::name;
    actions['.'] = action::name;
    actions['?'] = action::name;
    actions['$'] = action::dollar;
    actions['\''] = action::quote;
    actions['"'] = action::quote;
    actions['%'] = action::percent;
    for (char c : std::string_view("!&<>|")) actions[static_cast<unsigned char>(c)] = action::pair;
    actions[';'] = action::comment;
    actions['*'] = action::star;
    // The single-character operators: their token is the token whose text is that character.
    for (size_t t = static_cast<size_t>(token::firstLiteral); t <= static_cast<size_t>(token::lastLiteral); ++t) {
        const std::string_view text = tokenNames[t];
        if (text.size() == 1 && std::string_view("#()+,-/:=@[]^~").find(text[0]) != std::string_view::npos) {
            actions[static_cast<unsigned char>(text[0])] = static_cast<uint8_t>(t);
        }
    }
    return actions;
}

inline constexpr std::array<uint8_t, 256> actions = make_actions();

static_assert(token::hash >= token::firstLiteral && token::tilde < 256,
              "single-character operator tokens fit the table above its cases");
static_assert(action::count <= firstOperatorToken);

/// No digit value: above every radix.
inline constexpr uint8_t noDigit = 255;

/// "0" to "9" are 0 to 9 and the letters 10 to 35, either case.
constexpr std::array<uint8_t, 256> make_digit_values() {
    std::array<uint8_t, 256> values{};
    for (auto& v : values) v = noDigit;
    for (int c = '0'; c <= '9'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'z'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 10);
    return values;
}

inline constexpr std::array<uint8_t, 256> digitValues = make_digit_values();

/// The characters that continue a name: letters, digits, "_", "." and "?".
constexpr std::array<bool, 256> make_name_characters() {
    std::array<bool, 256> continues{};
    for (size_t c = 0; c < 256; ++c) continues[c] = actions[c] == action::name || actions[c] == action::digit;
    return continues;
}

inline constexpr std::array<bool, 256> nameCharacters = make_name_characters();

/// The keywords that are keywords only inside a struct body, as bits over the keyword range.
constexpr uint64_t make_struct_words() {
    uint64_t bits = 0;
    for (Token k : {token::keywordAlign, token::keywordDb, token::keywordDd, token::keywordDs, token::keywordDw,
                    token::keywordEnd, token::keywordLabel, token::keywordStruct}) {
        bits |= uint64_t{1} << (k - token::firstKeyword);
    }
    return bits;
}

static_assert(keywordCount <= 64, "the struct words are kept as bits of one 64-bit word");
inline constexpr uint64_t structWords = make_struct_words();

}  // namespace tolva::lexer_tables
