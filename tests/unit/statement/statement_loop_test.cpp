#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

using testing::MemoryRun;

struct Assembled {
    std::unique_ptr<MemoryRun> run = std::make_unique<MemoryRun>();
    int status = 0;
    std::vector<std::pair<ErrorCode, uint16_t>> errors;  // code and line, pass 1 and 2
    const Symbol* symbol(const std::string& name) { return run->symbol(name); }
};

/// Assembles `source` as prog.a48 with the options; `prepare` may enter symbols first.
Assembled assemble(const std::string& source, std::vector<std::string> options = {},
                   void (*prepare)(Assembly&) = nullptr) {
    Assembled result;
    result.run->platform.add_file("prog.a48", source);
    if (prepare != nullptr) prepare(result.run->assembly());
    result.status = testing::run_on_program(*result.run, std::move(options));
    for (const ReportedError& error : result.run->assembly().reportedErrors) {
        result.errors.emplace_back(error.code, error.line);
    }
    return result;
}

using Errors = std::vector<std::pair<ErrorCode, uint16_t>>;

TEST(StatementLoop, StatementErrors) {
    struct Case {
        const char* source;
        std::vector<std::string> options;
        Errors errors;
    };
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
        Assembled result = assemble(c.source, c.options);
        EXPECT_EQ(result.errors, c.errors) << c.source;
        EXPECT_EQ(result.status, c.errors.empty() ? 0 : 3) << c.source;
    }
}

TEST(StatementLoop, LabelsTakeTheLocationAndTheirKind) {
    Assembled result = assemble("begin: nop\nalone\nlater:\n        nop\n");
    ASSERT_EQ(result.status, 0);
    const Symbol* start = result.symbol("begin");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->type, SymbolType::constant);
    EXPECT_EQ(start->flags, 0x05) << "a code label on an instruction";
    const Symbol* alone = result.symbol("alone");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->flags, 0x00) << "a label alone has no kind";
    EXPECT_NE(result.symbol("later"), nullptr);
    const Symbol* errored = assemble("bad bogus\n").symbol("bad");
    ASSERT_NE(errored, nullptr) << "a statement with an error still defines its label";
    EXPECT_EQ(assemble("lbl if 1\n").symbol("lbl"), nullptr) << "a refused label is not defined";
}

void enter_macro(Assembly& as) {
    as.symbols.define_symbol("mac", 0, SymbolType::macro, 0, 0);
    as.symbols.find_symbol("mac").node->macroBody = std::make_shared<const MacroBody>(MacroBody{" \\1\n \\2\n", {}, {}});
}

TEST(StatementLoop, MacroCallsAndTheirArguments) {
    // The expansion's lines carry the arguments; the echo lines of their errors show them.
    Assembled result = assemble(" mac (a,b),zz ; note\n", {}, enter_macro);
    const std::string& out = result.run->platform.standard_output_text();
    EXPECT_NE(out.find("1: (a,b)\n\"prog.a48\",1 (mac) : Expecting label or opcode.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2: zz\n\"prog.a48\",1 (mac) : Invalid mnemonic.\n"), std::string::npos)
        << "the comment and the blanks before it are no part of the last argument\n" << out;

    Assembled quoted = assemble(" mac 'x,y', z\n", {}, enter_macro);
    const std::string& quotedOut = quoted.run->platform.standard_output_text();
    EXPECT_NE(quotedOut.find("1: 'x,y'\n"), std::string::npos) << "a comma inside quotes is kept";
    EXPECT_NE(quotedOut.find("2:  z\n"), std::string::npos) << quotedOut;

    Assembled semicolons = assemble(" mac ';', \"a;b\" \t; note\n", {}, enter_macro);
    const std::string& semicolonsOut = semicolons.run->platform.standard_output_text();
    EXPECT_NE(semicolonsOut.find("1: ';'\n"), std::string::npos) << "a semicolon in quotes is text\n" << semicolonsOut;
    EXPECT_NE(semicolonsOut.find("2:  \"a;b\"\n"), std::string::npos) << semicolonsOut;

    Assembled afterLabel = assemble("lbl mac x,y\n", {}, enter_macro);
    const std::string& afterLabelOut = afterLabel.run->platform.standard_output_text();
    EXPECT_NE(afterLabelOut.find("1: x\n"), std::string::npos) << "a macro call after a label\n" << afterLabelOut;
    EXPECT_NE(afterLabelOut.find("2: y\n"), std::string::npos) << afterLabelOut;
    ASSERT_NE(afterLabel.symbol("lbl"), nullptr) << "the label of the call is defined";
}

TEST(StatementLoop, AMacroNamedLikeAMnemonicIsCalled) {
    Assembled result = assemble(" nop\n", {}, [](Assembly& as) {
        as.symbols.define_symbol("nop", 0, SymbolType::macro, 0, 0);
        as.symbols.find_symbol("nop").node->macroBody = std::make_shared<const MacroBody>(MacroBody{" ret\n", {}, {}});
    });
    EXPECT_EQ(result.errors, Errors{});
    EXPECT_EQ(result.run->assembly().image.byte_at(0), 0x83) << "the expansion's ret, not the instruction nop";
}

}  // namespace
}  // namespace tolva
