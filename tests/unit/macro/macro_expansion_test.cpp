#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../test_support.h"
#include "input/input_stack.h"

namespace tolva {
namespace {

using Lines = std::vector<std::string>;
using Errors = std::vector<testing::ErrorAt>;

/// A run of prog.a48 that lists its first pass with the lines of the expansions.
struct Expanded {
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    Errors errors;
    /// The lines of the expansions, as the listing shows them.
    Lines lines;

    std::vector<int> bytes(uint16_t address, size_t count) const { return testing::bytes_of(result, address, count); }
    const std::string& out() const { return platform->standard_output_text(); }
};

Expanded expand(const std::string& source) {
    Expanded expanded;
    expanded.platform->add_file("prog.a48", source);
    expanded.result = testing::assemble_program(*expanded.platform, {"-q", "-p", "-m", "-w200"});
    expanded.errors = testing::errors_of(expanded.result);
    expanded.lines = testing::expansion_lines(*expanded.platform->file("prog.lst"));
    return expanded;
}

/// A macro "m" of the one body line, called once with the arguments.
std::string one_line_macro(const std::string& bodyLine, const std::string& arguments) {
    return "m macro\n" + bodyLine + "\n endm\n m " + arguments + "\n";
}

TEST(MacroExpansion, Substitutions) {
    struct Case {
        const char* bodyLine;
        std::string arguments;  // of the call
        std::string line;       // the expanded line
    };
    const std::vector<Case> cases = {
        {"\\0", "a,b,c", "3"},
        {"\\2", "a,b,c", "b"},
        {"[\\4]", "a,b,c", "[]"},
        {"\\0", "", "0"},
        {"\\0", ",", "1"},  // a trailing comma starts no argument
        {"\\0", "a,,b", "3"},
        {"[\\2]", "a,,b", "[]"},
        {"\\0", ",,,,,,,,,,,x", "<"},  // 12 arguments: '0' + 12, past '9'
        {"\\\\1", "arg", "\\arg"},
        {"\\x\\", "", "\\x\\"},
        {"a\\", "", "a\\"},
        {"\t\x01\\1\x1f\x7f\xe9", "x", "\tx\x7f\xe9"},  // only controls are dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand(one_line_macro(c.bodyLine, c.arguments)).lines, Lines{c.line}) << c.bodyLine << " " << c.arguments;
    }
}

// \? is the number of the expansion in the pass, in four digits: the calls
// of an empty macro before it count.
TEST(MacroExpansion, TheExpansionNumber) {
    struct Case {
        int callsBefore;
        std::string line;
    };
    for (const Case& c : {Case{6, "lp0007"}, Case{9999, "lp1000"}}) {
        std::string source = "e macro\n endm\nm macro\nlp\\?\n endm\n";
        for (int call = 0; call < c.callsBefore; ++call) source += " e\n";
        const Expanded expanded = expand(source + " m\n");
        EXPECT_EQ(expanded.lines, Lines{c.line}) << c.callsBefore;
    }
}

// The lines of the body, then an empty line that ends the expansion; the
// errors of its lines name their line in the body and the line of the call
// in the file; only the lines of the file are counted as read.
TEST(MacroExpansion, LinesAndEnd) {
    const Expanded expanded = expand("m macro p\none p\ntwo\n endm\n m x\nafter\n");
    EXPECT_EQ(expanded.lines, (Lines{"one x", "two"}));
    EXPECT_EQ(expanded.errors, (Errors{{ErrorCode::invalidMnemonic, 0, 1}}));
    EXPECT_EQ(expanded.out(), "1:one x\n\"prog.a48\",5 (m) : Invalid mnemonic.\n6 lines read, 1 error in pass 1.\n");
    const std::string& listing = *expanded.platform->file("prog.lst");
    EXPECT_NE(listing.find(">two\n" + std::string(24, ' ') + "\n"), std::string::npos) << "the empty line\n" << listing;
    ASSERT_NE(testing::symbol_of(expanded.result, "after"), nullptr) << "the file goes on after it";
}

// A body line of more than 256 bytes is replayed whole: cut anywhere, the
// ",1" and ",2" would begin lines of their own.
TEST(MacroExpansion, LongLinesAreReplayedWhole) {
    const std::string source = "m macro p\n db 1" + std::string(245, ' ') + ",\\1\n db 3" + std::string(244, ' ') +
                               ",\\?\n endm\n m 2\n";
    const Expanded expanded = expand(source);
    EXPECT_EQ(expanded.errors, Errors{});
    EXPECT_EQ(expanded.bytes(0, 5), (std::vector<int>{0x01, 0x02, 0x03, 0x01, testing::unusedByte}));
}

// A line that the substitutions make longer than 65536 bytes is one error at
// its line of the body and an empty line in its place; the next body line
// follows as it is.
TEST(MacroExpansion, LineThatSubstitutionsMakeTooLong) {
    const size_t limit = InputStack::maxLineLength;
    const std::string half(limit / 2, 'h');
    struct Case {
        const char* name;
        std::string firstLine;  // the body's first line, before " nop"
        std::string arguments;
        bool refused;
    };
    // A body holds at most 5000 bytes: the long text comes from the argument.
    const auto argument = [](size_t length) { return std::string(length, 'h'); };
    const std::vector<Case> cases = {
        {"an argument up to the limit", ";;\\1\\1", argument(limit / 2 - 1), false},
        {"an argument past the limit", ";\\1\\1", half, true},
        {"an argument used three times", "\\1\\1\\1", half, true},
        {"the expansion number at the limit", ";\\1\\?", argument(limit - 5), false},
        {"the expansion number past it", ";\\1\\?", argument(limit - 4), true},
        {"a kept backslash past it", ";\\1\\?\\x", argument(limit - 5), true},
    };
    for (const Case& c : cases) {
        const Expanded expanded = expand("m macro p\n" + c.firstLine + "\n nop\n endm\n m " + c.arguments + "\n");
        const Errors expected = c.refused ? Errors{{ErrorCode::lineTooLong, 0, 1}} : Errors{};
        EXPECT_EQ(expanded.errors, expected) << c.name;
        EXPECT_EQ(expanded.bytes(0, 2), (std::vector<int>{0x00, testing::unusedByte})) << c.name;
        ASSERT_EQ(expanded.lines.size(), 2u) << c.name;
        EXPECT_EQ(expanded.lines[0].empty(), c.refused) << c.name;
        EXPECT_EQ(expanded.lines[1], " nop") << c.name << ": the rest of the body line is passed over";
    }
}

}  // namespace
}  // namespace tolva
