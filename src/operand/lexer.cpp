#include "operand/lexer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assembly.h"
#include "driver/exit_status.h"
#include "input/input_stack.h"
#include "listing/diagnostics.h"
#include "operand/rule_actions.h"
#include "operand/value_stack.h"
#include "statement/word_lookup.h"

namespace tolva {

namespace {

/// Longest name the lexer delivers; further characters start the next token.
constexpr size_t maxNameLength = 31;
/// Longest string; a string that needs more is an error.
constexpr size_t maxStringLength = 250;

/// Lexical error results.
constexpr Token badCharacter = -1;  ///< illegal characters, a malformed number, a macro name in pass 2
constexpr Token badString = -2;     ///< unterminated or over-long string

enum class CharClass : uint8_t { illegal, space, lineEnd, digit, name, dollar, quote, op };

constexpr std::array<CharClass, 256> make_char_classes() {
    std::array<CharClass, 256> classes{};  // everything not listed is illegal
    classes[' '] = CharClass::space;
    classes['\t'] = CharClass::space;
    classes['\n'] = CharClass::lineEnd;
    for (int c = '0'; c <= '9'; ++c) classes[static_cast<size_t>(c)] = CharClass::digit;
    for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<size_t>(c)] = CharClass::name;
    for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<size_t>(c)] = CharClass::name;
    classes['_'] = CharClass::name;
    classes['.'] = CharClass::name;
    classes['?'] = CharClass::name;
    classes['$'] = CharClass::dollar;
    classes['\''] = CharClass::quote;
    classes['"'] = CharClass::quote;
    for (char c : std::string_view("!#%&()*+,-/:;<=>@[]^|~")) {
        classes[static_cast<unsigned char>(c)] = CharClass::op;
    }
    return classes;
}

constexpr std::array<CharClass, 256> charClasses = make_char_classes();

/// No digit value: above every radix.
constexpr uint8_t noDigit = 255;

/// "0" to "9" are 0 to 9 and the letters 10 to 35, either case.
constexpr std::array<uint8_t, 256> make_digit_values() {
    std::array<uint8_t, 256> values{};
    for (auto& v : values) v = noDigit;
    for (int c = '0'; c <= '9'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'z'; ++c) values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 10);
    return values;
}

constexpr std::array<uint8_t, 256> digitValues = make_digit_values();

/// The characters that continue a name: letters, digits, "_", "." and "?".
constexpr std::array<bool, 256> make_name_characters() {
    std::array<bool, 256> continues{};
    for (size_t c = 0; c < 256; ++c) {
        continues[c] = charClasses[c] == CharClass::name || charClasses[c] == CharClass::digit;
    }
    return continues;
}

constexpr std::array<bool, 256> nameCharacters = make_name_characters();

CharClass class_of(char c) { return charClasses[static_cast<unsigned char>(c)]; }
uint8_t digit_of(char c) { return digitValues[static_cast<unsigned char>(c)]; }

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

/// The words that are keywords only inside a struct body; elsewhere they are mnemonics or names.
bool is_struct_word(Token keyword) {
    switch (keyword) {
        case token::keywordAlign:
        case token::keywordDb:
        case token::keywordDd:
        case token::keywordDs:
        case token::keywordDw:
        case token::keywordEnd:
        case token::keywordLabel:
        case token::keywordStruct:
            return true;
        default:
            return false;
    }
}

Token end_of_line_token(const LexerState& lexer) {
    return lexer.structBodyMode ? token::newline2 : token::newline;
}

Token push_number(Assembly& as, uint32_t value) {
    push_scalar(as, ValueType::number, static_cast<int32_t>(value));
    return token::number;
}

