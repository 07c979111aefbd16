#include "operand/lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "tolva/error_code.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "operand/name_values.h"
#include "operand/tokens.h"
#include "statement/mnemonic_table.h"
#include "symbols/symbol_table.h"

namespace tolva {
namespace {

using testing::MemoryRun;

/// One token as the tests see it: the token, what it pushed ("" nothing, "31" a number, "?" an
/// undefined value, "'text'" a string) and, for identifiers and strings, the token text.
struct Item {
    Token token;
    std::string pushed;
    std::string text;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out) {
    *out << "{" << item.token;
    if (item.token >= 0 && static_cast<size_t>(item.token) < tokenNames.size()) {
        *out << " " << tokenNames[static_cast<size_t>(item.token)];
    }
    *out << " pushed=[" << item.pushed << "] text=[" << item.text << "]}";
}

std::string describe(const ValueEntry& entry) {
    switch (entry.type) {
        case ValueType::number: return std::to_string(entry.value);
        case ValueType::undefined: return entry.value == 0 ? "?" : "?" + std::to_string(entry.value);
        case ValueType::string: return "'" + entry.text + "'";
        case ValueType::registerCode: return "reg" + std::to_string(entry.value);
    }
    return "bad";
}

// Shorthands for expected items.
Item N(int32_t value) { return {token::number, std::to_string(value), ""}; }
Item U() { return {token::number, "?", ""}; }  // a name whose value is not known in pass 1
Item S(const std::string& text) { return {token::string, "'" + text + "'", text}; }
Item Id(const std::string& name) { return {token::identifier, "", name}; }
Item IdS(const std::string& name) { return {token::identifier, "'" + name + "'", name}; }  // struct body
Item T(Token token) { return {token, "", ""}; }
const Item NL = T(token::newline);
const Item NL2 = T(token::newline2);
const Item E1 = T(-1);
const Item E2 = T(-2);
const Item EOI = T(token::endOfInput);

/// An operand name becomes its value, as the parser takes it from the lexer.
Token take_name(Assembly& as, Token token) {
    if (token != operandName) return token;
    const Token value = value_of_name(as);
    as.lexer.name_read_as(value);
    return value;
}

/// Reads one token, an operand name taken as the parser takes it, and what it pushed.
Item next(Assembly& as, bool statementLevel = false) {
    const size_t before = as.values.size();
    const Token read = next_token(as, statementLevel);
    if (read == operandName) {
        EXPECT_EQ(as.values.size(), before) << "the lexer pushes nothing for a name";
    }
    Item item{take_name(as, read), "", ""};
    if (as.values.size() > before) item.pushed = describe(as.values.top());
    if (item.token == token::identifier || item.token == token::string) item.text = as.lexer.tokenText;
    EXPECT_EQ(as.lexer.previousToken, item.token) << "every result is stored";
    return item;
}

/// Reads tokens up to and including the first end-of-line (or end-of-input) token.
std::vector<Item> rest_of_line(Assembly& as, bool statementLevel = false) {
    std::vector<Item> items;
    for (int i = 0; i < 400; ++i) {
        items.push_back(next(as, statementLevel));
        const Token t = items.back().token;
        if (t == token::newline || t == token::newline2 || t == token::endOfInput) break;
    }
    return items;
}

struct Setup {
    bool statementLevel = false;
    bool ignoreCase = false;
    bool structBody = false;
    InstructionSet instructionSet = InstructionSet::mcs48;
};

struct LineCase {
    std::string line;
    std::vector<Item> expected;
    Setup setup = {};
};

/// Lexes `line` as the only line of a fresh pass-1 run.
std::vector<Item> lex_line(const std::string& line, Setup setup = {}) {
    MemoryRun run;
    Assembly& as = run.assembly();
    as.options.ignoreCase = setup.ignoreCase;
    if (setup.structBody) as.lexer.enter_struct_body();
    as.lexer.words = &word_table(setup.instructionSet);
    run.platform.add_file("t.a48", line + "\n");
    EXPECT_TRUE(open_source_file(as.inputContext, "t.a48"));
    return rest_of_line(as, setup.statementLevel);
}

void check_lines(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) EXPECT_EQ(lex_line(c.line, c.setup), c.expected) << "line: " << c.line;
}

constexpr Setup statementLevel{true, false, false};
constexpr Setup upiSet{false, false, false, InstructionSet::upi};
constexpr Setup upiIgnoringCase{false, true, false, InstructionSet::upi};

TEST(Lexer, Numbers) {
    check_lines({
        // Every radix form of 31.
        {"31", {N(31), NL}},
        {"0x1F", {N(31), NL}},
        {"0x1f", {N(31), NL}},
        {"$1f", {N(31), NL}},
        {"$1F", {N(31), NL}},
        {"16#1F", {N(31), NL}},
        {"%11111", {N(31), NL}},
        {"0b11111", {N(31), NL}},
        {"31#10", {N(31), NL}},
        // Only lower-case x and b, and only after a zero value.
        {"0X1F", {N(0), Id("X1F"), NL}, statementLevel},
        {"0B1", {N(0), Id("B1"), NL}, statementLevel},
        {"00x10", {N(16), NL}},
        {"12x", {E1, Id("x"), NL}, statementLevel},
        {"1b", {N(1), NL}},  // an Intel binary numeral
        {"0x", {N(0), NL}},
        {"0b", {N(0), NL}},
        {"0xg", {N(0), Id("g"), NL}, statementLevel},
        {"0b102", {N(2), N(2), NL}},
        // Radix#digits: 2 to 36, digits below the radix, none at all giving 0.
        {"16#ff", {N(255), NL}},
        {"2#1010", {N(10), NL}},
        {"36#z", {N(35), NL}},
        {"36#Z", {N(35), NL}},
        {"8#19", {N(1), N(9), NL}},
        {"16#", {N(0), NL}},
        {"1#0", {E1, N(0), NL}},
        {"0#1", {E1, N(1), NL}},
        {"37#1", {E1, N(1), NL}},
        // No octal; digits stop at the first character without a digit value below the radix.
        {"0777", {N(777), NL}},
        {"08", {N(8), NL}},
        {"12ax", {N(12), Id("ax"), NL}, statementLevel},
        // Intel numerals: a radix letter at the end, in either case; the specified forms keep their meaning.
        {"0ffh", {N(255), NL}},
        {"0FFH", {N(255), NL}},
        {"1234h", {N(0x1234), NL}},
        {"0bh", {N(11), NL}},
        {"0b1fh", {N(0xB1F), NL}},
        {"0dh", {N(13), NL}},
        {"101b", {N(5), NL}},
        {"101B", {N(5), NL}},
        {"377q", {N(255), NL}},
        {"377Q", {N(255), NL}},
        {"377o", {N(255), NL}},
        {"377O", {N(255), NL}},
        {"12d", {N(12), NL}},
        {"12D", {N(12), NL}},
        {"0b101", {N(5), NL}},
        {"0x1b", {N(27), NL}},
        {"0x1d", {N(29), NL}},
        {"0b1", {N(1), NL}},
        // A digit outside the radix of the suffix is one error for the whole numeral.
        {"129b", {E1, NL}},
        {"8q", {E1, NL}},
        {"1gh", {E1, NL}},
        {"12ab", {E1, NL}},
        {"0x1fh", {E1, NL}},
        // 32-bit wrap-around.
        {"4294967295", {N(-1), NL}},
        {"4294967296", {N(0), NL}},
        {"4294967298", {N(2), NL}},
        {"0x123456789", {N(0x23456789), NL}},
        {"$80000000", {N(INT32_MIN), NL}},
        // "$": hex number when a hex digit follows, else the location counter.
        {"$", {T(token::dollar), NL}},
        {"$g", {T(token::dollar), Id("g"), NL}, statementLevel},
        {"$a", {N(10), NL}},
        {"$A", {N(10), NL}},
        {"$+1", {T(token::dollar), T(token::plus), N(1), NL}},
    });
}

TEST(Lexer, PercentIsRemainderOnlyAfterAnOperand) {
    check_lines({
        // After an operator (or at the start) a binary number.
        {"%", {N(0), NL}},
        {"%2", {N(0), N(2), NL}},
        {"(%11)", {T(token::leftParen), N(3), T(token::rightParen), NL}},
        {",%11", {T(token::comma), N(3), NL}},
        {"#%11", {T(token::hash), N(3), NL}},
        {"-%101", {T(token::minus), N(5), NL}},
        // After ")", a number, "$", a string or an identifier the remainder operator.
        {"7 %11", {N(7), T(token::percent), N(11), NL}},
        {"(7)%11", {T(token::leftParen), N(7), T(token::rightParen), T(token::percent), N(11), NL}},
        {"$%10", {T(token::dollar), T(token::percent), N(10), NL}},
        {"'a'%1", {S("a"), T(token::percent), N(1), NL}},
        {"x %1", {Id("x"), T(token::percent), N(1), NL}},
        // The operator "%" itself is a token after which "%" is binary again, as after every other
        // operator, a keyword, an error and a bracket.
        {"1%%1", {N(1), T(token::percent), N(1), NL}},
        {" a %1", {T(token::keywordA), N(1), NL}},
        {"\\%1", {E1, N(1), NL}},
        {"]%1", {T(token::rightBracket), N(1), NL}},
        {"<<%1", {T(token::shiftLeft), N(1), NL}},
        {"~%1", {T(token::tilde), N(1), NL}},
    });
}

TEST(Lexer, Operators) {
    using namespace token;
    check_lines({
        {"! != # & && ( ) * + , - / : < << <= = > >= >> @ [ ] ^ | || ~",
         {T(bang), T(notEqual), T(hash), T(ampersand), T(logicalAnd), T(leftParen), T(rightParen), T(star),
          T(plus), T(comma), T(minus), T(slash), T(colon), T(less), T(shiftLeft), T(lessEqual), T(equal),
          T(greater), T(greaterEqual), T(shiftRight), T(at), T(leftBracket), T(rightBracket), T(caret), T(bar),
          T(logicalOr), T(tilde), NL}},
        // Two-character operators are taken greedily; there is no "==", and "<>" is "!=".
        {"<<=>>=!==", {T(shiftLeft), T(equal), T(shiftRight), T(equal), T(notEqual), T(equal), NL}},
        {"==<>", {T(equal), T(equal), T(notEqual), NL}},
        {"&&&|||", {T(logicalAnd), T(ampersand), T(logicalOr), T(bar), NL}},
        {"1*2", {N(1), T(star), N(2), NL}},
    });
}

TEST(Lexer, Comments) {
    check_lines({
        {"* a comment line 'x", {NL}},
        {"*", {NL}},
        {" * 2", {T(token::star), N(2), NL}},
        {"1 ; comment 'unclosed", {N(1), NL}},
        {"1;2", {N(1), NL}},
        {";", {NL}},
        {"'a;b' ; c", {S("a;b"), NL}},
        {"\"*;\"", {S("*;"), NL}},
    });
}

TEST(Lexer, Strings) {
    check_lines({
        {"'ab\\\"c'", {S("ab\\\"c"), NL}},
        {"\"it's\"", {S("it's"), NL}},
        {"''", {S(""), NL}},
        {"\"\"", {S(""), NL}},
        {"'ab' \"cd\",'e'", {S("ab"), S("cd"), T(token::comma), S("e"), NL}},
        {"'  spaced  '", {S("  spaced  "), NL}},
        {"\"ab", {E2, NL}},
        {"'ab\"", {E2, NL}},
        {"'", {E2, NL}},
    });
    const std::vector<Item> text = lex_line("'ab\\\"c'");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0].text.size(), 5u) << "a, b, backslash, double quote, c";
}

