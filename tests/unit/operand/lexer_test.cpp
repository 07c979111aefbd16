#include "operand/lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "input/input_stack.h"
#include "operand/lexer_state.h"
#include "operand/tokens.h"
#include "source_lines.h"
#include "statement/mnemonic_table.h"
#include "statement/word_lookup.h"
#include "tolva/assembler_options.h"

namespace tolva {
namespace {

/// One token as the tests see it: the token, a number's value and, for names and strings, the token text.
struct Item {
    Token token;
    int32_t value = 0;
    std::string text;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out) {
    *out << "{" << item.token;
    if (item.token >= 0 && static_cast<size_t>(item.token) < tokenNames.size()) {
        *out << " " << tokenNames[static_cast<size_t>(item.token)];
    }
    *out << " value=" << item.value << " text=[" << item.text << "]}";
}

// Shorthands for expected items.
Item N(int32_t value) { return {token::number, value, ""}; }
Item S(const std::string& text) { return {token::string, 0, text}; }
Item Id(const std::string& name) { return {token::identifier, 0, name}; }
Item Name(const std::string& name) { return {operandName, 0, name}; }          // looked up by the token reader
Item BodyName(const std::string& name) { return {structBodyName, 0, name}; }  // a struct body's name
Item T(Token token) { return {token, 0, ""}; }
const Item NL = T(token::newline);
const Item NL2 = T(token::newline2);
const Item E1 = T(badCharacter);
const Item E2 = T(badString);
const Item EOI = T(token::endOfInput);

bool has_text(Token token) {
    return token == token::identifier || token == token::string || token == operandName || token == structBodyName;
}

struct Setup {
    bool statementLevel = false;
    bool ignoreCase = false;
    bool structBody = false;
    InstructionSet instructionSet = InstructionSet::mcs48;
};

/// A lexer over the given lines and nothing else.
class LineLexer {
  public:
    explicit LineLexer(std::vector<std::string> source, Setup setup = {})
        : lines(buffer, std::move(source)), readsStatements(setup.statementLevel) {
        options.ignoreCase = setup.ignoreCase;
        state.read_from(buffer, lines, options);
        state.words = &word_table(setup.instructionSet);
        if (setup.structBody) state.enter_struct_body();
    }

    /// Reads one token.
    Item next() { return next(readsStatements); }
    Item next(bool atStatementLevel) {
        const Token read = scan_token(state, atStatementLevel);
        Item item{read, read == token::number ? state.numberValue : 0, ""};
        if (has_text(read)) item.text = state.tokenText;
        // A struct body's name is an identifier to the "%" after it.
        EXPECT_EQ(state.previousToken, read == structBodyName ? token::identifier : read) << "every result is stored";
        return item;
    }

    /// Reads tokens up to and including the first end-of-line (or end-of-input) token.
    std::vector<Item> rest_of_line() {
        std::vector<Item> items;
        for (int i = 0; i < 400; ++i) {
            items.push_back(next());
            const Token t = items.back().token;
            if (t == token::newline || t == token::newline2 || t == token::endOfInput) break;
        }
        return items;
    }

    /// The column of the token read last, from 1.
    size_t column() const { return static_cast<size_t>(state.token_span().start - buffer.data()) + 1; }

    std::vector<char> buffer;
    testing::SourceLines lines;
    AssemblerOptions options;
    LexerState state;
    bool readsStatements;
};

struct LineCase {
    std::string line;
    std::vector<Item> expected;
    Setup setup = {};
};

/// Lexes `line` as the only line of the input.
std::vector<Item> lex_line(const std::string& line, Setup setup = {}) {
    return LineLexer({line}, setup).rest_of_line();
}

void check_lines(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) EXPECT_EQ(lex_line(c.line, c.setup), c.expected) << "line: " << c.line;
}

constexpr Setup statementLevel{true, false, false};
constexpr Setup ignoringCase{false, true, false};
constexpr Setup structBody{false, false, true};
constexpr Setup upiSet{false, false, false, InstructionSet::upi};
constexpr Setup upiIgnoringCase{false, true, false, InstructionSet::upi};
constexpr Setup i8022Set{false, false, false, InstructionSet::i8022};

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
    LineLexer lexer({});
    lexer.buffer.assign(text.begin(), text.end());
    lexer.buffer.push_back('\n');
    lexer.buffer.push_back('\0');
    lexer.state.scanPosition = lexer.buffer.data();
    return lexer.rest_of_line();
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
        // In an operand the whole name is the one to look up, or in a struct body the one to push.
        {" " + name35 + "+1", {Name(name35), T(token::plus), N(1), NL}},
        {" " + name35 + "+1", {BodyName(name35), T(token::plus), N(1), NL2}, structBody},
    });
}