/// A numeral starting with a decimal digit at `p`: decimal, 0x hex, 0b binary or radix#digits.
Token scan_numeral(Assembly& as, const char* p) {
    LexerState& lexer = as.lexer;
    uint32_t value = read_digits(p, 10);
    if (*p == 'x' || *p == 'b') {
        if (value != 0) {
            lexer.scanPosition = p;  // the letter stays unread
            return badCharacter;
        }
        const uint32_t radix = *p == 'x' ? 16 : 2;
        ++p;
        value = read_digits(p, radix);
    } else if (*p == '#') {
        ++p;
        if (value < 2 || value > 36) {
            lexer.scanPosition = p;
            return badCharacter;
        }
        value = read_digits(p, value);
    }
    lexer.scanPosition = p;
    return push_number(as, value);
}

/// "$" at `p`: a hexadecimal number when a hex digit follows, else the location counter.
Token scan_dollar(Assembly& as, const char* p) {
    ++p;
    if (digit_of(*p) >= 16) {
        as.lexer.scanPosition = p;
        return token::dollar;
    }
    const uint32_t value = read_digits(p, 16);
    as.lexer.scanPosition = p;
    return push_number(as, value);
}

/// "%" at `p`: the remainder operator after an operand, else a binary number.
Token scan_percent(Assembly& as, const char* p) {
    LexerState& lexer = as.lexer;
    ++p;
    switch (lexer.previousToken) {
        case token::rightParen:
        case token::identifier:
        case token::number:
        case token::string:
        case token::dollar:
            lexer.scanPosition = p;
            return token::percent;
        default:
            break;
    }
    const uint32_t value = read_digits(p, 2);
    lexer.scanPosition = p;
    return push_number(as, value);
}

/// A string opened by the quote at `p` and closed by the same quote on the same line.
Token scan_string(Assembly& as, const char* p) {
    LexerState& lexer = as.lexer;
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
        return badString;
    }
    lexer.scanPosition = p + 1;
    push_value(as, ValueEntry{ValueType::string, 0, std::string(lexer.tokenText)});
    return token::string;
}

/// The value of a name in an operand, from the symbol table.
Token look_up_name(Assembly& as) {
    const uint16_t mainFileLine = as.input.levels.empty() ? uint16_t{0} : as.input.levels[0].lineNumber;
    const SymbolTable::Lookup found = as.symbols.lookup_symbol_value(
        as.lexer.tokenText, as.statement.conditionalStatement, mainFileLine, as.passIndex);
    const bool firstPass = as.passIndex == 0;
    switch (found.type) {
        case SymbolType::constant:
        case SymbolType::variable:
            push_scalar(as, ValueType::number, found.value);
            return token::number;
        case SymbolType::undefined:
            if (!firstPass) {
                as.platform.standard_output().write("Internal error: undefined label in 2nd pass\n");
                throw ExitRequest{exit_status::internalError};
            }
            push_scalar(as, ValueType::undefined, 0);
            return token::number;
        case SymbolType::macro:
            push_scalar(as, ValueType::undefined, 0);
            return firstPass ? token::number : badCharacter;
    }
    return badCharacter;
}

/// A name starting at `p`: a keyword, an identifier, or in an operand a symbol's value.
Token scan_name(Assembly& as, const char* p, bool statementLevel) {
    LexerState& lexer = as.lexer;
    const char* const start = p;
    size_t length = 1;
    ++p;
    while (length < maxNameLength && nameCharacters[static_cast<unsigned char>(*p)]) {
        ++p;
        ++length;
    }
    lexer.scanPosition = p;
    lexer.tokenText = std::string_view(start, length);
    lexer.tokenAtLineStart = start == as.input.lineBuffer.data();

    const WordMeaning meaning = word_meaning(lexer.tokenText, as.options.ignoreCase);
    lexer.tokenMnemonic = meaning.mnemonic;
    const Token keyword = meaning.keyword;
    if (keyword != 0) {
        if (!lexer.structBodyMode) return is_struct_word(keyword) ? token::identifier : keyword;
        if (is_struct_word(keyword)) return keyword;
        report_error(as, ErrorCode::invalidMnemonic);
        lexer.structBodyMode = false;
        return token::newline;
    }
    if (statementLevel || lexer.tokenAtLineStart) return token::identifier;
    if (lexer.structBodyMode) {
        push_value(as, ValueEntry{ValueType::string, 0, std::string(lexer.tokenText)});
        return token::identifier;
    }
    return look_up_name(as);
}