/// Puts `text` and a line end directly into the line buffer, which holds more than a source line may.
std::vector<Item> lex_buffer(const std::string& text) {
    MemoryRun run;
    Assembly& as = run.assembly();
    const std::string line = text + "\n";
    EXPECT_LT(line.size(), as.input.lineBuffer.size());
    line.copy(as.input.lineBuffer.data(), line.size());
    as.input.lineBuffer[line.size()] = '\0';
    as.lexer.scanPosition = as.input.lineBuffer.data();
    return rest_of_line(as);
}

TEST(Lexer, StringLengthLimit) {
    const std::string x249(249, 'x'), x250(250, 'x'), x251(251, 'x');
    EXPECT_EQ(lex_buffer("'" + x249 + "'"), (std::vector<Item>{S(x249), NL}));
    EXPECT_EQ(lex_buffer("'" + x250 + "'"), (std::vector<Item>{S(x250), NL}));
    ASSERT_FALSE(lex_buffer("'" + x251 + "'").empty());
    EXPECT_EQ(lex_buffer("'" + x251 + "'")[0], E2);
    EXPECT_EQ(lex_buffer("\"" + x250)[0], E2) << "250 characters and then the line end";
}

TEST(Lexer, NamesAreReadWhole) {
    const std::string name35 = "abcdefghijklmnopqrstuvwxyzABCDEFGHI";
    ASSERT_EQ(name35.size(), 35u);
    const std::string first31 = name35.substr(0, 31);
    check_lines({
        {name35, {Id(name35), NL}, statementLevel},
        {first31, {Id(first31), NL}, statementLevel},
        // What follows the 31st character continues the name: digits, a keyword, a mnemonic.
        {first31 + "42", {Id(first31 + "42"), NL}, statementLevel},
        {first31 + "db", {Id(first31 + "db"), NL}, statementLevel},
        {first31 + "a", {Id(first31 + "a"), NL}, statementLevel},
        {first31 + "db x", {Id(first31 + "db"), Id("x"), NL}, statementLevel},
        {"_x.y?9 .5", {Id("_x.y?9"), Id(".5"), NL}, statementLevel},
        // In an operand the whole name is looked up: unknown in pass 1.
        {" " + name35 + "+1", {U(), T(token::plus), N(1), NL}},
        {" " + name35 + "+1", {IdS(name35), T(token::plus), N(1), NL2}, {false, false, true}},
    });
}

