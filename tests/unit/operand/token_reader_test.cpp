/*
 * Tests `next_token` by feeding it source lines and checking three results: the tokens returned,
 * the values pushed, and what reaches the symbol table, the reporter and the name use listener. A
 * fixture owns these parts and ties them into one `OperandContext` on the first read, so a test
 * calls `open` before it reads tokens. Tests that need a fresh lexer, table or reporter for each
 * case build a context of their own and borrow the rest from the fixture. A `passIndex` of 0
 * stands for pass 1 and 1 for pass 2, and many expectations turn on that difference.
 */
#include "operand/token_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../silent_reporter.h"
#include "../text_stream.h"
#include "codegen/location.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "operand/lexer.h"
#include "operand/name_uses.h"
#include "operand/operand_context.h"
#include "operand/operand_state.h"
#include "operand/struct_lines.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "source_lines.h"
#include "statement/word_lookup.h"
#include "symbols/symbol_table.h"
#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {
namespace {

using testing::TextStream;

// Keeps what the reader reports so that a test can compare it afterwards. `gnuForm` is the switch
// behind `keeps_positions`, and with it a test chooses whether a bad numeral gets described in
// `subject`.
class RecordingReporter final : public testing::SilentReporter {
  public:
    void report(ErrorCode code) override { errors.push_back(code); }
    void report(ErrorCode code, std::string_view) override { errors.push_back(code); }
    // Reports that carry text and no code are entered as `ErrorCode::ok`, so that a check for an
    // empty `errors` still notices them.
    void report_text(std::string_view) override { errors.push_back(ErrorCode::ok); }
    void report_read_error(std::string_view) override { errors.push_back(ErrorCode::ok); }
    // Holds just the latest subject. Setting one adds nothing to `errors`, so the tests can tell a
    // prepared description from a reported error.
    void set_subject(std::string text) override { subject = std::move(text); }
    void warn(Warning, std::string_view text, const char*) override { warnings.emplace_back(text); }
    bool keeps_positions() const override { return gnuForm; }

    std::vector<ErrorCode> errors;
    std::string subject;
    std::vector<std::string> warnings;
    bool gnuForm = false;
};

/// Every name use, by its text and its column in the line (from 1).
class RecordingNameUses final : public NameUseListener {
  public:
    explicit RecordingNameUses(const std::vector<char>& line) : line(line) {}
    // The pointer is stored as it comes, null included: null is what the condition test expects
    // for a name that has no symbol.
    void condition_name(SymbolType, const Symbol* symbol) override { conditionNames.push_back(symbol); }
    // The text is made at once, because the span points into the line buffer and the next line
    // overwrites that.
    void used(const Symbol& symbol, TokenSpan at) override { uses.push_back(describe(symbol, at)); }
    void used_before_definition(const Symbol& symbol, TokenSpan at) override {
        firstUses.push_back(describe(symbol, at));
    }

    std::vector<const Symbol*> conditionNames;
    std::vector<std::string> uses;
    std::vector<std::string> firstUses;

  private:
    std::string describe(const Symbol& symbol, TokenSpan at) const {
        // The distance from the start of the buffer plus one. In " 7,'ab',k+v" the k has eight
        // characters before it, which gives "k@9".
        return symbol.name + "@" + std::to_string(at.start - line.data() + 1);
    }
    // A reference, since the buffer is refilled for each line and its storage may move; `data()`
    // has to be asked for at each use.
    const std::vector<char>& line;
};

// Accepts each struct call and drops it, which is enough to fill the context's slot for a struct
// builder.
class NoStructs final : public StructBuilder {
  public:
    ErrorCode begin(StructHeader) override { return ErrorCode::ok; }
    ErrorCode field(StructField) override { return ErrorCode::ok; }
    ErrorCode space(StructSpace) override { return ErrorCode::ok; }
};

/// The token reader over lines of its own, with a symbol table and a value stack and nothing else of a run.
class TokenReaderTest : public ::testing::Test {
  protected:
    // Call this before the first `next`: `context` dereferences `lines`, which is empty until
    // then.
    void open(std::vector<std::string> source) {
        lines.emplace(buffer, std::move(source));
        // The main file's line that a name's first use records.
        InputLevel main;
        // An arbitrary number that can be recognised later: the test of undefined names expects it
        // as the value of the new symbol.
        main.lineNumber = 3;
        input.levels.push_back(std::move(main));
    }
    void define(const char* name, int32_t value, SymbolType type) {
        // ASSERT leaves only this helper, not the test that called it, though the failure is still
        // recorded.
        ASSERT_EQ(symbols.define_symbol(name, value, type, 0, 0), ErrorCode::ok);
    }

