#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../test_support.h"

namespace tolva {
namespace {

using Bytes = std::vector<uint8_t>;
/// A reported code with its pass index and line.
using Errors = std::vector<testing::ErrorAt>;

struct Assembled {
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    int status = 0;
    Errors errors;

    /// The bytes stored from address 0 up to the first unused address.
    Bytes bytes() const {
        Bytes stored;
        for (uint32_t address = 0; result.used[address]; ++address) stored.push_back(result.memory[address]);
        return stored;
    }
    bool has_symbol(const std::string& name) const { return testing::symbol_of(result, name) != nullptr; }
    int32_t value_of(const std::string& name) const { return testing::symbol_of(result, name)->value; }
};

Assembled assemble(const std::string& source) {
    Assembled assembled;
    assembled.platform->add_file("prog.a48", source);
    assembled.result = testing::assemble_program(*assembled.platform, {});
    assembled.status = assembled.result.exitStatus;
    assembled.errors = testing::errors_of(assembled.result);
    return assembled;
}

/// `count` copies of the line.
std::string repeat(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// nop is 0x00, ret 0x83, retr 0x93.
TEST(Conditionals, SelectWhatIsAssembled) {
    struct Case {
        const char* what;
        std::string source;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"only the else part of a false condition",
         "  if 0\n  ret\n  else\n  nop\n  endif\n", {0x00}},
        {"only the if part of a true condition",
         "  if 1\n  ret\n  else\n  retr\n  endif\n", {0x83}},
        {"a condition inside a skipped block is only counted",
         "  if 0\n  if 1\n  ret\n  else\n  retr\n  endif\n  endif\n  nop\n", {0x00}},
        {"the else of a counted condition does not switch the skipped block on",
         "  if 0\n  if 0\n  else\n  ret\n  endif\n  retr\n  else\n  nop\n  endif\n", {0x00}},
        {"a second else switches assembly back",
         "  if 1\n  else\n  else\n  nop\n  endif\n", {0x00}},
        {"a third else switches it off again",
         "  if 1\n  else\n  else\n  else\n  ret\n  endif\n  nop\n", {0x00}},
        {"a true condition inside a false one's else part",
         "  if 0\n  ret\n  else\n  if 1\n  nop\n  endif\n  retr\n  endif\n", {0x00, 0x93}},
        {"nine nested conditions",
         repeat("  if 1\n", 9) + "  nop\n" + repeat("  endif\n", 9) + "  retr\n", {0x00, 0x93}},
        {"inside a false block labels, unknown mnemonics and bad operands are ignored",
         "  if 0\nskipped: ret\nalone\n  bogus 1,2\n  mov a,\n  else\n  nop\n  endif\n", {0x00}},
    };
    for (const Case& c : cases) {
        // No "If without endif": every condition was closed at the end.
        Assembled result = assemble(c.source + "final:\n");
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(result.errors, Errors{}) << c.what;
        EXPECT_EQ(result.bytes(), c.bytes) << c.what;
        ASSERT_TRUE(result.has_symbol("final")) << c.what;
        EXPECT_EQ(result.value_of("final"), static_cast<int32_t>(c.bytes.size())) << c.what << ": the location counter";
    }
    Assembled skipped = assemble(cases.back().source);
    EXPECT_FALSE(skipped.has_symbol("skipped"));
    EXPECT_FALSE(skipped.has_symbol("alone"));
}

TEST(Conditionals, TheConditionIsTheOperandsValue) {
    struct Case {
        const char* operand;
        bool assembled;
    };
    const std::vector<Case> cases = {
        {"0", false},  {"1", true},       {"-1", true},         {"2-2", false},
        {"256*256", true},  // only the low 16 bits are zero
        {"'a'", true}, {"undefinedname", false},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(std::string("  if ") + c.operand + "\n  ret\n  endif\n");
        EXPECT_EQ(result.errors, Errors{}) << c.operand;
        EXPECT_EQ(result.bytes(), c.assembled ? Bytes{0x83} : Bytes{}) << c.operand;
    }
    EXPECT_FALSE(assemble("  if undefinedname\n  endif\n").has_symbol("undefinedname"))
        << "a name tested by if is not entered";
}

TEST(Conditionals, ALabelFurtherDownTestsZeroInPassOne) {
    // Pass 1 assembles retr (the label is not known yet), pass 2 ret: both one byte.
    Assembled sameSize = assemble("  if later\n  ret\n  else\n  retr\n  endif\nlater:\n");
    EXPECT_EQ(sameSize.status, 0);
    EXPECT_EQ(sameSize.errors, Errors{});
    EXPECT_EQ(sameSize.bytes(), Bytes{0x83});

    // Pass 1 skips the ret and puts the label at 1; pass 2 assembles it and
    // finds the label at 2.
    Assembled grown = assemble("  if later\n  ret\n  endif\n  nop\nlater: nop\n");
    EXPECT_EQ(grown.errors, (Errors{{ErrorCode::phaseError, 1, 5}}));
    EXPECT_EQ(grown.status, 3);

    // A name an earlier operand used is undefined in pass 1 and tests false too.
    Assembled used = assemble("  jmp later\n  if later\n  ret\n  else\n  retr\n  endif\nlater:\n");
    EXPECT_EQ(used.errors, Errors{});
    EXPECT_EQ(used.bytes(), (Bytes{0x04, 0x03, 0x83}));
}

// The text of a skipped line is not evaluated: a line with more values than
// the value stack holds must neither report an overflow nor, with the error,
// swallow the endif that follows it.
TEST(Conditionals, ASkippedLineIsNotEvaluated) {
    std::string items = "1";
    for (int i = 0; i < 110; ++i) items += ",1";
    Assembled result = assemble(" if 0\n db " + items + "\n db 'open\n endif\n ret\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, Errors{});
    EXPECT_EQ(result.bytes(), (Bytes{0x83}));
}

TEST(Conditionals, NestingLimit) {
    // The tenth if is ignored: its endif closes the ninth condition, so the
    // following else belongs to the eighth.
    std::string source = repeat("  if 1\n", 9) + "  if 0\n" + "  nop\n" + "  endif\n" + "  else\n" + "  ret\n" +
                         "  endif\n" + repeat("  endif\n", 7) + "  retr\n";
    Assembled result = assemble(source);
    EXPECT_EQ(result.errors, (Errors{{ErrorCode::stackOverflow, 0, 10}}));
    EXPECT_EQ(result.bytes(), (Bytes{0x00, 0x93}));

    // Inside a skipped block there is no limit: the conditions are only counted.
    Assembled counted =
        assemble("  if 0\n" + repeat("  if 1\n", 12) + repeat("  endif\n", 12) + "  else\n  nop\n  endif\n");
    EXPECT_EQ(counted.errors, Errors{});
    EXPECT_EQ(counted.bytes(), Bytes{0x00});
}

TEST(Conditionals, UnmatchedDirectives) {
    Assembled outside = assemble("  else\n  endif\n  nop\n");
    EXPECT_EQ(outside.errors, (Errors{{ErrorCode::elseWithoutIf, 0, 1}, {ErrorCode::elseWithoutIf, 0, 2}}));
    EXPECT_EQ(outside.bytes(), Bytes{0x00});

    // After the condition is closed, level 0 stays assembled.
    Assembled closed = assemble("  if 0\n  endif\n  else\n  nop\n  endif\n  ret\n");
    EXPECT_EQ(closed.errors, (Errors{{ErrorCode::elseWithoutIf, 0, 3}, {ErrorCode::elseWithoutIf, 0, 5}}));
    EXPECT_EQ(closed.bytes(), (Bytes{0x00, 0x83}));

    // One report however many conditions are left open.
    for (const char* source : {"  if 1\n  nop\n", "  if 0\n  if 1\n  nop\n", "  if 1\n  if 1\n  if 0\n"}) {
        Assembled open = assemble(source);
        ASSERT_EQ(open.errors.size(), 1u) << source;
        EXPECT_EQ(open.errors[0].code, ErrorCode::ifWithoutEndif) << source;
        EXPECT_EQ(open.errors[0].pass, 0) << source;
        EXPECT_EQ(open.status, 3) << source;
    }

    // A refused operand leaves the state as it was: the endif has no if.
    Assembled refused = assemble("  if 1+\n  nop\n  endif\n");
    EXPECT_EQ(refused.errors, (Errors{{ErrorCode::syntaxError, 0, 1}, {ErrorCode::elseWithoutIf, 0, 3}}));
    EXPECT_EQ(refused.bytes(), Bytes{0x00});
}

// Three macros whose bodies leave conditions open; they emit nothing.
const std::string openIfMacros =
    "opentrue macro\n if 1\n nop\n endm\n"
    "openfalse macro\n if 0\n nop\n endm\n"
    "opennested macro\n if 0\n if 1\n endm\n";

TEST(Conditionals, AnExpansionClosesTheConditionsItLeavesOpen) {
    Assembled result = assemble(openIfMacros + "  opentrue\n  ret\n  openfalse\n  retr\n");
    EXPECT_EQ(result.errors, Errors{});
    EXPECT_EQ(result.bytes(), (Bytes{0x00, 0x83, 0x93}));

    // Conditions opened before the call stay open.
    Assembled outer = assemble(openIfMacros + "  if 1\n  openfalse\n  nop\n  else\n  ret\n  endif\n");
    EXPECT_EQ(outer.errors, Errors{});
    EXPECT_EQ(outer.bytes(), Bytes{0x00});

    // An if counted inside a skipped block of the expansion ends with it: the
    // false block after the call is skipped, not taken as counted.
    Assembled nested = assemble(openIfMacros + "  opennested\n  if 0\n  nop\n  endif\n  ret\n");
    EXPECT_EQ(nested.errors, Errors{});
    EXPECT_EQ(nested.bytes(), Bytes{0x83});
}

}  // namespace
}  // namespace tolva