/// Lexes `text` at statement level from a buffer of exactly its size and its terminating zero, so
/// that a read past the zero is caught by the address sanitizer, up to the end of the input.
std::vector<Item> lex_exact_text(const std::string& text) {
    MemoryRun run;
    Assembly& as = run.assembly();
    const auto buffer = std::make_unique<char[]>(text.size() + 1);
    text.copy(buffer.get(), text.size());
    buffer[text.size()] = '\0';
    as.lexer.scanPosition = buffer.get();
    std::vector<Item> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(next(as, true));
        if (items.back().token == token::endOfInput) break;
    }
    return items;
}

TEST(Lexer, NamesOfEveryLengthUpToALine) {
    // No prefix of these is a keyword.
    const std::string letters = "qwertyuiopasdfghjklzxcvbnmQWERTYUI";
    // Every length of the classic line of 251 characters, and then a name as long as a line may be.
    constexpr size_t classicLineLength = 251;
    std::string longest;
    while (longest.size() < InputStack::maxLineLength) longest += letters;
    longest.resize(InputStack::maxLineLength);
    EXPECT_EQ(lex_buffer(longest), (std::vector<Item>{Id(longest), NL}));
    longest.resize(classicLineLength);
    for (size_t n = 1; n <= longest.size(); ++n) {
        const std::string name = longest.substr(0, n);
        // Ended by the line end, by an operator, by a blank, and by the end of the text itself.
        EXPECT_EQ(lex_buffer(name), (std::vector<Item>{Id(name), NL})) << n;
        if (n < longest.size()) {
            EXPECT_EQ(lex_line(name + "+", statementLevel), (std::vector<Item>{Id(name), T(token::plus), NL})) << n;
        }
        EXPECT_EQ(lex_exact_text(name), (std::vector<Item>{Id(name), NL, EOI})) << n;
        EXPECT_EQ(lex_exact_text(name + " "), (std::vector<Item>{Id(name), NL, EOI})) << n;
    }
}