    Token next(bool statementLevel = false) { return next_token(context(), statementLevel); }

    /// The tokens up to the line's first end, read in an operand or at statement level.
    std::vector<Token> rest_of_line(bool statementLevel = false) {
        std::vector<Token> tokens;
        // The bound keeps a reader that never reaches a line end from looping forever. It must
        // stay above the longest line tested, the full stack one with 202 tokens.
        for (int i = 0; i < 400; ++i) {
            tokens.push_back(next(statementLevel));
            // The end token is part of the result. Both kinds count, as a line in a struct body
            // ends in `newline2`.
            if (tokens.back() == token::newline || tokens.back() == token::newline2) break;
        }
        return tokens;
    }

    /// The values on the stack, bottom first: "7", "?" undefined, "'ab'" a string.
    std::vector<std::string> pushed() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < values.size(); ++i) {
            const ValueEntry& entry = values.at(i);
            if (entry.type == ValueType::string) texts.push_back("'" + entry.text + "'");
            else if (entry.type == ValueType::undefined) texts.push_back("?");
            else texts.push_back(std::to_string(entry.value));
        }
        return texts;
    }

    OperandContext& context() {
        // Bound on first use, when `open` has supplied the lines, and then kept, so that the lexer
        // state lasts from token to token. Tests change `pass.passIndex` after this point and rely
        // on the reader seeing the new value.
        if (!bound) {
            state.read_from(buffer, *lines, options);
            state.words = &word_table(InstructionSet::mcs48);
            bound.emplace(OperandContext{state, values, operands, symbols, input, pass,
                                         location, conditionalStatement, reporter, messages, nameUses, structs});
        }
        return *bound;
    }

    // Shared by the line source, which fills it, the lexer, which scans it, and `nameUses`, which
    // measures columns from its start.
    std::vector<char> buffer;
    std::optional<testing::SourceLines> lines;
    AssemblerOptions options;
    LexerState state;
    ValueStack values;
    OperandState operands;
    SymbolTable symbols;
    InputStack input;
    PassState pass;
    Location location;
    bool conditionalStatement = false;
    RecordingReporter reporter;
    TextStream messages;
    RecordingNameUses nameUses{buffer};
    NoStructs structs;
    // Declared last and so destroyed first, before the members it was built from.
    std::optional<OperandContext> bound;
};

using namespace token;

// Defined names come back as `number` tokens, not identifiers. As v counts as an operand, the "%"
// after it is the remainder operator; at the start of an operand it would begin a binary number.
TEST_F(TokenReaderTest, AnOperandPushesTheValuesOfItsNumbersStringsAndNames) {
    define("k", 5, SymbolType::constant);
    define("v", -3, SymbolType::variable);
    open({" 7,'ab',k+v %1"});
    EXPECT_EQ(rest_of_line(), (std::vector<Token>{number, comma, string, comma, number, plus, number, percent,
                                                  number, newline}))
        << "a name's value is an operand to the \"%\" after it";
    EXPECT_EQ(pushed(), (std::vector<std::string>{"7", "'ab'", "5", "-3", "1"}));
    EXPECT_EQ(nameUses.uses, (std::vector<std::string>{"k@9", "v@11"}));
    EXPECT_TRUE(reporter.errors.empty());
}