/// Lexes `text` at statement level from a buffer of exactly its size and its terminating zero, so
/// that a read past the zero is caught by the address sanitizer, up to the end of the input.
std::vector<Item> lex_exact_text(const std::string& text) {
    LineLexer lexer({}, statementLevel);
    const auto buffer = std::make_unique<char[]>(text.size() + 1);
    text.copy(buffer.get(), text.size());
    buffer[text.size()] = '\0';
    lexer.state.scanPosition = buffer.get();
    std::vector<Item> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(lexer.next());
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
        {" A,R0", {T(keywordA), T(comma), T(keywordR0), NL}, ignoringCase},
        {" Psw tcnt TCNTI timer", {T(keywordPsw), T(keywordTcnt), T(keywordTcnti), T(keywordTimer), NL},
         ignoringCase},
        // Without "-i" upper-case register names are names like any other.
        {" A,R0", {Name("A"), T(comma), Name("R0"), NL}},
        // Names next to keywords in the sorted table.
        {" r8 p0 tcn timers ab", {Name("r8"), Name("p0"), Name("tcn"), Name("timers"), Name("ab"), NL}},
        // The struct words are identifiers outside a struct body, never looked up.
        {"#end", {T(hash), Id("end"), NL}},
        {" label+1", {Id("label"), T(plus), N(1), NL}},
        {" align db dd ds dw struct", {Id("align"), Id("db"), Id("dd"), Id("ds"), Id("dw"), Id("struct"), NL}},
        // Inside one they are their own tokens.
        {" align db dd ds dw end label struct",
         {T(keywordAlign), T(keywordDb), T(keywordDd), T(keywordDs), T(keywordDw), T(keywordEnd),
          T(keywordLabel), T(keywordStruct), NL2},
         structBody},
        {" LABEL Db", {T(keywordLabel), T(keywordDb), NL2}, {false, true, true}},
    });

    // Every keyword of the table is found, exactly and, with -i, in upper case; the words of
    // the UPI chips' data bus buffer are keywords only for them, port 0 and the analog inputs
    // only for the 8022 (port 0 for the 8021 too): to an 8048 program they are names.
    for (Token k = firstKeyword; k <= lastKeyword; ++k) {
        const std::string word(tokenNames[static_cast<size_t>(k)]);
        std::string upper = word;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        const bool structWord = word == "align" || word == "db" || word == "dd" || word == "ds" ||
                                word == "dw" || word == "end" || word == "label" || word == "struct";
        const bool upiWord = word == "dbb" || word == "dma" || word == "flags" || word == "sts";
        const bool i8022Word = word == "p0" || word == "an0" || word == "an1";
        const Item expected = structWord ? Id(word) : T(k);
        const Item expectedUpper = structWord ? Id(upper) : T(k);
        const bool name8048 = upiWord || i8022Word;
        EXPECT_EQ(lex_line(" " + word), (std::vector<Item>{name8048 ? Name(word) : expected, NL})) << word;
        EXPECT_EQ(lex_line(" " + upper, ignoringCase), (std::vector<Item>{name8048 ? Name(upper) : expectedUpper, NL}))
            << upper;
        EXPECT_EQ(lex_line(" " + word, upiSet), (std::vector<Item>{i8022Word ? Name(word) : expected, NL})) << word;
        EXPECT_EQ(lex_line(" " + upper, upiIgnoringCase), (std::vector<Item>{i8022Word ? Name(upper) : expectedUpper, NL}))
            << upper;
        EXPECT_EQ(lex_line(" " + word, i8022Set), (std::vector<Item>{upiWord ? Name(word) : expected, NL})) << word;
    }
}

/// The mnemonic row that the lexer finds for each name of `line` at statement level.
std::vector<const MnemonicEntry*> mnemonics_of(const std::string& line, bool ignoreCase,
                                               InstructionSet set = InstructionSet::mcs48) {
    LineLexer lexer({line}, {true, ignoreCase, false, set});
    std::vector<const MnemonicEntry*> rows;
    for (Item item = lexer.next(); item.token != token::newline; item = lexer.next()) {
        rows.push_back(lexer.state.tokenMnemonic);
    }
    return rows;
}

/// The instruction set of the chips that have the row: the 8048's, or the one chip line's that alone has it.
InstructionSet set_having(const MnemonicEntry& row) {
    if (row.name == "jobf" || row.name == "jnibf") return InstructionSet::upi;
    if (row.name == "idl") return InstructionSet::cmos;
    if (row.name == "rad" || row.name == "reti") return InstructionSet::i8022;
    return InstructionSet::mcs48;
}

TEST(Lexer, EveryMnemonicIsFoundAndOtherNamesHaveNoRow) {
    for (const MnemonicEntry& row : mnemonicTable) {
        const InstructionSet set = set_having(row);
        const std::string word(row.name);
        std::string upper = word;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // The same word in column one and after a blank; then a name that is no word clears the row.
        const std::vector<const MnemonicEntry*> found{&row, &row, nullptr};
        EXPECT_EQ(mnemonics_of(word + " " + word + " " + word + "_", false, set), found) << word;
        EXPECT_EQ(mnemonics_of(upper + " " + upper + " " + upper + "_", true, set), found) << upper;
        EXPECT_EQ(mnemonics_of(upper, false, set), (std::vector<const MnemonicEntry*>{nullptr})) << upper;
    }
    const auto mov = std::find_if(mnemonicTable.begin(), mnemonicTable.end(),
                                  [](const MnemonicEntry& row) { return row.name == "mov"; });
    ASSERT_NE(mov, mnemonicTable.end());
    EXPECT_EQ(mnemonics_of("mov movement _mov mov", false),
              (std::vector<const MnemonicEntry*>{&*mov, nullptr, nullptr, &*mov}));
}

