/*
 * Checks struct definitions at two levels. The StructDefinition and StructListing tests run whole
 * sources through assemble_source and compare the errors, symbols, used bytes and listing text
 * that come out. The StructActions tests call struct_begin, struct_field, struct_space and
 * dir_struct directly, with the operands pushed by hand. Those calls share the running offset and
 * name in StructState, the value stack, the symbol table, the pass index and the lexer's body
 * mode, so a step often depends on what the call before it left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../silent_reporter.h"
#include "../test_support.h"
#include "codegen/structs.h"
#include "driver/run.h"
#include "operand/lexer_state.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "symbols/symbol_table.h"

namespace tolva {
namespace {

using Errors = testing::CodeLines;
using testing::Assembled;
using testing::assemble_source;

// One symbol a definition must enter. In the tables below flags is 0x41 for db, 0x42 for dw, 0x44
// for dd, 0x43 for a named ds, and 0x40 for a label and for the struct's own name.
struct Expected {
    const char* name;
    // Signed, because offsets from 0x8000 up read as negative: offset 0xFFFF is written as -1
    // here.
    int32_t value;
    uint8_t flags;
};

// Every symbol a definition enters, with its offset and attribute; the run
// also has __8048__, and nothing else may be entered (a gap defines nothing).
TEST(StructDefinition, MembersAndNameTakeTheirOffsets) {
    struct Case {
        const char* source;
        std::vector<Expected> symbols;
    };
    // The struct's own name takes the offset reached at "end struct", base included: hdr starts at
    // 0x20, len adds 2 and buf adds 8, so hdr is 0x2A. A string counts as a number in a size: 'A'
    // is 65, so after the 7 bytes of buf the label l is at 72. For the second w, the base is cut
    // to 0x2345 and the size to 0x7FFF, which add up to 0xA344.
    const std::vector<Case> cases = {
        {" struct point\n db x\n db y\n dw next\n end struct\n",
         {{"x", 0, 0x41}, {"y", 1, 0x41}, {"next", 2, 0x42}, {"point", 4, 0x40}}},
        {" struct hdr,0x20\n dw len\n ds buf,8\n end struct\n",
         {{"len", 0x20, 0x42}, {"buf", 0x22, 0x43}, {"hdr", 0x2A, 0x40}}},
        {" struct s\n dd d\n label l\n end struct\n", {{"d", 0, 0x44}, {"l", 4, 0x40}, {"s", 4, 0x40}}},
        // align alone: 3 moves to 4, 4 stays.
        {" struct s\n db a1\n db a2\n db a3\n align\n label l\n end struct\n",
         {{"a1", 0, 0x41}, {"a2", 1, 0x41}, {"a3", 2, 0x41}, {"l", 4, 0x40}, {"s", 4, 0x40}}},
        {" struct s\n dd d\n align\n label l\n end struct\n", {{"d", 0, 0x44}, {"l", 4, 0x40}, {"s", 4, 0x40}}},
        // align 4: 5 moves to 8, 8 stays.
        {" struct s\n dd d\n db b\n align 4\n label l\n end struct\n",
         {{"d", 0, 0x44}, {"b", 4, 0x41}, {"l", 8, 0x40}, {"s", 8, 0x40}}},
        {" struct s\n dd d\n dd e\n align 4\n label l\n end struct\n",
         {{"d", 0, 0x44}, {"e", 4, 0x44}, {"l", 8, 0x40}, {"s", 8, 0x40}}},
        // The alignment is taken by its low 16 bits: 0x10003 aligns to 3.
        {" struct s\n db b\n align 0x10003\n label l\n end struct\n", {{"b", 0, 0x41}, {"l", 3, 0x40}, {"s", 3, 0x40}}},
        {" struct s\n db first\n label here\n db second\n end struct\n",
         {{"first", 0, 0x41}, {"here", 1, 0x40}, {"second", 1, 0x41}, {"s", 2, 0x40}}},
        {" struct s\n db f\n ds 3\n db g\n end struct\n", {{"f", 0, 0x41}, {"g", 4, 0x41}, {"s", 5, 0x40}}},
        // Sizes are expressions of numbers, strings and operators.
        {" struct s\n ds buf,(1<<3)-1\n ds 'A'\n label l\n end struct\n",
         {{"buf", 0, 0x43}, {"l", 72, 0x40}, {"s", 72, 0x40}}},
        // The base is cut to 16 bits; offsets wrap at 16 bits and read as signed.
        {" struct w,0xFFFF\n dw m1\n db m2\n end struct\n", {{"m1", -1, 0x42}, {"m2", 1, 0x41}, {"w", 2, 0x40}}},
        {" struct w,0x12345\n ds big,0x17FFF\n label l\n end struct\n",
         {{"big", 0x2345, 0x43}, {"l", 0xA344 - 0x10000, 0x40}, {"w", 0xA344 - 0x10000, 0x40}}},
        {" struct w,$8000\n db m\n end struct\n", {{"m", -32768, 0x41}, {"w", -32767, 0x40}}},
        // Empty lines, comments and a body without members.
        {" struct s ; the header\n\n db x ; first\n; a comment line\n\n db y\n\n end struct\n",
         {{"x", 0, 0x41}, {"y", 1, 0x41}, {"s", 2, 0x40}}},
        {" struct e\n end struct\n", {{"e", 0, 0x40}}},
        {" struct e,7\n\n end struct\n", {{"e", 7, 0x40}}},
    };
    for (const Case& c : cases) {
        Assembled result = assemble_source(c.source);
        EXPECT_EQ(result.status, 0) << c.source;  // both passes ran: pass 2 confirmed every value
        EXPECT_EQ(result.errors, Errors{}) << c.source;
        for (const Expected& expected : c.symbols) {
            const SymbolRecord* symbol = result.symbol(expected.name);
            // A fatal assertion inside the loop ends the whole test, so the cases after a missing
            // symbol are not run.
            ASSERT_NE(symbol, nullptr) << c.source << expected.name;
            EXPECT_EQ(symbol->kind, SymbolType::constant) << c.source << expected.name;
            EXPECT_EQ(symbol->value, expected.value) << c.source << expected.name;
            EXPECT_EQ(symbol->attribute, expected.flags) << c.source << expected.name;
        }
        // The lookups above would not notice a surplus symbol; the count does, with one added for
        // the predefined __8048__.
        EXPECT_EQ(result.result.symbols.size(), c.symbols.size() + 1) << c.source;
    }
}

TEST(StructDefinition, EmitsNothingAndKeepsTheLocation) {
    // The struct describes 21 bytes from 0x40 to 0x54, while the code around it is two one-byte
    // nops at 0 and 1.
    Assembled result = assemble_source("before: nop\n struct s,0x40\n db x\n ds buf,20\n end struct\nafter: nop\n");
    ASSERT_EQ(result.status, 0);
    const SymbolRecord* after = result.symbol("after");
    ASSERT_NE(after, nullptr);
    // Only the first nop moves the location; had the struct's 21 bytes been reserved as well,
    // after would be 22.
    EXPECT_EQ(after->value, 1);
    const std::vector<bool>& used = result.result.used;
    EXPECT_TRUE(used[0]);
    EXPECT_TRUE(used[1]);
    // The range runs past 0x54, so a byte marked at the struct's own offsets would be found as
    // well as one right after the code.
    for (uint32_t address = 2; address < 0x100; ++address) EXPECT_FALSE(used[address]) << address;
}

// A failing member line ends the definition: the members before it stay,
// the struct's name is not defined, and the lines up to "end struct" are
// ordinary statements. "mov a,r0" tells the two apart: inside a body its
// "a" is an invalid keyword, outside it is one byte of code, so "after"
// lands at 2 only when the definition was given up.
TEST(StructDefinition, FailingMemberEndsTheDefinition) {
    // A line placed as the fourth of the source, and the errors it must cause, each with its line
    // number.
    struct Case {
        const char* line;
        Errors errors;
    };
    const std::vector<Case> cases = {
        {" ds gap,0", {{ErrorCode::valueOutOfRange, 4}}},
        {" ds gap,-1", {{ErrorCode::valueOutOfRange, 4}}},
        {" ds gap,0xFFFF", {{ErrorCode::valueOutOfRange, 4}}},  // the low 16 bits are -1
        {" ds 0", {{ErrorCode::valueOutOfRange, 4}}},
        {" ds -5", {{ErrorCode::valueOutOfRange, 4}}},
        {" align 1", {{ErrorCode::valueOutOfRange, 4}}},
        {" align 0", {{ErrorCode::valueOutOfRange, 4}}},
        {" align -4", {{ErrorCode::valueOutOfRange, 4}}},
        {" db taken", {{ErrorCode::redefinition, 4}}},
        {" label taken", {{ErrorCode::redefinition, 4}}},
        {" ds taken,2", {{ErrorCode::redefinition, 4}}},
        {" db first", {{ErrorCode::redefinition, 4}}},
        // Names inside the body are not looked up: a symbol as a size is a syntax error.
        {" ds buf,size", {{ErrorCode::syntaxError, 4}}},
        {" ds buf,taken", {{ErrorCode::syntaxError, 4}}},
        {" db x 5", {{ErrorCode::syntaxError, 4}}},
        {" mov x", {{ErrorCode::syntaxError, 4}}},
        {" struct inner", {{ErrorCode::syntaxError, 4}}},
        // A register word is an invalid keyword in a body; the parser then fails on the line end.
        {" db a", {{ErrorCode::invalidMnemonic, 4}, {ErrorCode::syntaxError, 4}}},
        {" dw r0", {{ErrorCode::invalidMnemonic, 4}, {ErrorCode::syntaxError, 4}}},
    };
    for (const Case& c : cases) {
        std::string source = "taken:  nop\n        struct s\n        db first\n" + std::string(c.line) +
                             "\n        mov a,r0\nafter:\n        end struct\n";
        Assembled result = assemble_source(source);
        Errors expected = c.errors;
        expected.emplace_back(ErrorCode::syntaxError, 7);  // "end" with the operand "struct"
        EXPECT_EQ(result.errors, expected) << c.line;
        EXPECT_EQ(result.status, 3) << c.line;
        // In the case " db first" the refused second definition would have been at offset 1, so
        // the value 0 also shows that the earlier entry was not overwritten.
        const SymbolRecord* first = result.symbol("first");
        ASSERT_NE(first, nullptr) << c.line;
        EXPECT_EQ(first->value, 0) << c.line;
        EXPECT_EQ(first->attribute, 0x41) << c.line;
        // The struct's name is entered by the closing line, not by the header, so a definition
        // given up midway leaves no trace of it.
        EXPECT_EQ(result.symbol("s"), nullptr) << c.line;
        EXPECT_EQ(result.symbol("gap"), nullptr) << c.line;
        EXPECT_EQ(result.symbol("buf"), nullptr) << c.line;
        EXPECT_EQ(result.symbol("x"), nullptr) << c.line << ": an entry that is not a name defines nothing";
        const SymbolRecord* taken = result.symbol("taken");
        ASSERT_NE(taken, nullptr) << c.line;
        EXPECT_EQ(taken->value, 0) << c.line << ": a refused member leaves the label as it was";
        // 0x05 is the attribute of a label on an instruction line; a member that replaced it would
        // show a value from 0x41 up, and " label taken" would show 0x40.
        EXPECT_EQ(taken->attribute, 0x05) << c.line;
        const SymbolRecord* after = result.symbol("after");
        ASSERT_NE(after, nullptr) << c.line;
        EXPECT_EQ(after->value, 2) << c.line << ": the line after the error was assembled as an instruction";
    }
}

// A refused header must not switch the lexer to body mode. The mov on the next line shows this: in
// a body its "a" would add an error and no byte would be placed.
TEST(StructDefinition, FailingHeaderEndsTheDefinition) {
    struct Case {
        const char* header;
        ErrorCode error;
    };
    const std::vector<Case> cases = {
        {" struct", ErrorCode::syntaxError},
        {" struct 5", ErrorCode::syntaxError},
        {" struct s,", ErrorCode::syntaxError},
        {" struct s,base", ErrorCode::syntaxError},
        {" struct s x", ErrorCode::syntaxError},
        {" struct s,1/0", ErrorCode::divisionByZero},
    };
    for (const Case& c : cases) {
        Assembled result = assemble_source(std::string(c.header) + "\n mov a,r0\nafter:\n");
        EXPECT_EQ(result.errors, (Errors{{c.error, 1}})) << c.header;
        const SymbolRecord* after = result.symbol("after");
        ASSERT_NE(after, nullptr) << c.header;
        EXPECT_EQ(after->value, 1) << c.header;
        EXPECT_EQ(result.symbol("s"), nullptr) << c.header;
    }
    // Members are entered as their lines are read, so x exists even though the input ends before
    // the definition is closed.
    Assembled unterminated = assemble_source(" struct s\n db x\n");
    ASSERT_EQ(unterminated.errors.size(), 1u);
    EXPECT_EQ(unterminated.errors[0].first, ErrorCode::syntaxError) << "the input ended before \"end struct\"";
    EXPECT_NE(unterminated.symbol("x"), nullptr);
}

TEST(StructDefinition, NameAlreadyDefined) {
    Assembled result = assemble_source("s:      nop\n        struct s\n        db m\n        end struct\n"
                                "        mov a,r0\nafter:\n");
    EXPECT_EQ(result.errors, (Errors{{ErrorCode::redefinition, 4}}));
    const SymbolRecord* member = result.symbol("m");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->value, 0);
    const SymbolRecord* name = result.symbol("s");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->attribute, 0x05) << "the label keeps its definition";
    const SymbolRecord* after = result.symbol("after");
    ASSERT_NE(after, nullptr);
    // The nop and the mov take one byte each, so 2 means that body mode ended although the closing
    // line was refused.
    EXPECT_EQ(after->value, 2);
}

using ListedOffsets = std::vector<std::optional<uint16_t>>;

/// Keeps the offsets of the lines a definition lists.
class RecordedLines final : public StructLineListing {
  public:
    // Appends in call order and keeps empty offsets too, so a test can compare both the number of
    // listed lines and what each one showed.
    void list_line(std::optional<uint16_t> offset) override { offsets.push_back(offset); }
    ListedOffsets offsets;
};

// The actions and the handler called directly, for what a source cannot
// reach: undefined values (names in a body are never looked up) and pass 2
// comparisons (the offsets depend on numbers only).
class StructActions : public ::testing::Test {
  protected:
    // Tests set structOffset and structName here by hand, in place of a header line, and read the
    // handlers' results back from the same object.
    StructState definition;
    ValueStack values;
    SymbolTable symbols;
    PassState pass;
    LexerState lexer;
    RecordedLines lines;
    testing::SilentReporter reporter;
    // Refers to the members above, so it must stay declared after them: members are initialized in
    // the order of their declaration.
    StructContext context{definition, values, symbols, pass, lexer, lines, reporter};

    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper but not
    // the test that called it.
    void push_name(const char* name) { ASSERT_TRUE(values.push_string(name)); }
    // Runs one member line from a known start. The stack is emptied and body mode entered again
    // each time, because a refused member leaves the body; the offset is set so that a repeated
    // call sees the same position. With dw and offset 3, success leaves structOffset at 5.
    ErrorCode field(StructField kind, const char* name, uint16_t offset) {
        values.clear();
        definition.structOffset = offset;
        lexer.enter_struct_body();
        values.push_string(name);
        return struct_field(context, kind);
    }
};

TEST_F(StructActions, UndefinedValuesAreUndefinedLabels) {
    struct Case {
        const char* line;
        // The lambdas capture nothing, so they convert to plain function pointers; each one fixes
        // the form its handler is called with.
        ErrorCode (*action)(StructContext&);
        // Set for the forms that take a name below the value; align and the unnamed ds take the
        // value alone.
        bool withName;
    };
    const std::vector<Case> cases = {
        {"struct n,base", [](StructContext& c) { return struct_begin(c, StructHeader::withBase); }, true},
        {"ds n,size", [](StructContext& c) { return struct_field(c, StructField::ds); }, true},
        {"align n", [](StructContext& c) { return struct_space(c, StructSpace::alignTo); }, false},
        {"ds n", [](StructContext& c) { return struct_space(c, StructSpace::gap); }, false},
    };
    for (const Case& c : cases) {
        values.clear();
        definition.structOffset = 6;
        // Each refusal leaves body mode, so it is entered anew for every case; otherwise the check
        // below would pass without the handler doing anything.
        lexer.enter_struct_body();
        if (c.withName) push_name("n");
        ASSERT_TRUE(values.push_undefined());
        EXPECT_EQ(c.action(context), ErrorCode::undefinedLabel) << c.line;
        EXPECT_FALSE(lexer.in_struct_body()) << c.line;
        // 6 is an arbitrary nonzero start: neither a new base nor an advance may replace it when
        // the value is undefined.
        EXPECT_EQ(definition.structOffset, 6) << c.line;
    }
    EXPECT_NE(symbols.find_symbol("n").outcome, FindOutcome::found);
    EXPECT_TRUE(lines.offsets.empty()) << "a refused line is not listed as part of the definition";
}

// With passIndex 0 a handler defines the symbol; with passIndex 1 it compares the offset with the
// stored value and changes nothing in the table.
TEST_F(StructActions, PassTwoConfirmsOrReportsPhaseError) {
    pass.passIndex = 0;
    ASSERT_EQ(field(StructField::dw, "m", 3), ErrorCode::ok);
    EXPECT_EQ(definition.structOffset, 5);
    pass.passIndex = 1;
    EXPECT_EQ(field(StructField::dw, "m", 3), ErrorCode::ok);
    EXPECT_TRUE(lexer.in_struct_body());
    // The first pass stored 3, so arriving at 4 is a phase error, and the stored value stays 3.
    EXPECT_EQ(field(StructField::dw, "m", 4), ErrorCode::phaseError);
    EXPECT_FALSE(lexer.in_struct_body());
    EXPECT_EQ(definition.structOffset, 4) << "a refused member does not advance the offset";
    EXPECT_EQ(symbols.find_symbol("m").node->value, 3);
    EXPECT_EQ(lines.offsets, (ListedOffsets{3, 3})) << "each member line lists its offset; the refused one none";

    pass.passIndex = 0;
    // dir_struct closes the definition: it enters structName with the current structOffset, here s
    // at 9.
    definition.structName = "s";
    definition.structOffset = 9;
    EXPECT_EQ(dir_struct(context, 0), ErrorCode::ok);
    pass.passIndex = 1;
    // The name must be set before each call because closing releases it. The offset is not set
    // again: it is still 9, which is why this call confirms the value.
    definition.structName = "s";
    // The refused member above left body mode, so it is entered here to show that closing is what
    // ends it.
    lexer.enter_struct_body();
    EXPECT_EQ(dir_struct(context, 0), ErrorCode::ok);
    EXPECT_FALSE(lexer.in_struct_body());
    definition.structName = "s";
    // One more than the 9 stored in the first pass, which must be reported and must not replace
    // it.
    definition.structOffset = 10;
    EXPECT_EQ(dir_struct(context, 0), ErrorCode::phaseError);
    EXPECT_EQ(symbols.find_symbol("s").node->value, 9);
    EXPECT_TRUE(definition.structName.empty()) << "the name is released";
}

TEST_F(StructActions, EntryThatIsNotANameIsASyntaxError) {
    // "db x 5": the default reduction runs with the look-ahead's 5 on top.
    push_name("x");
    ASSERT_TRUE(values.push_number(5));
    lexer.enter_struct_body();
    EXPECT_EQ(struct_field(context, StructField::db), ErrorCode::syntaxError);
    EXPECT_FALSE(lexer.in_struct_body());
    // Fatal, because the next line reads the top entry.
    ASSERT_EQ(values.size(), 2u) << "nothing is taken";
    EXPECT_EQ(values.top().value, 5);
    EXPECT_NE(symbols.find_symbol("x").outcome, FindOutcome::found);

    values.clear();
    // A number stands where the struct's name belongs.
    ASSERT_TRUE(values.push_number(1));
    EXPECT_EQ(struct_begin(context, StructHeader::withoutBase), ErrorCode::syntaxError);
    values.clear();
    push_name("n");
    push_name("m");
    EXPECT_EQ(struct_begin(context, StructHeader::withBase), ErrorCode::syntaxError) << "a base must be a number";
}

TEST_F(StructActions, MembersTakeTheirNamesOffTheStack) {
    // Each member removes its entries, so a long body never fills the stack.
    definition.structOffset = 0;
    // Each round starts at a multiple of 4: ds adds 2 and align 4 adds the other 2. So member i is
    // at 4 * i, and m299 at 1196.
    for (int i = 0; i < 300; ++i) {
        std::string name = "m" + std::to_string(i);
        push_name(name.c_str());
        // The name was pushed first, so the size lies on top of it, the order struct_field
        // expects.
        ASSERT_TRUE(values.push_number(2));
        ASSERT_EQ(struct_field(context, StructField::ds), ErrorCode::ok) << i;
        ASSERT_TRUE(values.push_number(4));
        ASSERT_EQ(struct_space(context, StructSpace::alignTo), ErrorCode::ok) << i;
    }
    // An entry left behind by either handler would pile up over the 300 rounds and show here, if a
    // push had not failed before.
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(symbols.find_symbol("m299").node->value, 299 * 4);
}

// The struct form: offset, " =" and 18 spaces (or 24 spaces), 5 more with
// "-c", the text. The closing line is an ordinary line; empty body lines are
// not listed.
TEST(StructListing, LinesShowTheOffsets) {
    // As wide as the offset column: "0010 =" is 6 characters and 18 spaces follow. It stands
    // before lines that show no offset, such as the unnamed ds and the closing line.
    const std::string blank(24, ' ');
    const std::string header = "        struct  rec,$10\n";
    const std::string member = "        dw      w\n";
    const std::string gap = "        ds      2\n";
    const std::string last = "        db      b\n";
    const std::string closing = "        end     struct\n";
    const std::string source = header + member + "\n" + gap + last + closing;

    Assembled plain = assemble_source(source, {"-l"});
    ASSERT_EQ(plain.status, 0);
    // Each line shows the offset before its own member is added. The header and w both show the
    // base 0010; w adds 2 and the gap another 2, so b shows 0014.
    const std::string expected = "0010 =" + std::string(18, ' ') + header + "0010 =" + std::string(18, ' ') + member +
                                 blank + gap + "0014 =" + std::string(18, ' ') + last + blank + closing;
    // The search text includes the lines before and after the source listing, so an extra line in
    // between, such as the empty body line, makes it fail.
    EXPECT_NE(plain.listing().find("pass 1.\n" + expected + "No errors in pass 2.\n"), std::string::npos)
        << plain.listing();

    Assembled clocks = assemble_source(source, {"-l", "-c"});
    ASSERT_EQ(clocks.status, 0);
    const std::string five(5, ' ');
    // The 5 extra spaces come between the offset column and the text, and also on the lines that
    // show no offset.
    const std::string withClocks = "0010 =" + std::string(18, ' ') + five + header + "0010 =" + std::string(18, ' ') +
                                   five + member + blank + five + gap + "0014 =" + std::string(18, ' ') + five +
                                   last + blank + five + closing;
    EXPECT_NE(clocks.listing().find("pass 1.\n" + withClocks + "No errors in pass 2.\n"), std::string::npos)
        << clocks.listing();

    Assembled unlisted = assemble_source(source);
    ASSERT_EQ(unlisted.status, 0);
    EXPECT_EQ(unlisted.listing().find("struct"), std::string::npos) << "no listing was requested";
}

TEST(StructListing, LongLinesAreCut) {
    // Width 60 leaves 35 characters for the text, its newline included.
    const std::string source = " struct s\n db member ; a comment that is too long for the room\n end struct\n";
    Assembled result = assemble_source(source, {"-l", "-w60"});
    ASSERT_EQ(result.status, 0);
    const std::string cut = "0000 =" + std::string(18, ' ') + " db member ; a comment that is too \n";
    // The newline in front ties the match to the start of a line, and the one at the end of cut
    // shows that a shortened line is still ended properly.
    EXPECT_NE(result.listing().find("\n" + cut), std::string::npos) << result.listing();
}

}  // namespace
}  // namespace tolva
