/*
 * Checks how a macro body, pushed as an input level above a source file, is replayed line by line
 * with its substitutions made. The reading tests open an in-memory file, read its call line, push
 * the expansion and then draw body lines through the same read_line that serves the file. When the
 * body runs out, one empty line is delivered and reading goes on in the file below. The last test
 * instead removes a level early and looks at the conditional depth it leaves behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../test_support.h"
#include "input/input_stack.h"
#include "macro/macro_expansion.h"

namespace tolva {
namespace {

using testing::MemoryRun;

/// Starts an expansion of a macro "m" with the given expansion number.
void push_macro(Assembly& as, std::string body, std::string arguments, uint16_t number = 1) {
    // Set before the push because the push takes no number itself; `\?` is expected to print this
    // value, so 7 comes out as 0007.
    as.macros.expansionCounter = number;
    push_macro_level(as.expansions, "m", std::make_shared<const MacroBody>(MacroBody{std::move(body), {}, {}}), std::move(arguments));
}

/// Opens a main file whose one line calls the macro and reads that line, as
/// the statement loop has done when it pushes the expansion.
bool read_the_call_line(MemoryRun& run) {
    // The `&&` keeps read_line from running when the file could not be opened.
    run.platform.add_file("main.a48", "call\n");
    return open_source_file(run.assembly().inputContext, "main.a48") && read_line(run.assembly().inputContext);
}

TEST(MacroExpansion, Substitutions) {
    struct Case {
        const char* body;
        std::string arguments;
        uint16_t number;
        std::string line;
    };
    // Arguments are one string with \x1f between fields. `\0` gives their count as the single
    // character '0' + n, and a missing or empty field gives nothing. `\?` gives four characters,
    // so 10000 is cut to 1000. In `\\1` the first backslash stays and the second starts `\1`. The
    // literals are split after \x1f because a following "b" or "c" would be read as another hex
    // digit.
    const std::vector<Case> cases = {
        {"\\0\n", "a\x1f" "b\x1f" "c", 1, "3\n"},
        {"\\2\n", "a\x1f" "b\x1f" "c", 1, "b\n"},
        {"[\\4]\n", "a\x1f" "b\x1f" "c", 1, "[]\n"},
        {"\\0\n", "", 1, "0\n"},
        {"\\0\n", "\x1f", 1, "1\n"},                // a trailing separator starts no field
        {"\\0\n", "a\x1f\x1f" "b", 1, "3\n"},
        {"[\\2]\n", "a\x1f\x1f" "b", 1, "[]\n"},
        {"\\0\n", std::string(11, '\x1f') + "x", 1, "<\n"},  // 12 fields: '0' + 12, past '9'
        {"lp\\?\n", "", 7, "lp0007\n"},
        {"lp\\?\n", "", 10000, "lp1000\n"},
        {"\\\\1\n", "arg", 1, "\\arg\n"},
        {"\\x\\\n", "", 1, "\\x\\\n"},
        {"a\\", "", 1, "a\\\n"},
        {"\t\x01\\1\x1f\x7f\xe9\n", "x", 1, "\tx\x7f\xe9\n"},  // as in a file: only controls are dropped
    };
    for (const Case& c : cases) {
        MemoryRun run;
        Assembly& as = run.assembly();
        ASSERT_TRUE(read_the_call_line(run));
        push_macro(as, c.body, c.arguments, c.number);
        ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), c.line) << c.body;
    }
}

TEST(MacroExpansion, LinesAndEnd) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("main.a48", "call\nafter\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    push_macro(as, "one \\1\ntwo\n", "x");
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "one x\n");
    // The macro level counts its own body lines; the file line checked next is also 1, but because
    // the call stands on the file's first line.
    EXPECT_EQ(as.input.top().lineNumber, 1);
    EXPECT_EQ(current_file_line(as.input), 1) << "macro levels are passed over";
    EXPECT_EQ(current_file_number(as.input), 0);
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "two\n");
    // This third read finds the body used up, delivers the empty line and removes the macro level.
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "\n") << "the end of the body is an empty line";
    EXPECT_EQ(as.input.levels.size(), 1u);
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "after\n");
    EXPECT_EQ(as.pass.linesRead, 2) << "macro lines are not counted";
}

TEST(MacroExpansion, LongLinesAreReplayedWhole) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("main.a48", "call\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    // The expanded lines are 249 + 3 + 1 = 253 and 248 + 4 = 252 characters long, not counting the
    // line end.
    push_macro(as, std::string(249, 'a') + "\\1z\n" + std::string(248, 'b') + "\\?\n", "xyz");
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), std::string(249, 'a') + "xyzz\n");
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), std::string(248, 'b') + "0001\n");
    EXPECT_TRUE(as.reportedErrors.empty());
}

TEST(MacroExpansion, LineThatSubstitutionsMakeTooLong) {
    const size_t limit = InputStack::maxLineLength;
    // Halving rounds down, so the cases fill up with limit - half.size() to reach the limit
    // exactly even when it is odd.
    const std::string half(limit / 2, 'h');
    struct Case {
        const char* name;
        std::string firstLine;  // the body's first line, before "next"
        std::string arguments;
        std::string delivered;  // the first line delivered
    };
    const std::vector<Case> cases = {
        {"an argument up to the limit", std::string(limit - half.size(), 'a') + "\\1", half,
         std::string(limit - half.size(), 'a') + half},
        {"an argument past the limit", std::string(limit - half.size() + 1, 'a') + "\\1", half, ""},
        {"an argument used twice", "\\1\\1\\1", half, ""},
        {"the expansion number at the limit", std::string(limit - 4, 'a') + "\\?", "", std::string(limit - 4, 'a') + "0001"},
        {"the expansion number past it", std::string(limit - 3, 'a') + "\\?", "", ""},
        {"a kept backslash past it", std::string(limit, 'a') + "\\x", "", ""},
    };
    for (const Case& c : cases) {
        MemoryRun run;
        Assembly& as = run.assembly();
        ASSERT_TRUE(read_the_call_line(run));
        push_macro(as, c.firstLine + "\nnext\n", c.arguments);
        ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), c.delivered + "\n") << c.name;
        EXPECT_EQ(as.input.top().lineNumber, 1) << c.name;
        // An empty expected line can stand for a refusal since no accepted case here delivers one.
        const bool refused = c.delivered.empty();
        // Must be an ASSERT, as the next check indexes the first error.
        ASSERT_EQ(as.reportedErrors.size(), refused ? 1u : 0u) << c.name;
        if (refused) {
            EXPECT_EQ(as.reportedErrors[0].code, ErrorCode::lineTooLong) << c.name;
        }
        ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), "next\n") << c.name << ": the rest of the body line is passed over";
    }
}

TEST(MacroExpansion, PopMacroLevel) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("main.a48", "x\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    // With only a file on the stack the pop is refused and the file level stays.
    EXPECT_EQ(pop_macro_level(as.expansions), ErrorCode::outsideMacro);
    EXPECT_EQ(as.input.levels.size(), 1u);
    // The depth at the time of the push, 1, is what the pop must bring back after it has risen to
    // 3.
    as.conditionals.condDepth = 1;
    push_macro(as, "body\n", "");
    as.conditionals.condDepth = 3;
    EXPECT_EQ(pop_macro_level(as.expansions), ErrorCode::ok);
    EXPECT_EQ(as.conditionals.condDepth, 1) << "conditions opened inside the expansion are abandoned";
    EXPECT_EQ(as.input.levels.size(), 1u);
}

}  // namespace
}  // namespace tolva