TEST(Lexer, BlankRunsOfEveryLength) {
    for (size_t n = 0; n <= 10; ++n) {
        const std::string blanks(n, ' ');
        EXPECT_EQ(lex_line(blanks + "1" + blanks + "," + blanks + "2" + blanks),
                  (std::vector<Item>{N(1), T(token::comma), N(2), NL}))
            << n;
        EXPECT_EQ(lex_exact_text("1" + blanks), (std::vector<Item>{N(1), NL, EOI})) << n;
        EXPECT_EQ(lex_exact_text(blanks), (std::vector<Item>{NL, EOI})) << n;
    }
    check_lines({
        {"\t1 \t 2\t\t ", {N(1), N(2), NL}},
        {" \t  \t* 2", {T(token::star), N(2), NL}},
    });
}

TEST(Lexer, EveryOtherByteIsIllegal) {
    // Bytes outside every class, including control characters put into the buffer directly.
    std::string illegal = "\\`{}";
    for (int c = 1; c < 32; ++c) {
        if (c != '\t' && c != '\n') illegal.push_back(static_cast<char>(c));
    }
    for (int c = 127; c < 256; ++c) illegal.push_back(static_cast<char>(c));
    for (char c : illegal) {
        EXPECT_EQ(lex_buffer(std::string(1, c) + "1"), (std::vector<Item>{E1, N(1), NL}))
            << int{static_cast<unsigned char>(c)};
    }
}

