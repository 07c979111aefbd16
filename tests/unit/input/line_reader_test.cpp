#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../test_support.h"
#include "input/input_stack.h"

namespace tolva {
namespace {

using Lines = std::vector<std::string>;
using Errors = std::vector<testing::ErrorAt>;

/// The characters of text a listing line of width 200 has room for.
constexpr size_t listedText = 200 - 1 - 24;

/// A text as the listing shows it: cut to its room.
std::string listed(const std::string& text) { return text.substr(0, listedText); }

/// Whether a listing line lists a source line: its first seven characters
/// are blanks or an address with " : " or " = ".
bool is_source_line(const std::string& line) {
    if (line.size() < 24) return false;
    if (line.compare(0, 7, std::string(7, ' ')) == 0) return true;
    for (size_t i = 0; i < 4; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(line[i]))) return false;
    }
    return line.compare(4, 3, " : ") == 0 || line.compare(4, 3, " = ") == 0;
}

/// A run on prog.a48 and the files beside it, listing its first pass.
struct Read {
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    Errors errors;
    /// The source lines as the listing of the first pass shows them.
    Lines lines;

    std::vector<int> bytes(uint16_t address, size_t count) const { return testing::bytes_of(result, address, count); }
    /// The lines of the statements of pass 2 that placed bytes.
    std::vector<uint32_t> coded_lines() const {
        std::vector<uint32_t> numbers;
        for (const StatementLine& statement : result.statements) {
            if (statement.byteCount != 0) numbers.push_back(statement.line);
        }
        return numbers;
    }
};

Read read_source(const std::string& source, const std::map<std::string, std::string>& files = {},
                 std::vector<std::string> options = {}) {
    Read read;
    read.platform->add_file("prog.a48", source);
    for (const auto& [name, contents] : files) read.platform->add_file(name, contents);
    options.insert(options.end(), {"-q", "-p", "-w200"});
    read.result = testing::assemble_program(*read.platform, std::move(options));
    read.errors = testing::errors_of(read.result);
    for (const std::string& line : testing::lines_of(*read.platform->file("prog.lst"))) {
        if (is_source_line(line)) read.lines.push_back(line.substr(24));
    }
    return read;
}

