// tolva-sim --coverage and --profile on tests/run_reports/nest.a48, whose
// counts are worked out from the program: reset leaves A = 0; `loop` runs
// three times (djnz r2 from 3: jumps, jumps, falls through), each pass
// calling `outer`, which calls `inner`; then the macro line's two `inc a`
// make A = 5, `jnz done` jumps and `jmp done` ends the run at cycle 41.
// `jc never` and `never` never run. The test file nest.t48 calls `outer`
// three times over two tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/run_simulator.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

const std::string fixtures = std::string(TOLVA_SOURCE_DIR) + "/tests/run_reports/";

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

ToolRun run_tool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_simulator(arguments, out, err);
    return ToolRun{status, out.str(), err.str()};
}

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class RunReportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tolva-run-reports-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

/// The tracefile of one run of nest.a48 (worked out below), for the source `file`.
std::string nest_tracefile(const std::string& file) {
    return "TN:\nSF:" + file + "\n"
           "DA:6,1\nDA:7,3\nDA:8,3\nDA:9,1\nDA:10,1\nDA:11,0\nDA:12,1\nDA:13,0\n"
           "DA:14,3\nDA:15,3\nDA:16,3\nDA:17,3\n"
           "BRDA:8,0,0,2\nBRDA:8,0,1,1\nBRDA:10,0,0,1\nBRDA:10,0,1,0\nBRDA:11,0,0,-\nBRDA:11,0,1,-\n"
           "LF:12\nLH:10\nBRF:6\nBRH:3\nend_of_record\n";
}