TEST(Lexer, Keywords) {
    using namespace token;
    check_lines({
        {" a,r0", {T(keywordA), T(comma), T(keywordR0), NL}},
        {" A,R0", {T(keywordA), T(comma), T(keywordR0), NL}, {false, true, false}},
        {" Psw tcnt TCNTI timer", {T(keywordPsw), T(keywordTcnt), T(keywordTcnti), T(keywordTimer), NL},
         {false, true, false}},
        // Names next to keywords in the sorted table.
        {" r8 p0 tcn timers ab", {U(), U(), U(), U(), U(), NL}},
        // The struct words are identifiers outside a struct body, never looked up.
        {"#end", {T(hash), Id("end"), NL}},
        {" label+1", {Id("label"), T(plus), N(1), NL}},
        {" align db dd ds dw struct", {Id("align"), Id("db"), Id("dd"), Id("ds"), Id("dw"), Id("struct"), NL}},
        // Inside one they are their own tokens.
        {" align db dd ds dw end label struct",
         {T(keywordAlign), T(keywordDb), T(keywordDd), T(keywordDs), T(keywordDw), T(keywordEnd),
          T(keywordLabel), T(keywordStruct), NL2},
         {false, false, true}},
        {" LABEL Db", {T(keywordLabel), T(keywordDb), NL2}, {false, true, true}},
    });

    // Every keyword of the table is found, exactly and, with -i, in upper case; the words of
    // the UPI chips' data bus buffer are keywords only for them, to an 8048 program names.
    for (Token k = firstKeyword; k <= lastKeyword; ++k) {
        const std::string word(tokenNames[static_cast<size_t>(k)]);
        std::string upper = word;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        const bool structWord = word == "align" || word == "db" || word == "dd" || word == "ds" ||
                                word == "dw" || word == "end" || word == "label" || word == "struct";
        const bool upiWord = word == "dbb" || word == "dma" || word == "flags" || word == "sts";
        const Item expected = structWord ? Id(word) : T(k);
        const Item expectedUpper = structWord ? Id(upper) : T(k);
        EXPECT_EQ(lex_line(" " + word), (std::vector<Item>{upiWord ? U() : expected, NL})) << word;
        EXPECT_EQ(lex_line(" " + upper, {false, true, false}), (std::vector<Item>{upiWord ? U() : expectedUpper, NL}))
            << upper;
        EXPECT_EQ(lex_line(" " + word, upiSet), (std::vector<Item>{expected, NL})) << word;
        EXPECT_EQ(lex_line(" " + upper, upiIgnoringCase), (std::vector<Item>{expectedUpper, NL})) << upper;
    }
}