TEST(LineReader, CharactersOfALine) {
    struct Case {
        const char* name;
        std::string source;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"carriage return dropped", "a\r\nb\r\n", {"a", "b"}},
        {"tab kept, controls dropped", std::string("\ta\x01\x08\x0b\x1b\x1f" "b\x7f\xe9\n"), {"\tab\x7f\xe9"}},
        {"0x1A ends the file", "a\n\x1a" "b\n", {"a"}},
        {"0x00 is dropped", std::string("a\0b\n", 4), {"ab"}},
        {"empty file", "", {}},
        {"empty lines", "\n\n", {"", ""}},
        {"unterminated last line", "a\nlast", {"a", "last"}},
        {"only a carriage return after the last line end", "a\n\r", {"a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_source(c.source).lines, c.lines) << c.name;
}

/// A line of `length` bytes that places 01 02 only when it is read whole: cut
/// anywhere, its ",2" would begin a line of its own.
std::string whole_line(size_t length) { return " db 1" + std::string(length - 7, ' ') + ",2"; }

TEST(LineReader, LongLineIsReadWhole) {
    const Read read = read_source(whole_line(300) + "\n nop\n", {}, {"-v"});
    EXPECT_EQ(read.errors, Errors{});
    EXPECT_EQ(read.bytes(0, 4), (std::vector<int>{0x01, 0x02, 0x00, testing::unusedByte}));
    EXPECT_EQ(read.coded_lines(), (std::vector<uint32_t>{1, 2}));
    EXPECT_NE(read.platform->standard_output_text().find("2 lines read, no errors in pass 1.\n"), std::string::npos);
}

// "Line longer than 65536 characters" at the lines that are, each refused
// line read as an empty line in its place; " ret 1" then tells its line by its error.
TEST(LineReader, LineLengthLimit) {
    const size_t limit = InputStack::maxLineLength;
    const std::string full = whole_line(limit);
    const auto tooLong = [](uint32_t line) { return testing::ErrorAt{ErrorCode::lineTooLong, 0, line}; };
    const auto syntax = [](uint32_t line) { return testing::ErrorAt{ErrorCode::syntaxError, 0, line}; };
    struct Case {
        const char* name;
        std::string source;
        Errors errors;
        std::vector<int> bytes;  // from address 0
    };
    const int unused = testing::unusedByte;
    const std::vector<Case> cases = {
        {"a line of the limit", ";a\n" + full + "\n nop\n", {}, {0x01, 0x02, 0x00, unused}},
        {"one byte more: an empty line in its place", ";a\n" + full + "x\n ret 1\n", {tooLong(2), syntax(3)}, {unused}},
        {"far longer, reported once", full + full + full + "\n ret 1\n", {tooLong(1), syntax(2)}, {unused}},
        {"dropped control characters count", std::string(limit - 1, 'x') + "\x01\x02\n ret 1\n",
         {tooLong(1), syntax(2)}, {unused}},
        {"within the limit with them", whole_line(limit - 2) + "\x01\x02\n nop\n", {}, {0x01, 0x02, 0x00, unused}},
        {"the last line, without a line end", " ret 1\n" + full + "x", {syntax(1), tooLong(2)}, {unused}},
        {"two of them", full + "x\n" + full + "x\n ret 1\n", {tooLong(1), tooLong(2), syntax(3)}, {unused}},
    };
    for (const Case& c : cases) {
        const Read read = read_source(c.source);
        EXPECT_EQ(read.errors, c.errors) << c.name;
        EXPECT_EQ(read.bytes(0, c.bytes.size()), c.bytes) << c.name;
    }
    EXPECT_EQ(read_source(";a\n" + full + "x\n;b\n").lines, (Lines{";a", "", ";b"})) << "the empty line in its place";
}

TEST(LineReader, ByteOrderMarkAtTheStartOfAFileIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string source;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"at the start", mark + " nop\n", {" nop"}},
        {"only the mark", mark, {}},
        {"the mark and a line end", mark + "\n", {""}},
        {"two marks: the second is text", mark + mark + "x\n", {mark + "x"}},
        {"on the second line it is text", "a\n" + mark + "b\n", {"a", mark + "b"}},
        {"a part of a mark is text", "\xEF\xBBx\n", {"\xEF\xBBx"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_source(c.source).lines, c.lines) << c.name;
}

TEST(LineReader, UnterminatedLastLineIsCountedAndEndsTheFile) {
    const Read read = read_source("; a\n nop", {}, {"-v"});
    EXPECT_EQ(read.errors, Errors{});
    EXPECT_EQ(read.coded_lines(), std::vector<uint32_t>{2});
    EXPECT_EQ(read.bytes(0, 2), (std::vector<int>{0x00, testing::unusedByte}));
    EXPECT_NE(read.platform->standard_output_text().find("2 lines read, no errors in pass 1.\n"), std::string::npos);
}

TEST(LineReader, BlocksAreRefilled) {
    // 128 lines of 64 bytes fill exactly one block; the refill reads nothing.
    const std::string line = ";" + std::string(62, 'a') + "\n";
    std::string exact;
    for (int i = 0; i < 128; ++i) exact += line;
    ASSERT_EQ(exact.size(), 8192u);
    EXPECT_EQ(read_source(exact).lines, Lines(128, line.substr(0, 63)));

    // Lines that cross the block boundary arrive whole.
    std::string crossing;
    Lines expected;
    for (int i = 0; i < 600; ++i) {
        const std::string text = "; line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), '-');
        crossing += text + "\n";
        expected.push_back(text);
    }
    ASSERT_GT(crossing.size(), 8192u);
    EXPECT_EQ(read_source(crossing).lines, expected);

    // A line longer than a block, starting near the end of one, arrives whole.
    std::string longAcross;
    for (int i = 0; i < 125; ++i) longAcross += line;
    const std::string longLine = whole_line(20000);
    longAcross += longLine + "\n;after\n";
    Lines lines(125, line.substr(0, 63));
    lines.push_back(listed(longLine));
    lines.push_back(";after");
    const Read read = read_source(longAcross);
    EXPECT_EQ(read.lines, lines);
    EXPECT_EQ(read.bytes(0, 2), (std::vector<int>{0x01, 0x02}));
}

// The included file's last line belongs to it, with or without a line end;
// its end gives one more, empty line, and the including file goes on.
TEST(LineReader, NestedFileEndsWithAnExtraLineOfTheIncludingFile) {
    for (bool withLineEnd : {true, false}) {
        // The main file is longer than a block, so returning to it re-reads its block.
        std::string main = "; first\n";
        for (int i = 0; i < 598; ++i) main += "; filler line " + std::to_string(i) + "\n";
        main += " include \"inc.a48\"\n ret 2\n";  // lines 600 and 601
        for (int i = 600; i < 1000; ++i) main += "; filler line " + std::to_string(i) + "\n";
        const Read read = read_source(main, {{"inc.a48", withLineEnd ? " ret 1\n" : " ret 1"}});
        const std::string& out = read.platform->standard_output_text();
        EXPECT_NE(out.find("1: ret 1\n\"inc.a48\",1 : Syntax error.\n"), std::string::npos) << withLineEnd;
        EXPECT_NE(out.find("601: ret 2\n\"prog.a48\",601 : Syntax error.\n"), std::string::npos) << withLineEnd;
        EXPECT_NE(out.find("1002 lines read, 2 errors in pass 1.\n"), std::string::npos) << withLineEnd << out;
        ASSERT_EQ(read.lines.size(), 1001u + 2u) << withLineEnd;
        EXPECT_EQ(read.lines[598], "; filler line 597");
        EXPECT_EQ(read.lines[599], " include \"inc.a48\"");
        EXPECT_EQ(read.lines[600], " ret 1");
        EXPECT_EQ(read.lines[601], "") << "the extra empty line";
        EXPECT_EQ(read.lines[602], " ret 2");
        EXPECT_EQ(read.lines.back(), "; filler line 999");
    }
}

TEST(LineReader, ReadErrorIsReportedNotTakenAsTheEnd) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "one\ntwo\nthree\n");
    platform.fail_reads_of("prog.a48", 4);
    EXPECT_EQ(testing::run_on_program(platform, {"-q"}), 3);
    EXPECT_EQ(platform.standard_output_text(), "Error reading input file prog.a48.\n1 lines read, 1 error in pass 1.\n");
}