/// An operator at `p`, with the two-character forms.
Token scan_operator(Assembly& as, const char* p) {
    const char first = *p++;
    const char next = *p;
    Token result = 0;
    switch (first) {
        case '!': result = next == '=' ? (++p, token::notEqual) : token::bang; break;
        case '&': result = next == '&' ? (++p, token::logicalAnd) : token::ampersand; break;
        case '<':
            if (next == '=') {
                ++p;
                result = token::lessEqual;
            } else if (next == '<') {
                ++p;
                result = token::shiftLeft;
            } else {
                result = token::less;
            }
            break;
        case '>':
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
        case '|': result = next == '|' ? (++p, token::logicalOr) : token::bar; break;
        case '#': result = token::hash; break;
        case '(': result = token::leftParen; break;
        case ')': result = token::rightParen; break;
        case '*': result = token::star; break;
        case '+': result = token::plus; break;
        case ',': result = token::comma; break;
        case '-': result = token::minus; break;
        case '/': result = token::slash; break;
        case ':': result = token::colon; break;
        case '=': result = token::equal; break;
        case '@': result = token::at; break;
        case '[': result = token::leftBracket; break;
        case ']': result = token::rightBracket; break;
        case '^': result = token::caret; break;
        case '~': result = token::tilde; break;
        default: result = badCharacter; break;  // ";" and "%" are handled before
    }
    as.lexer.scanPosition = p;
    return result;
}

Token scan_token(Assembly& as, bool statementLevel) {
    LexerState& lexer = as.lexer;
    StatementState& statement = as.statement;
    if (statement.pendingToken != 0) {
        const Token pending = statement.pendingToken;
        statement.pendingToken = 0;
        if (pending == token::structClass) lexer.structBodyMode = true;
        return pending;
    }

    const char* p = lexer.scanPosition;
    for (;;) {
        if (*p == '\0') {
            if (lexer.lineState == 1) {
                lexer.lineState = 0;
                return end_of_line_token(lexer);
            }
            if (read_line(as)) {
                p = as.input.lineBuffer.data();
                lexer.scanPosition = p;
            } else {
                lexer.scanPosition = LexerState::emptyText;
                if (lexer.lineState == -1) return token::endOfInput;
                lexer.lineState = -1;
                return end_of_line_token(lexer);
            }
        }

        const char c = *p;
        switch (class_of(c)) {
            case CharClass::space:
                // Blanks come in runs; the run is passed over in one loop.
                do ++p;
                while (*p == ' ' || *p == '\t');
                continue;
            case CharClass::illegal:
                while (*p != '\0' && class_of(*p) == CharClass::illegal) ++p;
                lexer.scanPosition = p;
                return badCharacter;
            case CharClass::lineEnd:
                break;  // end of line, below
            case CharClass::digit:
                return scan_numeral(as, p);
            case CharClass::dollar:
                return scan_dollar(as, p);
            case CharClass::quote:
                return scan_string(as, p);
            case CharClass::name:
                return scan_name(as, p, statementLevel);
            case CharClass::op:
                if (c == '%') return scan_percent(as, p);
                if (c == ';' || (c == '*' && p == as.input.lineBuffer.data())) break;  // a comment
                return scan_operator(as, p);
        }
        // The rest of the line is ignored; its end-of-line token comes now and once more.
        lexer.scanPosition = LexerState::emptyText;
        lexer.lineState = 1;
        return end_of_line_token(lexer);
    }
}

}  // namespace

Token next_token(Assembly& as, bool statementLevel) {
    const Token result = scan_token(as, statementLevel);
    as.lexer.previousToken = result;
    return result;
}

}  // namespace tolva