TEST_F(TokenReaderTest, DefinedNamesGiveTheirValuesInBothPasses) {
    define("k", 5, SymbolType::constant);
    open({" k", " k"});
    for (int16_t passIndex : {0, 1}) {
        pass.passIndex = passIndex;
        EXPECT_EQ(rest_of_line(), (std::vector<Token>{number, newline})) << passIndex;
        // A line gives a second `newline` after the one that ended `rest_of_line`. It has to be
        // taken here, or the next round would read it in place of the second line's name.
        EXPECT_EQ(next(), newline);
    }
    EXPECT_EQ(pushed(), (std::vector<std::string>{"5", "5"}));
}

// The same kinds of operand as above, but with the statement level flag set: k stays an
// `identifier` even though it is defined, and no use of it is noted.
TEST_F(TokenReaderTest, AtStatementLevelNothingIsPushedOrLookedUp) {
    define("k", 5, SymbolType::constant);
    open({" 7,'ab',k"});
    EXPECT_EQ(rest_of_line(true), (std::vector<Token>{number, comma, string, comma, identifier, newline}));
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(nameUses.uses.empty());
}

// Inside a struct body a name is pushed as a string and not looked up, so neither x nor y enters
// the symbol table.
TEST_F(TokenReaderTest, AStructBodysNamesPushTheirText) {
    open({" x,y"});
    state.enter_struct_body();
    EXPECT_EQ(rest_of_line(), (std::vector<Token>{identifier, comma, identifier, newline2}));
    EXPECT_EQ(pushed(), (std::vector<std::string>{"'x'", "'y'"}));
    EXPECT_EQ(symbols.size(), 0u);
}

TEST_F(TokenReaderTest, UndefinedInPass1IsEnteredWithTheMainFileLine) {
    open({" fwd,fwd"});
    EXPECT_EQ(rest_of_line(), (std::vector<Token>{number, comma, number, newline}));
    EXPECT_EQ(pushed(), (std::vector<std::string>{"?", "?"}));
    // The first use created this symbol. Its type is still undefined, and its value field holds a
    // line number until a definition arrives.
    const FindResult found = symbols.find_symbol("fwd");
    ASSERT_EQ(found.outcome, FindOutcome::found);
    EXPECT_EQ(found.node->type, SymbolType::undefined);
    EXPECT_EQ(found.node->value, 3) << "the line of the first use";
    // Both uses are listed: the second finds the symbol already entered but still counts as a use
    // before definition.
    EXPECT_EQ(nameUses.firstUses, (std::vector<std::string>{"fwd@2", "fwd@6"}));
    EXPECT_TRUE(messages.text.empty());
}

// With default options register words match in lower case only, so "A" and "R0" are read as
// ordinary undefined names. They are entered with their case kept, which is why "a" is not found.
TEST_F(TokenReaderTest, UpperCaseRegistersAreNamesWithoutIgnoreCase) {
    open({" A,R0"});
    EXPECT_EQ(rest_of_line(), (std::vector<Token>{number, comma, number, newline}));
    for (const char* name : {"A", "R0"}) {
        const FindResult found = symbols.find_symbol(name);
        ASSERT_EQ(found.outcome, FindOutcome::found) << name;
        EXPECT_EQ(found.node->type, SymbolType::undefined) << name;
    }
    EXPECT_NE(symbols.find_symbol("a").outcome, FindOutcome::found);
}