TEST(Lexer, KeywordOtherThanAStructWordInAStructBodyIsAnErrorToken) {
    LineLexer lexer({" db a, 1"}, structBody);
    EXPECT_EQ(lexer.next(), T(token::keywordDb));
    EXPECT_EQ(lexer.next(), T(keywordInStructBody));
    EXPECT_EQ(lexer.column(), 5u);
    EXPECT_EQ(lexer.state.token_span().length, 1u);
    EXPECT_TRUE(lexer.state.in_struct_body()) << "the token reader ends the body, not the lexer";
}

TEST(Lexer, StructBodyNamesAreTheirOwnToken) {
    check_lines({
        {" x,y", {BodyName("x"), T(token::comma), BodyName("y"), NL2}, structBody},
        {"x", {Id("x"), NL2}, structBody},               // at the line start: a label
        {" x", {Id("x"), NL2}, {true, false, true}},     // at statement level
        {" x %1", {BodyName("x"), T(token::percent), N(1), NL2}, structBody},  // an operand before "%"
    });
}

TEST(Lexer, LabelAndMnemonicAtStatementLevel) {
    LineLexer lexer({"name: db 1"});
    EXPECT_EQ(lexer.next(true), Id("name"));
    EXPECT_TRUE(lexer.state.tokenAtLineStart);
    EXPECT_EQ(lexer.next(true), T(token::colon));
    EXPECT_EQ(lexer.next(true), Id("db"));
    EXPECT_FALSE(lexer.state.tokenAtLineStart);
    EXPECT_EQ(lexer.rest_of_line(), (std::vector<Item>{N(1), NL}));
}

TEST(Lexer, EveryLineEndsTwiceAndTheInputOnce) {
    LineLexer lexer({"name", "", "  \t ", "next 1 ; done"}, statementLevel);
    std::vector<Item> items;
    for (int i = 0; i < 14; ++i) items.push_back(lexer.next());
    EXPECT_EQ(items, (std::vector<Item>{Id("name"), NL, NL, NL, NL, NL, NL, Id("next"), N(1), NL, NL, NL, EOI,
                                        EOI}));
    EXPECT_EQ(lexer.state.lineState, -1);
}

TEST(Lexer, EmptyInputGivesOneLineEndAndThenEndOfInput) {
    LineLexer lexer({});
    EXPECT_EQ(lexer.next(), NL);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lexer.next(), EOI);
}

TEST(Lexer, StructBodyLineEndsAreNewline2) {
    LineLexer lexer({" db"}, structBody);
    EXPECT_EQ(lexer.next(), T(token::keywordDb));
    EXPECT_EQ(lexer.next(), NL2);
    EXPECT_EQ(lexer.next(), NL2);
    EXPECT_EQ(lexer.next(), NL2) << "end of input, still in the struct body";
    EXPECT_EQ(lexer.next(), EOI);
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

TEST(Lexer, EveryTokenHasTheSpanOfItsTextAndALineEndNone) {
    struct Span {
        size_t column;
        size_t length;
        bool operator==(const Span&) const = default;
    };
    LineLexer lexer({" 1+k <= 'ab' 0ffh \\`{ $ xyz 'it''s'"});
    std::vector<Span> spans;
    for (Item item = lexer.next(); item.token != token::newline; item = lexer.next()) {
        spans.push_back({lexer.column(), lexer.state.token_span().length});
    }
    EXPECT_FALSE(lexer.state.token_span().known());
    EXPECT_EQ(spans, (std::vector<Span>{{2, 1}, {3, 1}, {4, 1}, {6, 2}, {9, 4}, {14, 4}, {19, 3}, {23, 1},
                                         {25, 3}, {29, 7}}));
}

TEST(Lexer, ANumeralWithADigitOutsideItsRadixNamesTheRadix) {
    struct NumeralCase {
        std::string line;
        uint8_t radix;  // 0: a bad character of another kind
        size_t length;  // of the error token
    };
    const std::vector<NumeralCase> cases = {
        {"129b", 2, 4}, {"8q", 8, 2}, {"1gh", 16, 3}, {"12ab", 2, 4}, {"0x1fh", 16, 5},
        {"\\", 0, 1},   {"1#0", 0, 2}, {"37#1", 0, 3}, {"12x", 0, 2},
    };
    for (const NumeralCase& c : cases) {
        LineLexer lexer({c.line});
        EXPECT_EQ(lexer.next(), E1) << c.line;
        EXPECT_EQ(lexer.state.badNumeralRadix, c.radix) << c.line;
        EXPECT_EQ(lexer.column(), 1u) << c.line;
        EXPECT_EQ(lexer.state.token_span().length, c.length) << c.line;
    }
}

}  // namespace
}  // namespace tolva