/// The mnemonic row of each name of `line` as the lexer reads it at statement level.
std::vector<const MnemonicEntry*> mnemonics_of(const std::string& line, bool ignoreCase) {
    MemoryRun run;
    Assembly& as = run.assembly();
    as.options.ignoreCase = ignoreCase;
    run.platform.add_file("t.a48", line + "\n");
    EXPECT_TRUE(open_source_file(as.inputContext, "t.a48"));
    std::vector<const MnemonicEntry*> rows;
    for (Token t = next_token(as, true); t != token::newline; t = next_token(as, true)) {
        rows.push_back(mnemonic_lookup(as.lexer.tokenText, ignoreCase, *as.lexer.words));
    }
    return rows;
}

TEST(Lexer, EveryMnemonicIsFoundAndOtherNamesHaveNoRow) {
    for (const MnemonicEntry& row : mnemonicTable) {
        const std::string word(row.name);
        std::string upper = word;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // The same word in column one and after a blank; then a name that is no word clears the row.
        const std::vector<const MnemonicEntry*> found{&row, &row, nullptr};
        EXPECT_EQ(mnemonics_of(word + " " + word + " " + word + "_", false), found) << word;
        EXPECT_EQ(mnemonics_of(upper + " " + upper + " " + upper + "_", true), found) << upper;
        EXPECT_EQ(mnemonics_of(upper, false), (std::vector<const MnemonicEntry*>{nullptr})) << upper;
    }
    const auto mov = std::find_if(mnemonicTable.begin(), mnemonicTable.end(),
                                  [](const MnemonicEntry& row) { return row.name == "mov"; });
    ASSERT_NE(mov, mnemonicTable.end());
    EXPECT_EQ(mnemonics_of("mov movement _mov mov", false),
              (std::vector<const MnemonicEntry*>{&*mov, nullptr, nullptr, &*mov}));
}

TEST(Lexer, UpperCaseRegistersAreSymbolsWithoutIgnoreCase) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", " A,R0\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    EXPECT_EQ(rest_of_line(as), (std::vector<Item>{U(), T(token::comma), U(), NL}));
    for (const char* name : {"A", "R0"}) {
        FindResult found = as.symbols.find_symbol(name);
        ASSERT_EQ(found.outcome, FindOutcome::found) << name;
        EXPECT_EQ(found.node->type, SymbolType::undefined) << name;
    }
    EXPECT_NE(as.symbols.find_symbol("a").outcome, FindOutcome::found);
}

TEST(Lexer, KeywordOtherThanAStructWordEndsTheStructBody) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", " db a, 1\n 2\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    as.lexer.enter_struct_body();
    EXPECT_EQ(next(as), T(token::keywordDb));
    EXPECT_EQ(next(as), NL) << "ErrorCode::invalidMnemonic ends the statement with <newline>";
    EXPECT_FALSE(as.lexer.in_struct_body());
    ASSERT_EQ(as.reportedErrors.size(), 1u);
    EXPECT_EQ(as.reportedErrors[0].code, ErrorCode::invalidMnemonic);
    // The rest of the line and both of its end-of-line tokens are gone.
    EXPECT_EQ(rest_of_line(as), (std::vector<Item>{N(2), NL}));
}

