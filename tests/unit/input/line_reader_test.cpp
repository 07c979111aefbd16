/*
 * Checks how source bytes become delivered lines: which characters are dropped, how ends of lines
 * and files are treated, how long a line may be, and how text crosses the blocks it is read in.
 * The simpler tests pass a source string through helpers that open it in a fresh in-memory run and
 * collect lines until reading returns false. The others drive the reader call by call, because
 * they also check state between calls, such as line numbers, the stack of input levels and the
 * error count. A file must be opened before its lines can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "macro/macro_expansion.h"

namespace tolva {
namespace {

using testing::MemoryRun;

/// Reads every line of the named main file: the lines as delivered.
std::vector<std::string> read_all(MemoryRun& run, const std::string& name) {
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one;
    // EXPECT_TRUE records the failure and goes on.
    EXPECT_TRUE(open_source_file(run.assembly().inputContext, name));
    std::vector<std::string> lines;
    while (read_line(run.assembly().inputContext)) lines.push_back(run.line());
    return lines;
}

// Each source gets a run of its own, so no line count, error or open level carries over between
// cases.
std::vector<std::string> read_source(const std::string& contents) {
    MemoryRun run;
    run.platform.add_file("main.a48", contents);
    return read_all(run, "main.a48");
}

TEST(LineReader, CharactersOfALine) {
    struct Case {
        const char* name;
        std::string source;
        std::vector<std::string> lines;
    };
    // The literals are split after \x1f and \x1a because the b that follows would otherwise be
    // read as a further hex digit. The source with a zero byte is given its length, 4, since a
    // plain literal would end at the zero. A lone carriage return after the last line end leaves
    // no characters once dropped, so it makes no line, whereas "last" without a line end is
    // delivered with one added.
    const std::vector<Case> cases = {
        {"carriage return dropped", "a\r\nb\r\n", {"a\n", "b\n"}},
        {"tab kept, controls dropped", std::string("\ta\x01\x08\x0b\x1b\x1f" "b\x7f\xe9\n"), {"\tab\x7f\xe9\n"}},
        {"0x1A ends the file", "a\n\x1a" "b\n", {"a\n"}},
        {"0x00 is dropped", std::string("a\0b\n", 4), {"ab\n"}},
        {"empty file", "", {}},
        {"empty lines", "\n\n", {"\n", "\n"}},
        {"unterminated last line", "a\nlast", {"a\n", "last\n"}},
        {"only a carriage return after the last line end", "a\n\r", {"a\n"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_source(c.source), c.lines) << c.name;
}

TEST(LineReader, LongLineIsReadWhole) {
    MemoryRun run;
    run.platform.add_file("main.a48", std::string(300, 'x') + "\nnext\n");
    Assembly& as = run.assembly();
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), std::string(300, 'x') + "\n");
    // The line number belongs to the input level and linesRead to the pass. Both go up by one for
    // the 300 characters, which shows that the line was not counted in pieces.
    EXPECT_EQ(as.input.top().lineNumber, 1);
    EXPECT_EQ(as.pass.linesRead, 1);
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "next\n");
    EXPECT_EQ(as.input.top().lineNumber, 2);
}

/// The lines of `source` as delivered and the lines at which "Line longer than 65536 characters" was reported.
struct ReadResult {
    std::vector<std::string> lines;
    std::vector<uint32_t> overLongAt;
    // Lets a case compare the delivered lines and the reported line numbers in a single check.
    bool operator==(const ReadResult&) const = default;
};

ReadResult read_reporting(const std::string& source) {
    MemoryRun run;
    run.platform.add_file("main.a48", source);
    ReadResult result;
    result.lines = read_all(run, "main.a48");
    for (const ReportedError& error : run.assembly().reportedErrors) {
        // Any other code fails the test here, so the list of line numbers can stand for over-long
        // lines alone.
        EXPECT_EQ(error.code, ErrorCode::lineTooLong);
        result.overLongAt.push_back(error.line);
    }
    return result;
}

TEST(LineReader, LineLengthLimit) {
    const size_t limit = InputStack::maxLineLength;
    const std::string full(limit, 'x');
    struct Case {
        const char* name;
        std::string source;
        ReadResult expected;
    };
    const std::vector<Case> cases = {
        {"a line of the limit", "a\n" + full + "\nb\n", {{"a\n", full + "\n", "b\n"}, {}}},
        {"one byte more: an empty line in its place", "a\n" + full + "x\nb\n", {{"a\n", "\n", "b\n"}, {2}}},
        {"far longer, reported once", full + full + full + "\nb\n", {{"\n", "b\n"}, {1}}},
        {"dropped control characters count", std::string(limit - 1, 'x') + "\x01\x02\nb\n", {{"\n", "b\n"}, {1}}},
        {"within the limit with them", std::string(limit - 2, 'x') + "\x01\x02\n",
         {{std::string(limit - 2, 'x') + "\n"}, {}}},
        {"the last line, without a line end", "a\n" + full + "x", {{"a\n", "\n"}, {2}}},
        {"two of them", full + "x\n" + full + "x\nb\n", {{"\n", "\n", "b\n"}, {1, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_reporting(c.source), c.expected) << c.name;
}

TEST(LineReader, ByteOrderMarkAtTheStartOfAFileIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string source;
        std::vector<std::string> lines;
    };
    // The three bytes are skipped once, and only as the very first bytes of the file. A file of
    // nothing but the mark is therefore like an empty one and gives no line, while a line end
    // after the mark gives one empty line.
    const std::vector<Case> cases = {
        {"at the start", mark + " nop\n", {" nop\n"}},
        {"only the mark", mark, {}},
        {"the mark and a line end", mark + "\n", {"\n"}},
        {"two marks: the second is text", mark + mark + "x\n", {mark + "x\n"}},
        {"on the second line it is text", "a\n" + mark + "b\n", {"a\n", mark + "b\n"}},
        {"a part of a mark is text", "\xEF\xBBx\n", {"\xEF\xBBx\n"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_source(c.source), c.lines) << c.name;
}

TEST(LineReader, UnterminatedLastLineIsCountedAndEndsWithTheNextCall) {
    MemoryRun run;
    run.platform.add_file("main.a48", "a\nb");
    Assembly& as = run.assembly();
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "b\n");
    EXPECT_EQ(as.input.top().lineNumber, 2);
    EXPECT_EQ(as.pass.linesRead, 2);
    // The end of the file is noticed only by the call after the unterminated line. Until then the
    // level stays on the stack, which is why its line number could still be read above.
    EXPECT_FALSE(read_line(as.inputContext));
    EXPECT_TRUE(as.input.empty());
}

TEST(LineReader, BlocksAreRefilled) {
    // 128 lines of 64 bytes fill exactly one block; the refill reads nothing.
    std::string line = std::string(63, 'a') + "\n";
    std::string exact;
    for (int i = 0; i < 128; ++i) exact += line;
    ASSERT_EQ(exact.size(), 8192u);
    EXPECT_EQ(read_source(exact), std::vector<std::string>(128, line));

    // Lines that cross the block boundary arrive whole.
    std::string crossing;
    std::vector<std::string> expected;
    // The number of dashes runs from 0 to 36 and starts again, so line lengths vary and line ends
    // do not keep step with the blocks.
    for (int i = 0; i < 600; ++i) {
        std::string text = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), '-') + "\n";
        crossing += text;
        expected.push_back(text);
    }
    ASSERT_GT(crossing.size(), 8192u);
    EXPECT_EQ(read_source(crossing), expected);

    // A line longer than a block, starting near the end of one, arrives whole.
    std::string longAcross;
    // 125 lines of 64 bytes take 8000 bytes and leave 192 in the first block. The long line of
    // 20001 bytes then needs those 192, two full blocks of 8192 and 3425 bytes of a fourth.
    for (int i = 0; i < 125; ++i) longAcross += line;
    const std::string longLine = std::string(20000, 'x') + "\n";
    longAcross += longLine + "after\n";
    std::vector<std::string> lines(125, line);
    lines.push_back(longLine);
    lines.push_back("after\n");
    EXPECT_EQ(read_source(longAcross), lines);
}

TEST(LineReader, NestedFileEndsWithAnExtraLineOfTheIncludingFile) {
    // Both endings must give the same lines and counts, so that a missing line end in an included
    // file does not show in the file that includes it.
    for (bool withLineEnd : {true, false}) {
        MemoryRun run;
        Assembly& as = run.assembly();
        // The main file is longer than a block, so returning to it re-reads its block.
        std::string main = "first\n";
        for (int i = 0; i < 1000; ++i) main += "filler line " + std::to_string(i) + "\n";
        run.platform.add_file("main.a48", main);
        run.platform.add_file("inc.a48", withLineEnd ? "inner\n" : "inner");
        ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
        // The 600 lines are "first" and fillers 0 to 598, so the file is left in its middle, with
        // filler 599 next.
        for (int i = 0; i < 600; ++i) ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), "filler line 598\n");
        ASSERT_TRUE(open_source_file(as.inputContext, "inc.a48"));
        // File numbers start at 0 with the main file, so the first included file is number 1.
        EXPECT_EQ(as.input.top().file().number, 1);
        ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), "inner\n");
        EXPECT_EQ(as.input.levels.size(), 2u) << "an unterminated last line still belongs to its file";
        ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), "\n") << "the extra empty line";
        EXPECT_EQ(as.input.levels.size(), 1u) << "the nested level is gone";
        // The extra line does not move the main file on: its line is still 600, where the other
        // file was opened.
        EXPECT_EQ(current_file_line(as.input), 600);
        ASSERT_TRUE(read_line(as.inputContext));
        EXPECT_EQ(run.line(), "filler line 599\n");
        int remaining = 0;
        while (read_line(as.inputContext)) ++remaining;
        // Fillers 600 to 999 are left. A block restored at the wrong place would lose or repeat
        // some of them.
        EXPECT_EQ(remaining, 400);
        // 1001 lines of the main file and one of the included file. The extra empty line was
        // delivered but is not counted.
        EXPECT_EQ(as.pass.linesRead, 1002);
        EXPECT_EQ(as.input.nextFileNumber, 0) << "numbering restarts when the stack empties";
    }
}

TEST(LineReader, ReadErrorIsReportedNotTakenAsTheEnd) {
    MemoryRun run;
    run.platform.add_file("main.a48", "one\ntwo\nthree\n");
    // "one\n" is four bytes long, so the first line still arrives and the failure meets the second
    // read.
    run.platform.fail_reads_of("main.a48", 4);
    Assembly& as = run.assembly();
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_EQ(run.line(), "one\n");
    // The return value is the same as at a normal end of input. Only the error count and the
    // message tell the two apart.
    EXPECT_FALSE(read_line(as.inputContext));
    EXPECT_EQ(as.pass.errorCount, 1);
    EXPECT_EQ(run.platform.standard_output_text(), "Error reading input file main.a48.\n");
}

TEST(LineReader, MissingFileAndNestingLimit) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("main.a48", "x\n");
    EXPECT_FALSE(open_source_file(as.inputContext, "absent.a48"));
    EXPECT_EQ(run.platform.standard_output_text(), "Tolva : File not found.\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    // One file level and 20 macro levels make 21, the most the stack takes. Macro levels and files
    // share this limit, so the next file is refused although only one is open.
    for (int i = 1; i < 21; ++i) push_macro_level(as.expansions, "m", nullptr, "");
    EXPECT_EQ(as.input.levels.size(), 21u);
    EXPECT_FALSE(open_source_file(as.inputContext, "main.a48"));
    // A refused file must leave the stack as it was, without a half-opened level on top.
    EXPECT_EQ(as.input.levels.size(), 21u);
    ASSERT_EQ(as.reportedErrors.size(), 2u);
    // The first reported error is the absent file from the start of the test, so the nesting error
    // is the second.
    EXPECT_EQ(as.reportedErrors[1].code, ErrorCode::nestingLimit);
}

TEST(LineReader, ProgressMessages) {
    std::string source;
    for (int i = 0; i < 100; ++i) source += "x\n";
    struct Case {
        bool verbose;
        bool quiet;
        std::string expected;
    };
    // Without verbose the count appears after 100 lines and the opening message is left out; with
    // verbose it appears every 25 lines. Quiet wins over verbose. Each count ends in a carriage
    // return, so on a terminal the next one overwrites it.
    const std::vector<Case> cases = {
        {false, false, "Reading line   100\r"},
        {true, false,
         "\rReading from file \"main.a48\"\nReading line    25\rReading line    50\r"
         "Reading line    75\rReading line   100\r"},
        {true, true, ""},
    };
    for (const Case& c : cases) {
        MemoryRun run;
        run.assembly().options.verbose = c.verbose;
        run.assembly().options.quiet = c.quiet;
        run.platform.add_file("main.a48", source);
        read_all(run, "main.a48");
        EXPECT_EQ(run.platform.standard_error_text(), c.expected);
    }
}

TEST(LineReader, ListingMarkFollowsTheListingLevel) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("main.a48", "a\nb\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    // The level is set before each read because the mark is checked for the line just read: level
    // 0 leaves the first line unmarked and level 1 marks the second.
    as.listing.listingLevel = 0;
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_FALSE(as.listing.listThisLine);
    as.listing.listingLevel = 1;
    ASSERT_TRUE(read_line(as.inputContext));
    EXPECT_TRUE(as.listing.listThisLine);
}

}  // namespace
}  // namespace tolva
