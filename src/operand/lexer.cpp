#include "operand/lexer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ascii.h"
#include "operand/label_words.h"
#include "operand/lexer_tables.h"
#include "operand/operator_words.h"
#include "symbols/name_compare.h"
#include "tolva/assembler_options.h"

namespace tolva {

// Whatever finishes a token stores it in `previousToken` (through `finish`): "%"
// depends on the token before it.

namespace {

namespace action = lexer_tables::action;
using lexer_tables::digitValues;

/// Longest string; a string that needs more is an error.
constexpr size_t maxStringLength = 250;

static_assert(token::newline2 == token::newline + 1, "the struct-body line end follows the ordinary one");

unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }
uint32_t digit_of(char c) { return digitValues[byte_of(c)]; }

Token finish(LexerState& lexer, Token result) {
    lexer.previousToken = result;
    return result;
}

Token end_of_line_token(const LexerState& lexer) {
    return static_cast<Token>(token::newline + (lexer.in_struct_body() ? 1 : 0));
}

/// The rest of the line is ignored; its end-of-line token comes now and once more.
Token end_line(LexerState& lexer) {
    lexer.pass_over_line();
    return finish(lexer, end_of_line_token(lexer));
}

/// The second end-of-line token of a line whose first one has been returned.
Token second_line_end(LexerState& lexer) {
    lexer.lineState = 0;
    lexer.tokenStart = nullptr;
    return finish(lexer, end_of_line_token(lexer));
}

/// Reads the digits below `radix` at `p` (possibly none), accumulating modulo 2^32.
uint32_t read_digits(const char*& p, uint32_t radix) {
    uint32_t value = 0;
    for (;;) {
        const uint32_t digit = digit_of(*p);
        if (digit >= radix) return value;
        value = value * radix + digit;
        ++p;
    }
}

/// A number for the numeral that ends before `p`: returns `<number>` with its value.
Token finish_number(LexerState& lexer, const char* p, uint32_t value) {
    lexer.scanPosition = p;
    lexer.numberValue = static_cast<int32_t>(value);
    return finish(lexer, token::number);
}

/// A bad character, or with a `radix` a numeral with a digit outside the radix of its suffix.
Token bad_character(LexerState& lexer, uint8_t radix = 0) {
    lexer.badNumeralRadix = radix;
    return finish(lexer, badCharacter);
}

/// A decimal value followed at `p` by "x", "b" or "#": 0x hex, 0b binary or radix#digits.
Token scan_radix_numeral(LexerState& lexer, const char* p, uint32_t value) {
    if (*p == '#') {
        ++p;
        if (value < 2 || value > 36) {
            lexer.scanPosition = p;
            return bad_character(lexer);
        }
        value = read_digits(p, value);
    } else {
        if (value != 0) {
            lexer.scanPosition = p;  // the letter stays unread
            return bad_character(lexer);
        }
        const uint32_t radix = *p == 'x' ? 16 : 2;
        ++p;
        value = read_digits(p, radix);
    }
    return finish_number(lexer, p, value);
}

bool is_letter_or_digit(char c) { return ascii::is_letter(c) || ascii::is_digit(c); }

/// The radix of an Intel suffix letter, or 0.
uint32_t radix_of_suffix(char suffix) {
    switch (ascii::to_lower(suffix)) {
        case 'h': return 16;
        case 'b': return 2;
        case 'o':
        case 'q': return 8;
        case 'd': return 10;
        default: return 0;
    }
}

/// A numeral in the Intel form, from the decimal digit at `start` to `end`
/// (letters and digits) whose last letter gives the radix: "0ffh", "101b",
/// "377q", "12d". A digit out of the radix is an error that names the numeral.
Token scan_intel_numeral(LexerState& lexer, const char* start, const char* end) {
    const uint32_t radix = radix_of_suffix(end[-1]);
    const char* p = start;
    const uint32_t value = read_digits(p, radix);
    if (p != end - 1) {
        lexer.scanPosition = end;
        return bad_character(lexer, static_cast<uint8_t>(radix));
    }
    return finish_number(lexer, end, value);
}

/// A numeral from `start` whose decimal digits end at `p` before a letter or "#": radix#digits, "0x" hex,
/// "0b" binary and the digits of an Intel numeral. The specified forms read as they always have; a numeral
/// they leave letters or digits after, or refuse, is read in the Intel form when it ends in a radix
/// letter ("0bh" is 0x0b, "101b" is 5).
Token scan_numeral_with_letter(LexerState& lexer, const char* start, const char* p, uint32_t value) {
    if (*p == '#') return scan_radix_numeral(lexer, p, value);
    const char* end = p;
    while (is_letter_or_digit(*end)) ++end;
    const char next = *p;
    if ((next == 'x' || next == 'b') && value == 0) {
        const char* specifiedEnd = p + 1;
        read_digits(specifiedEnd, next == 'x' ? 16 : 2);
        if (specifiedEnd == end || radix_of_suffix(end[-1]) == 0) return scan_radix_numeral(lexer, p, value);
    } else if (radix_of_suffix(end[-1]) == 0) {
        if (next == 'x' || next == 'b') return scan_radix_numeral(lexer, p, value);
        return finish_number(lexer, p, value);
    }
    return scan_intel_numeral(lexer, start, end);
}

/// A numeral starting with the decimal digit at `p`.
Token scan_numeral(LexerState& lexer, const char* p, bool) {
    const char* const start = p;
    uint32_t value = static_cast<uint32_t>(*p - '0');
    for (;;) {
        const uint32_t digit = static_cast<uint32_t>(byte_of(*++p)) - '0';
        if (digit >= 10) break;
        value = value * 10 + digit;
    }
    const char next = *p;
    if (next == '#' || ascii::is_letter(next)) return scan_numeral_with_letter(lexer, start, p, value);
    return finish_number(lexer, p, value);
}

/// "$" at `p`: a hexadecimal number when a hex digit follows, else the location counter.
Token scan_dollar(LexerState& lexer, const char* p, bool) {
    ++p;
    if (digit_of(*p) >= 16) {
        lexer.scanPosition = p;
        return finish(lexer, token::dollar);
    }
    const uint32_t value = read_digits(p, 16);
    return finish_number(lexer, p, value);
}

/// "%" at `p`: the remainder operator after an operand, else a binary number.
Token scan_percent(LexerState& lexer, const char* p, bool) {
    ++p;
    switch (lexer.previousToken) {
        case token::rightParen:
        case token::identifier:
        case token::number:
        case token::string:
        case token::dollar:
            lexer.scanPosition = p;
            return finish(lexer, token::percent);
        default:
            break;
    }
    const uint32_t value = read_digits(p, 2);
    return finish_number(lexer, p, value);
}

/// A string whose text, from `start`, holds its quote doubled, which stands for
/// one quote: 'IT''S', "say ""hi""". The text is kept by the lexer.
Token scan_string_with_doubled_quotes(LexerState& lexer, const char* start, char quote) {
    std::string& text = lexer.unquotedText;
    text.clear();
    const char* p = start;
    for (;;) {
        if (*p == '\n' || *p == '\0' || text.size() >= maxStringLength) {
            lexer.scanPosition = p;
            return finish(lexer, badString);
        }
        if (*p == quote) {
            if (p[1] != quote) break;
            ++p;
        }
        text.push_back(*p++);
    }
    lexer.tokenText = text;
    lexer.scanPosition = p + 1;
    return finish(lexer, token::string);
}

/// A string opened by the quote at `p` and closed by the same quote on the same line.
Token scan_string(LexerState& lexer, const char* p, bool) {
    const char quote = *p++;
    const char* const start = p;
    size_t length = 0;
    while (*p != quote && *p != '\n' && *p != '\0' && length < maxStringLength) {
        ++p;
        ++length;
    }
    lexer.tokenText = std::string_view(start, length);
    if (*p != quote) {
        lexer.scanPosition = p;
        return finish(lexer, badString);
    }
    if (p[1] == quote) return scan_string_with_doubled_quotes(lexer, start, quote);
    lexer.scanPosition = p + 1;
    return finish(lexer, token::string);
}

/// An operator at `p` that may be the first of a two-character operator.
Token scan_pair_operator(LexerState& lexer, const char* p, bool) {
    const char first = *p++;
    const char next = *p;
    Token result = 0;
    switch (first) {
        case '!': result = next == '=' ? (++p, token::notEqual) : token::bang; break;
        case '&': result = next == '&' ? (++p, token::logicalAnd) : token::ampersand; break;
        case '|': result = next == '|' ? (++p, token::logicalOr) : token::bar; break;
        case '<':
            if (next == '=') {
                ++p;
                result = token::lessEqual;
            } else if (next == '>') {
                ++p;
                result = token::notEqual;
            } else if (next == '<') {
                ++p;
                result = token::shiftLeft;
            } else {
                result = token::less;
            }
            break;
        default:  // '>'
            if (next == '>') {
                ++p;
                result = token::shiftRight;
            } else if (next == '=') {
                ++p;
                result = token::greaterEqual;
            } else {
                result = token::greater;
            }
            break;
    }
    lexer.scanPosition = p;
    return finish(lexer, result);
}

/// A run of illegal characters at `p`; the line's newline or end always ends it.
Token skip_illegal(LexerState& lexer, const char* p, bool) {
    do ++p;
    while (lexer_tables::actions[byte_of(*p)] == action::illegal);
    lexer.scanPosition = p;
    return bad_character(lexer);
}

/// A name in a struct body (not a keyword, not at the line start, in an operand): an identifier
/// to what follows it, whose text the token reader pushes.
Token struct_body_name(LexerState& lexer) {
    lexer.previousToken = token::identifier;
    return structBodyName;
}

/// Whether `token` is an operator, after which no expression starts: a prefix
/// `hi` or `lo` cannot stand there, so `hi (` and `lo (` are functions.
bool is_operator(Token token) {
    switch (token) {
        case token::bang: case token::notEqual: case token::percent: case token::ampersand:
        case token::logicalAnd: case token::star: case token::plus: case token::minus: case token::slash:
        case token::less: case token::shiftLeft: case token::lessEqual: case token::equal:
        case token::greater: case token::greaterEqual: case token::shiftRight: case token::caret:
        case token::bar: case token::logicalOr: case token::tilde:
            return true;
        default:
            return false;
    }
}

/// Whether a "(" follows `p`, after any blanks.
bool parenthesis_follows(const char* p) { return *ascii::skip_blanks(p) == '('; }

/// The function token of `hi` or `lo` after an operator, before a "(" (0 otherwise).
Token byte_function_of_keyword(const LexerState& lexer, Token keyword) {
    if (keyword != token::keywordHi && keyword != token::keywordLo) return 0;
    if (!is_operator(lexer.previousToken) || !parenthesis_follows(lexer.scanPosition)) return 0;
    return keyword == token::keywordHi ? token::hiFunction : token::loFunction;
}

/// `hi` or `lo` in an operand: the function after an operator and before a "(", else the prefix.
Token byte_operator(const LexerState& lexer, Token keyword) {
    const Token function = byte_function_of_keyword(lexer, keyword);
    return function != 0 ? function : keyword;
}

/// The function token of the name `high` or `low` before a "(" (0 for any other name).
Token byte_function_of_name(const LexerState& lexer) {
    const std::string_view name = lexer.tokenText;
    if (name.size() != 3 && name.size() != 4) return 0;
    if (!parenthesis_follows(lexer.scanPosition)) return 0;
    if (name_compare(name, "high", true) == 0) return token::hiFunction;
    if (name_compare(name, "low", true) == 0) return token::loFunction;
    return 0;
}

/// The end of the name that starts at `p`: its first character and all the name characters after it.
const char* name_end(const char* p) {
    ++p;
    while (lexer_tables::nameCharacters[byte_of(*p)]) ++p;
    return p;
}

/// A name starting at `p`: a keyword, an identifier, or in an operand a symbol's value.
Token scan_name(LexerState& lexer, const char* p, bool statementLevel) {
    const char* const start = p;
    const char* const end = name_end(start);
    const std::string_view text(start, static_cast<size_t>(end - start));
    lexer.scanPosition = end;
    lexer.tokenText = text;
    lexer.tokenAtLineStart = start == lexer.lineBuffer->data();

    const WordMeaning meaning = lexer.words->meaning(text, lexer.options->ignoreCase);
    lexer.tokenMnemonic = meaning.mnemonic;
    const Token keyword = meaning.keyword;
    if (keyword != 0) {
        const bool structWord = (lexer_tables::structWords >> (keyword - token::firstKeyword)) & 1u;
        if (!lexer.in_struct_body()) {
            if (structWord) return finish(lexer, token::identifier);
            if (!statementLevel && (keyword == token::keywordHi || keyword == token::keywordLo)) {
                return finish(lexer, byte_operator(lexer, keyword));
            }
            return finish(lexer, keyword);
        }
        return finish(lexer, structWord ? keyword : keywordInStructBody);
    }
    if (statementLevel || lexer.tokenAtLineStart) return finish(lexer, token::identifier);
    if (lexer.in_struct_body()) return struct_body_name(lexer);
    if (const Token op = operator_of_word(text, lexer.previousToken, end); op != 0) return finish(lexer, op);
    if (*end == '(' || *end == ' ') {
        if (const Token function = byte_function_of_name(lexer); function != 0) return finish(lexer, function);
    }
    return finish(lexer, operandName);
}

/// The line is used up and both of its end-of-line tokens are gone: reads the next line. Returns false
/// when the token to return instead is stored: at the end of the input one end-of-line token and
/// then the end of input.
bool start_next_line(LexerState& lexer) {
    if (!lexer.lines->read_next_line()) {
        lexer.scanPosition = LexerState::emptyText;
        lexer.tokenStart = nullptr;
        if (lexer.lineState == -1) {
            finish(lexer, token::endOfInput);
        } else {
            lexer.lineState = -1;
            finish(lexer, end_of_line_token(lexer));
        }
        return false;
    }
    const char* const line = lexer.lineBuffer->data();
    lexer.scanPosition = line;
    // The line reader ends every line with a newline. Should a line be empty all the same, its zero
    // is taken as an illegal character, not as a used-up line, so that no further line is read.
    if (*line != '\0') return true;
    lexer.tokenStart = nullptr;
    bad_character(lexer);
    return false;
}

Token scan_token_at(LexerState& lexer, const char* p, bool statementLevel);

/// A tab at `p`: the token after it.
Token scan_after_tab(LexerState& lexer, const char* p, bool statementLevel) {
    return scan_token_at(lexer, p + 1, statementLevel);
}

/// The newline or a comment: the end of the line's tokens.
Token scan_line_end(LexerState& lexer, const char*, bool) { return end_line(lexer); }

/// The end of the line's text: its second end-of-line token, or the first token of the next line.
Token scan_text_end(LexerState& lexer, const char*, bool statementLevel) {
    if (lexer.lineState == 1) return second_line_end(lexer);
    if (!start_next_line(lexer)) return lexer.previousToken;
    return scan_token_at(lexer, lexer.scanPosition, statementLevel);
}

/// "*" at `p`: a comment line in the first column, else the operator.
Token scan_star(LexerState& lexer, const char* p, bool) {
    if (p == lexer.lineBuffer->data()) return end_line(lexer);
    lexer.scanPosition = p + 1;
    return finish(lexer, token::star);
}

/// Scans the token that starts with the character at `p`.
using TokenScanner = Token (*)(LexerState& lexer, const char* p, bool statementLevel);

/// The scanner of each action that is not an operator token, indexed by action.
constexpr std::array<TokenScanner, action::count> make_scanners() {
    std::array<TokenScanner, action::count> scanners{};
    scanners[action::illegal] = skip_illegal;
    scanners[action::blank] = scan_after_tab;
    scanners[action::lineEnd] = scan_line_end;
    scanners[action::textEnd] = scan_text_end;
    scanners[action::digit] = scan_numeral;
    scanners[action::name] = scan_name;
    scanners[action::dollar] = scan_dollar;
    scanners[action::quote] = scan_string;
    scanners[action::percent] = scan_percent;
    scanners[action::pair] = scan_pair_operator;
    scanners[action::comment] = scan_line_end;
    scanners[action::star] = scan_star;
    return scanners;
}

constexpr std::array<TokenScanner, action::count> scanners = make_scanners();
static_assert(std::find(scanners.begin(), scanners.end(), nullptr) == scanners.end(), "every action has a scanner");

/// The token that starts at `p` after any spaces: an operator without a two-character form is taken
/// here, every other token by the scanner of its first character.
Token scan_token_at(LexerState& lexer, const char* p, bool statementLevel) {
    while (*p == ' ') ++p;
    lexer.tokenStart = p;
    const uint8_t what = lexer_tables::actions[byte_of(*p)];
    if (what >= lexer_tables::firstOperatorToken) {
        lexer.scanPosition = p + 1;
        return finish(lexer, what);
    }
    return scanners[what](lexer, p, statementLevel);
}

}  // namespace

Token scan_token(LexerState& lexer, bool statementLevel) {
    const Token result = scan_token_at(lexer, lexer.scanPosition, statementLevel);
    // A token that ended or gave up the line has cleared its start.
    if (lexer.tokenStart != nullptr) lexer.tokenLength = static_cast<size_t>(lexer.scanPosition - lexer.tokenStart);
    return result;
}

Token read_word_as_name(LexerState& lexer, Token word) {
    const bool structWord = word == token::identifier && !lexer.in_struct_body();
    if (!structWord && !keyword_may_be_label(word)) return 0;
    return finish(lexer, operandName);
}

}  // namespace tolva