TEST(Lexer, StructBodyNamesPushTheirText) {
    check_lines({
        {" x,y", {IdS("x"), T(token::comma), IdS("y"), NL2}, {false, false, true}},
        {"x", {Id("x"), NL2}, {false, false, true}},  // at the line start: a label, nothing pushed
        {" x", {Id("x"), NL2}, {true, false, true}},  // at statement level: nothing pushed
    });
}

TEST(Lexer, LabelAndMnemonicAtStatementLevel) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", "name: db 1\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    EXPECT_EQ(next(as, true), Id("name"));
    EXPECT_TRUE(as.lexer.tokenAtLineStart);
    EXPECT_EQ(next(as, true), T(token::colon));
    EXPECT_EQ(next(as, true), Id("db"));
    EXPECT_FALSE(as.lexer.tokenAtLineStart);
    EXPECT_EQ(rest_of_line(as), (std::vector<Item>{N(1), NL}));
    EXPECT_EQ(as.symbols.size(), 0u) << "nothing was looked up";
}

TEST(Lexer, EveryLineEndsTwiceAndTheInputOnce) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", "name\n\n  \t \nnext 1 ; done\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    std::vector<Item> items;
    for (int i = 0; i < 14; ++i) items.push_back(next(as, true));
    EXPECT_EQ(items, (std::vector<Item>{Id("name"), NL, NL, NL, NL, NL, NL, Id("next"), N(1), NL, NL, NL, EOI,
                                        EOI}));
    EXPECT_EQ(as.lexer.lineState, -1);
}

TEST(Lexer, EmptyInputGivesOneLineEndAndThenEndOfInput) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", "");
    ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    EXPECT_EQ(next(as), NL);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(next(as), EOI);
}

TEST(Lexer, StructBodyLineEndsAreNewline2) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", " db\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    as.lexer.enter_struct_body();
    EXPECT_EQ(next(as), T(token::keywordDb));
    EXPECT_EQ(next(as), NL2);
    EXPECT_EQ(next(as), NL2);
    EXPECT_EQ(next(as), NL2) << "end of input, still in the struct body";
    EXPECT_EQ(next(as), EOI);
}

TEST(Lexer, IllegalCharacterRuns) {
    check_lines({
        {" 1 \\`{}\x7f\x80\xff 2", {N(1), E1, N(2), NL}},
        {"\\", {E1, NL}},
        {"1\\\\2", {N(1), E1, N(2), NL}},
        {"x\\y", {Id("x"), E1, Id("y"), NL}, statementLevel},
        {"'\\`{}\xe9'", {S("\\`{}\xe9"), NL}},  // inside a string they are ordinary
    });
}

class LexerSymbols : public ::testing::Test {
protected:
    MemoryRun run;
    Assembly& as = run.assembly();

    void open(const std::string& text) {
        run.platform.add_file("t.a48", text);
        ASSERT_TRUE(open_source_file(as.inputContext, "t.a48"));
    }
    void define(const char* name, int32_t value, SymbolType type) {
        ASSERT_EQ(as.symbols.define_symbol(name, value, type, 0, 0), ErrorCode::ok);
    }
    /// Skips the first `count` lines.
    void skip_lines(int count) {
        for (int i = 0; i < 2 * count; ++i) ASSERT_EQ(next(as), NL);
    }
};

TEST_F(LexerSymbols, DefinedSymbolsGiveTheirValues) {
    define("k", 5, SymbolType::constant);
    define("v", -3, SymbolType::variable);
    open(" k+v\n k+v\n");
    for (int16_t pass : {0, 1}) {
        as.pass.passIndex = pass;
        EXPECT_EQ(rest_of_line(as), (std::vector<Item>{N(5), T(token::plus), N(-3), NL})) << pass;
        EXPECT_EQ(next(as), NL);
    }
}