// The main file, the expansions and the included files share the 21 levels:
// a macro that includes a file that calls the macro fills them in turn, and
// the call on the 21st level, in inc.a48, is refused.
TEST(LineReader, MacrosAndFilesShareTheNestingLimit) {
    const Read read = read_source("m macro\n include \"inc.a48\"\n endm\n m\n", {{"inc.a48", " m\n"}});
    EXPECT_EQ(read.errors, (Errors{{ErrorCode::nestingLimit, 0, 1}}));
    EXPECT_NE(read.platform->standard_output_text().find("Include file nesting limit reached."), std::string::npos);
}

TEST(LineReader, ProgressMessages) {
    std::string source;
    for (int i = 0; i < 100; ++i) source += "; x\n";
    const std::string verbosePass =
        "\rReading from file \"prog.a48\"\nReading line    25\rReading line    50\r"
        "Reading line    75\rReading line   100\r";
    struct Case {
        std::vector<std::string> options;
        std::string expected;  // both passes
    };
    const std::vector<Case> cases = {
        {{}, "Reading line   100\rReading line   100\r"},
        {{"-v"}, verbosePass + verbosePass},
        {{"-v", "-q"}, ""},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        platform.add_file("prog.a48", source);
        EXPECT_EQ(testing::run_on_program(platform, c.options), 0);
        EXPECT_EQ(platform.standard_error_text(), c.expected) << testing::lines_of(c.expected).size();
    }
}

// Lines are marked for the listing only when one is asked for: without
// -p no source line of the first pass is listed.
TEST(LineReader, ListingMarkFollowsTheListingLevel) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "one\ntwo\n");
    ASSERT_EQ(testing::run_on_program(platform, {"-q"}), 0);
    for (const std::string& line : testing::lines_of(*platform.file("prog.lst"))) EXPECT_FALSE(is_source_line(line)) << line;
    EXPECT_EQ(read_source("one\ntwo\n").lines, (Lines{"one", "two"}));
}

}  // namespace
}  // namespace tolva