// Lines 6 to 17 made instructions (the macro's at its call on line 9; the
// db on line 18 and the macro body none). Branches: djnz (line 8) jumped 2,
// fell 1; jnz (line 10) jumped once; jc (line 11) never ran.
TEST_F(RunReportsTest, TracefileOfAPlainRun) {
    const ToolRun run = run_tool({fixtures + "nest.a48", "--coverage=" + path("nest.info")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(path("nest.info")), nest_tracefile(fixtures + "nest.a48"));
}

// An image with the debug file of `tolva -g` has the same lines: its line
// records give the macro call's line 9 one record for both of its `inc a`.
TEST_F(RunReportsTest, AnImageCountsThroughItsDebugFile) {
    fs::copy_file(fixtures + "nest.a48", path("nest.a48"));
    const std::string assemble = std::string(TOLVA_BINARY) + " -g -q " + path("nest.a48") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(assemble.c_str()), 0);
    const ToolRun run = run_tool({path("nest.bin"), "--symbols=" + path("nest.dbg"), "--coverage=" + path("image.info")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(path("image.info")), nest_tracefile(path("nest.a48")));
}

// Cycles of each routine's own instructions: main mov r2 (2); loop 3 x (call
// 2 + djnz 2) + inc, inc, jnz (4) = 16; outer 3 x (call 2 + ret 2) = 12;
// inner 3 x (inc 1 + ret 2) = 9; done jmp (2). Worst passes: inner 3,
// outer 2 + 3 + 2 = 7, loop from cycle 2 to the jnz's end at 39 = 37.
TEST_F(RunReportsTest, ProfileOfAPlainRun) {
    const ToolRun run = run_tool({fixtures + "nest.a48", "--profile"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "profile of " + fixtures + "nest.a48\n"
              "routine  address   calls    cycles  worst pass\n"
              "loop     0002h         0        16          37\n"
              "outer    000fh         3        12           7\n"
              "inner    0012h         3         9           3\n"
              "main     0000h         0         2           2\n"
              "done     000ch         0         2           2\n"
              "deepest stack level: 2 (loop -> outer -> inner)\n");
    EXPECT_EQ(run.err, "tolva-sim: 41 cycles, 23 instructions, a jump to itself at done (000ch)\n");
}

// Over the tests of a --test run: the test's own calls of `outer` count as
// calls and as stack level 1; only outer's and inner's lines ran, 3 times.
TEST_F(RunReportsTest, CoverageAndProfileAddUpOverTheTests) {
    const std::string tests = fixtures + "nest.t48";
    const ToolRun run = run_tool({"--test", tests, "--profile", "--coverage=" + path("tests.info")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "ok outer once\nok outer twice\n2 passed, 0 failed\n"
              "profile of " + tests + "\n"
              "routine  address   calls    cycles  worst pass\n"
              "outer    000fh         3        12           7\n"
              "inner    0012h         3         9           3\n"
              "deepest stack level: 2 (outer -> inner, in \"outer once\")\n");
    EXPECT_EQ(read_file(path("tests.info")),
              "TN:\nSF:" + fixtures + "nest.a48\n"
              "DA:6,0\nDA:7,0\nDA:8,0\nDA:9,0\nDA:10,0\nDA:11,0\nDA:12,0\nDA:13,0\n"
              "DA:14,3\nDA:15,3\nDA:16,3\nDA:17,3\n"
              "BRDA:8,0,0,-\nBRDA:8,0,1,-\nBRDA:10,0,0,-\nBRDA:10,0,1,-\nBRDA:11,0,0,-\nBRDA:11,0,1,-\n"
              "LF:12\nLH:4\nBRF:6\nBRH:0\nend_of_record\n");
}

// The timer interrupt's call is a call of the routine at its vector: tick's
// cycles are the call's 2, inc r5's 1 and retr's 2, its one pass the same.
TEST_F(RunReportsTest, AnInterruptIsACallOfItsVector) {
    const ToolRun run = run_tool({fixtures + "tick.a48", "--profile"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ntick     0007h         1         5           5\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nmain     0009h         0         5           5\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\ndeepest stack level: 1 (wait -> tick)\n"), std::string::npos) << run.out;
}

// A chain of `depth` nested calls from main: main calls l1, l1 calls l2, ...
std::string nested_calls(int depth) {
    std::string source = "main:   call l1\ndone:   jmp done\n";
    for (int level = 1; level < depth; ++level) {
        source += "l" + std::to_string(level) + ":     call l" + std::to_string(level + 1) + "\n        ret\n";
    }
    return source + "l" + std::to_string(depth) + ":     ret\n";
}

// Depth 7 is the deepest that leaves the stack a free level; at 8 the next
// push would overwrite the first return address. Each call and ret takes 2
// cycles: depth d runs d calls, d rets and the jmp, ending at done (0002h).
TEST_F(RunReportsTest, WarnsWhenTheStackReachesLevel8) {
    const std::string chain7 = "main -> l1 -> l2 -> l3 -> l4 -> l5 -> l6 -> l7";
    struct Case {
        int depth;
        std::string chain;
        std::string err;
    };
    const std::vector<Case> cases = {
        {7, chain7, "tolva-sim: 30 cycles, 15 instructions, a jump to itself at done (0002h)\n"},
        {8, chain7 + " -> l8",
         "tolva-sim: warning: the stack reached level 8 (" + chain7 + " -> l8): "
         "it is full, one more call or interrupt overwrites the oldest return address\n"
         "tolva-sim: 34 cycles, 17 instructions, a jump to itself at done (0002h)\n"},
    };
    for (const Case& test : cases) {
        const std::string source = path("deep" + std::to_string(test.depth) + ".a48");
        std::ofstream(source) << nested_calls(test.depth);
        const ToolRun run = run_tool({source, "--profile"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\ndeepest stack level: " + std::to_string(test.depth) + " (" + test.chain + ")\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.err, test.err);
    }
}

TEST_F(RunReportsTest, TheTracefileRendersWithoutWarnings) {
    if (std::system("genhtml --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "genhtml (lcov) is not installed";
    ASSERT_EQ(run_tool({fixtures + "nest.a48", "--coverage=" + path("nest.info")}).status, 0);
    const std::string command = "genhtml --branch-coverage --quiet -o " + path("html") + " " + path("nest.info") +
                                " >" + path("genhtml.log") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_file(path("genhtml.log"));
    EXPECT_EQ(read_file(path("genhtml.log")), "");
    EXPECT_TRUE(fs::exists(path("html/index.html")));
}

TEST_F(RunReportsTest, ErrorsOfTheReports) {
    const ToolRun empty = run_tool({fixtures + "nest.a48", "--coverage="});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err.substr(0, empty.err.find('\n')), "tolva-sim: --coverage needs a file name");

    const ToolRun unwritable = run_tool({fixtures + "nest.a48", "--coverage=" + path("no/such/folder.info")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("tolva-sim: cannot write " + path("no/such/folder.info") + "\n"), std::string::npos);

    // An image without a debug file has no source lines: the tracefile is empty and a warning says why.
    std::ofstream(path("nest.bin"), std::ios::binary) << std::string("\x04\x00", 2);  // jmp 0
    const ToolRun image = run_tool({path("nest.bin"), "--coverage=" + path("image.info")});
    EXPECT_EQ(image.status, 0);
    EXPECT_EQ(read_file(path("image.info")), "");
    EXPECT_NE(image.err.find("tolva-sim: warning: no coverage of " + path("nest.bin") +
                             ": it has no source lines (an image takes them from the debug file of tolva -g, "
                             "--symbols=FILE)\n"),
              std::string::npos);
}

}  // namespace
}  // namespace tolva