// In a condition an unknown name must give 0 in both passes. It is neither entered as undefined in
// pass 1 nor allowed to end the run in pass 2, and the listener is told with a null symbol.
TEST_F(TokenReaderTest, AnUnknownNameInAConditionIsZeroAndNotEntered) {
    open({" unknown", " unknown"});
    conditionalStatement = true;
    for (int16_t passIndex : {0, 1}) {
        pass.passIndex = passIndex;
        EXPECT_EQ(rest_of_line(), (std::vector<Token>{number, newline})) << passIndex;
        EXPECT_EQ(next(), newline);
    }
    EXPECT_EQ(pushed(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(symbols.size(), 0u);
    EXPECT_EQ(nameUses.conditionNames, (std::vector<const Symbol*>{nullptr, nullptr}));
}

// Tries both ways to get here: a name missing from the table, and one that pass 1 left there as
// undefined. Both must end with the same status and message. Table, console and lexer are created
// anew in each round so that the first cannot affect the second.
TEST_F(TokenReaderTest, ANameStillUndefinedInPass2EndsTheRun) {
    for (bool enteredInPass1 : {false, true}) {
        TextStream console;
        SymbolTable table;
        if (enteredInPass1) {
            ASSERT_EQ(table.define_symbol("late", 1, SymbolType::undefined, 0, 0), ErrorCode::ok);
        }
        std::vector<char> line;
        testing::SourceLines source(line, {" 1+late"});
        LexerState lexer;
        lexer.read_from(line, source, options);
        lexer.words = &word_table(InstructionSet::mcs48);
        PassState secondPass;
        secondPass.passIndex = 1;
        RecordingNameUses uses(line);
        OperandContext reader{lexer, values, operands, table, input, secondPass,
                              location, conditionalStatement, reporter, console, uses, structs};
        EXPECT_EQ(next_token(reader, false), number);
        EXPECT_EQ(next_token(reader, false), plus);
        // Stays -1 if nothing is thrown, so a read that returns normally fails the check for 127.
        int status = -1;
        try {
            next_token(reader, false);
        } catch (const ExitRequest& request) {
            status = request.status;
        }
        EXPECT_EQ(status, 127) << enteredInPass1;
        EXPECT_EQ(console.text, "Internal error: undefined label in 2nd pass\n") << enteredInPass1;
    }
}

TEST_F(TokenReaderTest, AMacroNameIsUndefinedInPass1AndAnErrorTokenInPass2) {
    define("m", 0, SymbolType::macro);
    open({" m", " m"});
    EXPECT_EQ(rest_of_line(), (std::vector<Token>{number, newline}));
    EXPECT_EQ(next(), newline);
    pass.passIndex = 1;
    EXPECT_EQ(next(), badCharacter);
    // The pass 2 read pushes its undefined value as well, although it returns the error token.
    EXPECT_EQ(pushed(), (std::vector<std::string>{"?", "?"})) << "an undefined value in both passes";
    EXPECT_TRUE(reporter.errors.empty()) << "the parser reports the error token";
}

TEST_F(TokenReaderTest, AKeywordOtherThanAStructWordEndsTheStructBodyWithAnError) {
    open({" db a, 1"});
    state.enter_struct_body();
    EXPECT_EQ(next(), keywordDb);
    // The rest of the line, "a, 1", is dropped: the token after the keyword is already the line
    // end.
    EXPECT_EQ(next(), newline);
    EXPECT_FALSE(state.in_struct_body());
    EXPECT_EQ(state.previousToken, newline);
    EXPECT_EQ(reporter.errors, (std::vector<ErrorCode>{ErrorCode::invalidMnemonic}));
}

// The subject is only prepared here and no error is reported. The radix comes from the marker in
// the numeral: the b of "129b" means 2, so 2 and 9 do not fit, and the 0x of "0x1fh" means 16, so
// the final h does not.
TEST_F(TokenReaderTest, ANumeralWithADigitOutsideItsRadixIsNamedInTheGnuForm) {
    struct NumeralCase {
        std::string line;
        bool gnuForm;
        bool statementLevel;
        std::string subject;
    };
    const std::vector<NumeralCase> cases = {
        {"129b", true, false, "'129b' has a digit outside radix 2"},
        {"0x1fh", true, false, "'0x1fh' has a digit outside radix 16"},
        {"8q", true, true, "'8q' has a digit outside radix 8"},
        {"129b", false, false, ""},  // the classic form names nothing
        {"\\", true, false, ""},     // not a numeral
        {"37#1", true, false, ""},   // a radix out of range, not a digit
    };
    for (const NumeralCase& c : cases) {
        std::vector<char> line;
        testing::SourceLines source(line, {c.line});
        LexerState lexer;
        lexer.read_from(line, source, options);
        lexer.words = &word_table(InstructionSet::mcs48);
        // A new reporter for each case, so that an empty `subject` means this case set none and is
        // not left from an earlier one.
        RecordingReporter explained;
        explained.gnuForm = c.gnuForm;
        OperandContext reader{lexer, values, operands, symbols, input, pass,
                              location, conditionalStatement, explained, messages, nameUses, structs};
        EXPECT_EQ(next_token(reader, c.statementLevel), badCharacter) << c.line;
        EXPECT_EQ(explained.subject, c.subject) << c.line;
        EXPECT_TRUE(explained.errors.empty()) << c.line;
    }
}

TEST_F(TokenReaderTest, AFullStackReportsTheNumberThatFindsNoRoom) {
    std::string line = " 0";
    // Together with the leading 0 this makes one number more than the stack can hold.
    for (size_t i = 1; i <= ValueStack::capacity; ++i) line += "," + std::to_string(i);
    open({line});
    const std::vector<Token> tokens = rest_of_line();
    // Reading goes on after the overflow: capacity + 1 numbers, capacity commas and one line end
    // add up to this count.
    EXPECT_EQ(tokens.size(), 2 * (ValueStack::capacity + 1));
    EXPECT_EQ(values.size(), ValueStack::capacity);
    // The numbers start at 0, so the last one to fit is 99. The 100 after it is the one reported,
    // and it must not replace the top.
    EXPECT_EQ(values.top().value, 99);
    EXPECT_EQ(reporter.errors, (std::vector<ErrorCode>{ErrorCode::stackOverflow}));
}

// The warning depends on what follows the closing parenthesis: "+1" triggers it, the end of the
// line does not. Its text repeats the operand as written, without the trailing comment.
TEST_F(TokenReaderTest, APrefixHiOrLoThatReachesPastItsParenthesesIsWarnedAboutInPass2) {
    struct PrefixCase {
        std::string line;
        int16_t passIndex;
        std::vector<std::string> warnings;
    };
    const std::vector<PrefixCase> cases = {
        {" hi(tbl)+1", 1, {"hi applies to the whole expression; write high(tbl)+1 or (hi tbl)+1"}},
        {" LO (x) * 2 ; low byte", 1, {"LO applies to the whole expression; write LOW(x) * 2 or (LO x) * 2"}},
        {" hi(tbl)+1", 0, {}},  // pass 1 may run several times
        {" hi(tbl)", 1, {}},    // the parentheses are all of it
        {" hi tbl+1", 1, {}},   // no parentheses to misread
    };
    for (const PrefixCase& c : cases) {
        std::vector<char> line;
        testing::SourceLines source(line, {c.line});
        LexerState lexer;
        lexer.words = &word_table(InstructionSet::mcs48);
        AssemblerOptions ignoringCase;
        // Needed for "LO" to be read as the keyword; the warning must still spell it in the case
        // of the source.
        ignoringCase.ignoreCase = true;
        lexer.read_from(line, source, ignoringCase);
        PassState thisPass;
        thisPass.passIndex = c.passIndex;
        RecordingReporter warned;
        OperandContext reader{lexer, values, operands, symbols, input, thisPass,
                              location, conditionalStatement, warned, messages, nameUses, structs};
        // One token is enough, since the warning is due as soon as the prefix word is read. The
        // names after it are never reached, so the shared symbol table stays out of these cases.
        const Token prefix = next_token(reader, false);
        EXPECT_TRUE(prefix == keywordHi || prefix == keywordLo) << c.line;
        EXPECT_EQ(warned.warnings, c.warnings) << c.line;
    }
}

}  // namespace
}  // namespace tolva