TEST_F(LexerSymbols, UndefinedInPass1IsEnteredWithTheMainFileLine) {
    open("\n\n fwd,fwd\n");
    skip_lines(2);
    EXPECT_EQ(rest_of_line(as), (std::vector<Item>{U(), T(token::comma), U(), NL}));
    FindResult found = as.symbols.find_symbol("fwd");
    ASSERT_EQ(found.outcome, FindOutcome::found);
    EXPECT_EQ(found.node->type, SymbolType::undefined);
    EXPECT_EQ(found.node->value, 3) << "the line of the first use";
    EXPECT_TRUE(run.platform.standard_output_text().empty());
}

TEST_F(LexerSymbols, UnknownNameInAConditionalIsZeroAndNotEntered) {
    open(" unknown\n unknown\n");
    as.statement.conditionalStatement = true;
    for (int16_t pass : {0, 1}) {
        as.pass.passIndex = pass;
        EXPECT_EQ(rest_of_line(as), (std::vector<Item>{N(0), NL})) << pass;
        EXPECT_EQ(next(as), NL);
        EXPECT_EQ(as.symbols.find_symbol("unknown").outcome, FindOutcome::absent);
        EXPECT_EQ(as.symbols.size(), 0u);
    }
}

TEST(LexerSymbolsPass2, UndefinedNameEndsTheRun) {
    for (bool enteredInPass1 : {false, true}) {
        MemoryRun fresh;
        Assembly& a = fresh.assembly();
        if (enteredInPass1) {
            ASSERT_EQ(a.symbols.define_symbol("late", 1, SymbolType::undefined, 0, 0), ErrorCode::ok);
        }
        a.pass.passIndex = 1;
        fresh.platform.add_file("t.a48", " 1+late\n");
        ASSERT_TRUE(open_source_file(a.inputContext, "t.a48"));
        EXPECT_EQ(next(a), N(1));
        EXPECT_EQ(next(a), T(token::plus));
        int status = -1;
        ASSERT_EQ(next_token(a, false), operandName) << "the lexer looks nothing up";
        try {
            value_of_name(a);
        } catch (const ExitRequest& request) {
            status = request.status;
        }
        EXPECT_EQ(status, 127) << enteredInPass1;
        EXPECT_EQ(fresh.platform.standard_output_text(), "Internal error: undefined label in 2nd pass\n");
    }
}

TEST_F(LexerSymbols, MacroNameAsOperand) {
    define("m", 0, SymbolType::macro);
    open(" m\n m\n");
    EXPECT_EQ(rest_of_line(as), (std::vector<Item>{U(), NL})) << "pass 1: an undefined value";
    EXPECT_EQ(next(as), NL);
    as.pass.passIndex = 1;
    EXPECT_EQ(next(as), (Item{-1, "?", ""})) << "pass 2: an undefined value and -1";
    EXPECT_TRUE(as.reportedErrors.empty());
}

TEST_F(LexerSymbols, AnOperandNameIsReturnedWithItsTextAndSpan) {
    define("k", 5, SymbolType::constant);
    open(" 1+k\n");
    ASSERT_EQ(next(as), N(1));
    ASSERT_EQ(next(as), T(token::plus));
    EXPECT_EQ(next_token(as, false), operandName);
    EXPECT_EQ(as.lexer.tokenText, "k");
    EXPECT_EQ(as.values.size(), 1u) << "the value is pushed when the parser's side takes the name";
    const TokenSpan span = as.lexer.token_span();
    EXPECT_EQ(span.start - as.input.lineBuffer.data(), 3);
    EXPECT_EQ(span.length, 1u);
    EXPECT_EQ(next(as), NL);
    EXPECT_FALSE(as.lexer.token_span().known()) << "a line end has no span";
}

TEST_F(LexerSymbols, NamesAtStatementLevelOrLineStartAreNotLookedUp) {
    open("first second\n");
    EXPECT_EQ(next(as), Id("first")) << "a name at the line start is a label";
    EXPECT_EQ(next(as, true), Id("second"));
    EXPECT_EQ(as.symbols.size(), 0u);
}

}  // namespace
}  // namespace tolva
