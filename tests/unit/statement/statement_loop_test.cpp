/*
 * Feeds short assembly sources to assemble_source and checks how each statement is split into
 * label, opcode and arguments. Each call gives an Assembled result holding the errors, the exit
 * status, the symbols and the printed output, and the tests read whichever of these shows the
 * decision. Macro arguments have no record of their own here, so they are read back from the
 * output: the macro body is made of lines that fail, and each failing line is echoed with its
 * argument filled in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../test_support.h"

namespace tolva {
namespace {

using Errors = testing::CodeLines;
using testing::Assembled;
using testing::assemble_source;

TEST(StatementLoop, StatementErrors) {
    struct Case {
        const char* source;
        // Empty for every row but the one with "-i", which lets the mixed-case " Nop" and
        // upper-case " MOV A,R0" assemble.
        std::vector<std::string> options;
        Errors errors;
    };
    // The first column decides much here: "begin: nop" defines a label, while the same text after
    // a blank is read as an opcode and fails. Keep the leading blanks when editing rows.
    const std::vector<Case> cases = {
        {"begin: nop\n", {}, {}},
        {" begin: nop\n", {}, {{ErrorCode::invalidMnemonic, 1}}},
        {"start nop\n", {}, {{ErrorCode::opcodeAsLabel, 1}}},  // start is the timer instruction
        {"start: nop\n", {}, {}},                               // a colon makes it a label
        {"timer: nop\n", {}, {}},                               // a keyword too
        {"timer nop\n", {}, {{ErrorCode::expectingLabelOrOpcode, 1}}},
        {"r0: nop\n", {}, {{ErrorCode::expectingLabelOrOpcode, 1}}},  // never a register name
        {"if: nop\n", {}, {{ErrorCode::opcodeAsLabel, 1}}},    // nor a conditional directive
        {"nop\n", {}, {{ErrorCode::opcodeAsLabel, 1}}},
        {"if 1\n", {}, {{ErrorCode::opcodeAsLabel, 1}}},
        {"; fine\n a\n", {}, {{ErrorCode::expectingLabelOrOpcode, 2}}},
        {"r0 nop\n", {}, {{ErrorCode::expectingLabelOrOpcode, 1}}},
        {" MOV a,r0\n", {}, {{ErrorCode::invalidMnemonic, 1}}},
        {" MOV A,R0\n Nop\n", {"-i"}, {}},
        {" equ 5\n", {}, {{ErrorCode::labelMustBePresent, 1}}},
        {"lbl if 1\n", {}, {{ErrorCode::noLabelAllowed, 1}}},
        {"x: nop\nx: nop\n", {}, {{ErrorCode::redefinition, 2}}},
        {" bogus 1,2\n", {}, {{ErrorCode::invalidMnemonic, 1}}},
        {"lbl bogus\n", {}, {{ErrorCode::invalidMnemonic, 1}}},
        {"lbl: : nop\n", {}, {{ErrorCode::invalidMnemonic, 1}}},
        {"lbl `\n", {}, {{ErrorCode::invalidFormat, 1}}},
        {" ret 1\n", {}, {{ErrorCode::syntaxError, 1}}},
        {" (\n", {}, {{ErrorCode::expectingLabelOrOpcode, 1}}},
    };
    for (const Case& c : cases) {
        Assembled result = assemble_source(c.source, c.options);
        // The whole list is compared, so a second error following from the first one fails the row
        // as well.
        EXPECT_EQ(result.errors, c.errors) << c.source;
        EXPECT_EQ(result.status, c.errors.empty() ? 0 : 3) << c.source;
    }
}

TEST(StatementLoop, LabelsTakeTheLocationAndTheirKind) {
    // Three label forms: with an instruction, alone without a colon, and alone with a colon before
    // an instruction on the next line.
    Assembled result = assemble_source("begin: nop\nalone\nlater:\n        nop\n");
    ASSERT_EQ(result.status, 0);
    const SymbolRecord* start = result.symbol("begin");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->kind, SymbolType::constant);
    EXPECT_EQ(start->attribute, 0x05) << "a code label on an instruction";
    const SymbolRecord* alone = result.symbol("alone");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->attribute, 0x00) << "a label alone has no kind";
    EXPECT_NE(result.symbol("later"), nullptr);
    const SymbolRecord* errored = assemble_source("bad bogus\n").symbol("bad");
    ASSERT_NE(errored, nullptr) << "a statement with an error still defines its label";
    // The same source gives noLabelAllowed in StatementErrors.
    EXPECT_EQ(assemble_source("lbl if 1\n").symbol("lbl"), nullptr) << "a refused label is not defined";
}

// Lines 1 to 4: a macro whose two lines are its two arguments.
const std::string argumentsAsLines = "mac macro first,second\n first\n second\n endm\n";

TEST(StatementLoop, MacroCallsAndTheirArguments) {
    // The expansion's lines carry the arguments; the echo lines of their errors show them.
    Assembled result = assemble_source(argumentsAsLines + " mac (a,b),zz ; note\n");
    const std::string& out = result.out();
    EXPECT_NE(out.find("1: (a,b)\n\"prog.a48\",5 (mac) : Expecting label or opcode.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2: zz\n\"prog.a48\",5 (mac) : Invalid mnemonic.\n"), std::string::npos)
        << "the comment and the blanks before it are no part of the last argument\n" << out;

    Assembled quoted = assemble_source(argumentsAsLines + " mac 'x,y', z\n");
    const std::string& quotedOut = quoted.out();
    EXPECT_NE(quotedOut.find("1: 'x,y'\n"), std::string::npos) << "a comma inside quotes is kept";
    // Two blanks: one from the body line " second", one kept from after the comma in the call.
    EXPECT_NE(quotedOut.find("2:  z\n"), std::string::npos) << quotedOut;

    Assembled semicolons = assemble_source(argumentsAsLines + " mac ';', \"a;b\" \t; note\n");
    const std::string& semicolonsOut = semicolons.out();
    EXPECT_NE(semicolonsOut.find("1: ';'\n"), std::string::npos) << "a semicolon in quotes is text\n" << semicolonsOut;
    // The newline right after the closing quote shows that the blank and tab before the comment
    // were dropped, while the blank before the argument stays.
    EXPECT_NE(semicolonsOut.find("2:  \"a;b\"\n"), std::string::npos) << semicolonsOut;

    Assembled afterLabel = assemble_source(argumentsAsLines + "lbl mac x,y\n");
    const std::string& afterLabelOut = afterLabel.out();
    EXPECT_NE(afterLabelOut.find("1: x\n"), std::string::npos) << "a macro call after a label\n" << afterLabelOut;
    EXPECT_NE(afterLabelOut.find("2: y\n"), std::string::npos) << afterLabelOut;
    ASSERT_NE(afterLabel.symbol("lbl"), nullptr) << "the label of the call is defined";
}

}  // namespace
}  // namespace tolva
