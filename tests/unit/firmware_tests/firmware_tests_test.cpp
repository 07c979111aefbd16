// tolva-sim --test as its users see it: the test files under tests/firmware
// (every statement passing, every failure with its line and both values),
// the JUnit report, the errors of a test file itself, the command line, and
// the watcher that sees every instruction of every run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "firmware_tests/run_firmware_tests.h"
#include "simulator/run_simulator.h"

namespace tolva::firmware_tests {
namespace {

namespace fs = std::filesystem;

// Starting from the source folder makes the tests independent of the directory they are started
// in. The slash at the end is needed because file names are appended directly.
const std::string fixtures = std::string(TOLVA_SOURCE_DIR) + "/tests/firmware/";

// What one run leaves behind for the checks: its status and the text of both streams, kept apart
// so that a test can tell results from errors.
struct TestRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Goes in through the command line of the simulator, so --test and the other options are parsed as
// for a user. run_files below skips that step and hands the test files over directly.
TestRun run_tool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_simulator(arguments, out, err);
    return TestRun{status, out.str(), err.str()};
}

// The watcher is borrowed: it must live until the call returns, and a test reads its records
// afterwards. Without one the run goes unobserved.
TestRun run_files(const std::vector<std::string>& files, RunWatcher* watcher = nullptr) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_firmware_tests(files, "", watcher, out, err);
    return TestRun{status, out.str(), err.str()};
}

// Binary mode keeps line ends as they are, which the exact comparisons need. A file that cannot be
// opened gives an empty string and no error, so callers have to notice that themselves.
std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(FirmwareTests, EveryStatementPasses) {
    const std::string statements = fixtures + "statements.t48";
    const TestRun run = run_tool({"--test", statements, fixtures + "host.t48", fixtures + "board.t48"});
    EXPECT_EQ(run.status, test_status::passed) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // 15 tests and the summary make 16 lines. ASSERT ends the test on another count, because the
    // checks below index up to all[15].
    ASSERT_EQ(all.size(), 16U) << run.out;
    EXPECT_EQ(all[0], "ok set and expect the registers and flags");
    EXPECT_EQ(all[9], "ok a data byte comes back complemented");
    // The last line before the summary belongs to board.t48, the last file given, so the results
    // follow the order of the arguments.
    EXPECT_EQ(all[14], "ok the inline statement adds a drive at cycle 50");
    EXPECT_EQ(all[15], "15 passed, 0 failed");
    // The loop leaves out the summary, the last line. rfind with position 0 can match only at the
    // start of the line, so it tests for the prefix "ok ".
    for (size_t i = 0; i + 1 < all.size(); ++i) EXPECT_EQ(all[i].rfind("ok ", 0), 0U) << all[i];
}

TEST(FirmwareTests, EachFailureNamesItsLineAndBothValues) {
    const std::string file = fixtures + "failures.t48";
    const std::string host = fixtures + "host_failures.t48";
    const TestRun run = run_files({file, host});
    // Unmet expectations, cycle limits that run out and values that do not fit all count as failed
    // tests; none of them makes the status fileError.
    EXPECT_EQ(run.status, test_status::failed);
    // A failure ends its own test and not the file: "ok passes" stands between failures, and the
    // second file still runs. 16 failures of the first file and 3 of the second give the 19 of the
    // summary.
    EXPECT_EQ(run.out,
              file + ":5: a value: expected a == 0x05, got 0x00\n" +
              file + ":10: a mask: expected psw & 0x07 != 0x00, got 0x00\n" +
              file + ":15: a range: expected ram[0x20..0x21] == 0x12,0x35, got 0x12,0x34\n" +
              file + ":20: cycles: expected cycles <= 3, got 4\n" +
              file + ":25: stack: expected stack < 3, got 3\n" +
              file + ":29: a flag: expected c == 1, got 0\n" +
              file + ":33: the program counter: expected pc == 0x010, got 0x000\n" +
              file + ":37: a call that does not return: call spin: no return within 50 cycles (pc 0x027)\n" +
              file + ":41: a run that does not get there: run until spin: not reached within 30 cycles (pc 0x019)\n" +
              file + ":45: an unknown opcode: unknown opcode 0x06 at 0x037\n" +
              file + ":49: a value too wide: set c: 2 does not fit\n" +
              file + ":53: past the chip's RAM: ram[0x40]: past the 64 bytes of the chip's RAM\n" +
              file + ":57: a range and too few values: expected ram[0x20..0x22]: 3 cells, 2 values given\n" +
              "ok passes\n" +
              file + ":65: a range that runs backwards: ram[0x22..0x20]: the range runs backwards\n" +
              file + ":69: a set with too few values: set ram[0x20..0x22]: 3 cells, 2 values\n" +
              file + ":73: a drive level too wide: drive p1: a port's level 256 is out of range (at most 255)\n" +
              host + ":5: no byte comes: host read data: no byte from the chip within 10 cycles\n" +
              host + ":11: the wrong byte: expected host read data == 0x55, got 0xAA\n" +
              host + ":15: a byte too wide for the host: host write: 256 does not fit in a byte\n" +
              "1 passed, 19 failed\n");
}

TEST(FirmwareTests, JunitReportHasASuiteAFailureAndAnError) {
    const fs::path dir = fs::temp_directory_path() / "tolva-firmware-junit";
    fs::create_directories(dir);
    const std::string report = (dir / "report.xml").string();
    const std::string host = fixtures + "host_failures.t48";
    // This file is never created, so it is the one that cannot be read.
    const std::string missing = (dir / "missing.t48").string();
    const TestRun run = run_tool({"--test", "--junit=" + report, host, missing});
    // The run has three failed tests as well as an unreadable file, and the file error decides the
    // status.
    EXPECT_EQ(run.status, test_status::fileError);
    // The unreadable file gets a suite with a single test case named after itself, holding an
    // error and not a failure. That is why the totals say 4 tests: 3 failures and 1 error.
    EXPECT_EQ(read_file(report),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites tests=\"4\" failures=\"3\" errors=\"1\">\n"
              "  <testsuite name=\"" + host + "\" tests=\"3\" failures=\"3\" errors=\"0\">\n"
              "    <testcase classname=\"" + host + "\" name=\"no byte comes\">\n"
              "      <failure message=\"" + host +
              ":5: no byte comes: host read data: no byte from the chip within 10 cycles\"/>\n"
              "    </testcase>\n"
              "    <testcase classname=\"" + host + "\" name=\"the wrong byte\">\n"
              "      <failure message=\"" + host +
              ":11: the wrong byte: expected host read data == 0x55, got 0xAA\"/>\n"
              "    </testcase>\n"
              "    <testcase classname=\"" + host + "\" name=\"a byte too wide for the host\">\n"
              "      <failure message=\"" + host +
              ":15: a byte too wide for the host: host write: 256 does not fit in a byte\"/>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"" + missing + "\" tests=\"1\" failures=\"0\" errors=\"1\">\n"
              "    <testcase classname=\"" + missing + "\" name=\"" + missing + "\">\n"
              "      <error message=\"tolva-sim: cannot read " + missing + "\"/>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
    fs::remove_all(dir);
}

// A test file of its own for each error: the message names its line; the status is 2.
TEST(FirmwareTests, ErrorsOfATestFileNameTheirLine) {
    const std::string program = "program " + fixtures + "routines.a48\n";
    // The message names the line at fault, except that a missing 'end' is reported where its test
    // begins: the first case has two lines and expects 1. The host statement is refused because
    // routines.a48 is loaded for an 8048, which is no UPI chip.
    const struct {
        std::string text;
        std::string message;  // after FILE:
    } cases[] = {
        {"test \"x\"\n  expect a == 0\n", "1: the test \"x\" has no 'end'"},
        {program + "test \"x\"\n  jump 5\nend\n", "3: no statement of a test begins with 'jump'"},
        {program + "compile all\n", "2: no statement of a test file begins with 'compile'"},
        {program + "test x\nend\n", "2: the test's name in quotes expected, not 'x'"},
        {program + "test \"x\n", "2: a quoted name without its closing quote"},
        {program + "test \"x\"\n  expect r8 == 0\nend\n", "3: no register, flag or memory is named 'r8'"},
        {program + "test \"x\"\n  set cycles = 1\nend\n", "3: 'cycles' cannot be set"},
        {program + "test \"x\"\n  expect a\nend\n", "3: a comparison (== != < <= > >=) expected at the end of the line"},
        {program + "test \"x\"\n  expect a == 1, 2\nend\n", "3: a list of values needs a range ram[A..B]"},
        {program + "test \"x\"\n  expect ram[1..2] < 1, 2\nend\n", "3: a range compares with == or != only"},
        {program + "test \"x\"\n  run 5\nend\n", "3: 'cycles' expected at the end of the line"},
        {program + "test \"x\"\n  call double within 5 turns\nend\n", "3: 'cycles' expected, not 'turns'"},
        {program + "test \"x\"\n  drive p9 = 1\nend\n", "3: 'p9' is no port or pin"},
        {program + "test \"x\"\n  expect a == 1 2\nend\n", "3: unexpected '2'"},
        {program + "test \"x\"\n  call nosuch\nend\n", "3: the program has no symbol named nosuch"},
        {program + "test \"x\"\n  host write data 1\nend\n", "3: the host statements need a UPI chip (8041, 8042, ...)"},
        {program + "\n\nxram 300\n", "4: the size 300 is out of range (at most 256)"},
        {"test \"x\"\nend\n", "1: the file names no program (program FILE)"},
        {program + "program other.a48\n", "2: a second program"},
        {"program " + fixtures + "routines.a48 --cpu=9999\n", "1: no chip is named 9999"},
        {"program image.bin -DX\n", "1: an image takes --cpu= and --symbols= only, not -DX"},
    };
    const fs::path dir = fs::temp_directory_path() / "tolva-firmware-errors";
    fs::create_directories(dir);
    const std::string file = (dir / "error.t48").string();
    for (const auto& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before run_files reads it. Each case overwrites the one before.
        std::ofstream(file, std::ios::binary) << c.text;
        const TestRun run = run_files({file});
        EXPECT_EQ(run.status, test_status::fileError) << c.text;
        EXPECT_EQ(run.err, file + ":" + c.message + "\n") << c.text;
        // A faulty file adds nothing to the count, not even a failed test, so the status and the
        // error text are what tell this run from one without tests.
        EXPECT_EQ(run.out, "0 passed, 0 failed\n") << c.text;
    }
    fs::remove_all(dir);
}

TEST(FirmwareTests, AProgramWithAssemblyErrorsStopsItsFileAndTheOthersRun) {
    const fs::path dir = fs::temp_directory_path() / "tolva-firmware-assembly";
    fs::create_directories(dir);
    std::ofstream(dir / "wrong.a48") << "        mov a,#\n";
    std::ofstream(dir / "wrong.t48") << "# the program does not assemble\nprogram wrong.a48\n";
    const std::string file = (dir / "wrong.t48").string();
    const TestRun run = run_files({file, fixtures + "board.t48"});
    // The tests of the second file pass, but that does not cover up the error of the first.
    EXPECT_EQ(run.status, test_status::fileError);
    // A search and not a comparison, so that other text on the error stream, such as messages
    // about the bad source line, does not matter.
    EXPECT_NE(run.err.find(file + ":2: cannot load the program " + (dir / "wrong.a48").string() + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "ok the board file's drives hold from reset\n"
                       "ok the inline statement adds a drive at cycle 50\n"
                       "2 passed, 0 failed\n");
    fs::remove_all(dir);
}

// An image in place of a source: mov a,#42h, then jmp $ at 002h, as a
// binary and as an Intel-hex record (04 bytes at 0000: their sum 6Fh, checksum 91h).
TEST(FirmwareTests, AnImageIsAProgramToo) {
    const fs::path dir = fs::temp_directory_path() / "tolva-firmware-image";
    fs::create_directories(dir);
    std::ofstream(dir / "tiny.bin", std::ios::binary) << std::string("\x23\x42\x04\x02", 4);
    // The second record marks the end of the file: no data bytes, type 01, and checksum FFh
    // because 01h + FFh gives 100h, zero in the low byte.
    std::ofstream(dir / "tiny.hex") << ":040000002342040291\n:00000001FF\n";
    for (const std::string image : {"tiny.bin", "tiny.hex"}) {
        const std::string file = (dir / "image.t48").string();
        // The mov takes two bytes and two cycles, so address 2 is reached with a at 42h and the
        // cycle count at 2, before the jmp has run. Both forms of the image must give this same
        // result.
        std::ofstream(file) << "program " + image + " --cpu=8049\n"
                               "test \"the image runs\"\n  run until 2 within 10 cycles\n"
                               "  expect a == 0x42\n  expect cycles == 2\nend\n";
        const TestRun run = run_files({file});
        EXPECT_EQ(run.status, test_status::passed) << image << run.err;
        EXPECT_EQ(run.out, "ok the image runs\n1 passed, 0 failed\n") << image;
    }
    fs::remove_all(dir);
}

TEST(FirmwareTests, CommandLineErrorsAreUsageErrors) {
    const std::string file = fixtures + "board.t48";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--test"}, "tolva-sim: --test needs a test file\n"},
        {{"--junit=report.xml", file}, "tolva-sim: --junit needs --test\n"},
        {{"--test", "--trace=-", file}, "tolva-sim: with --test, the test files name the program, its options and the board\n"},
        {{"--test", "--junit=", file}, "tolva-sim: --junit needs a file name\n"},
    };
    for (const auto& c : cases) {
        const TestRun run = run_tool(c.arguments);
        EXPECT_EQ(run.status, test_status::usage) << c.message;
        // Compares the front of the error text, as long as the expected message, so whatever
        // follows it is left open. A shorter error text fails the comparison and does not throw.
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
    }
}

TEST(FirmwareTests, TestFilesMayStandBeforeTheOption) {
    const TestRun run = run_tool({fixtures + "board.t48", fixtures + "host_failures.t48", "--test"});
    EXPECT_EQ(run.status, test_status::failed);
    // The options may follow the files, but the files keep their own order: the results of
    // board.t48 come first.
    EXPECT_EQ(run.out.rfind("ok the board file's drives hold from reset\nok the inline", 0), 0U) << run.out;
    // Two tests of board.t48 pass and three of host_failures.t48 fail. The newline in front keeps
    // a count such as 12 from matching as 2.
    EXPECT_NE(run.out.find("\n2 passed, 3 failed\n"), std::string::npos) << run.out;
}

/// Keeps the address of every instruction it sees, and what it is told of programs and tests.
class RecordingWatcher : public RunWatcher, public sim::StepObserver {
  public:
    void program_loaded(const std::string& testFile, const isa::Chip& chip, const LoadedProgram& program) override {
        // Adds the byte at 01Bh in decimal, so A9h shows up as 169. The size is checked first
        // because a shorter image has no such byte; it is recorded as 0.
        events.push_back("program " + fs::path(testFile).filename().string() + " " + std::string(chip.name) + " " +
                         std::to_string(program.memory.size() > 0x1b ? program.memory[0x1b] : 0));
    }
    sim::StepObserver* observer_for(const std::string& testName) override {
        events.push_back("test " + testName);
        // The watcher observes the instructions itself, so a single object collects both lists,
        // and the addresses of successive tests run on without a mark between them.
        return this;
    }
    void test_finished(const std::string& testName, const sim::Machine& machine) override {
        // The machine is read here, while the test's final state is still in it: a shows what the
        // test's instructions left behind.
        events.push_back("end " + testName + " a=" + std::to_string(machine.registers().a));
    }
    void executed(const sim::Step& step, const sim::Registers&) override { addresses.push_back(step.address); }

    std::vector<std::string> events;
    std::vector<uint16_t> addresses;
};

TEST(FirmwareTests, TheWatcherSeesEveryInstructionOfEveryRun) {
    const fs::path dir = fs::temp_directory_path() / "tolva-firmware-watcher";
    fs::create_directories(dir);
    const std::string file = (dir / "watched.t48").string();
    // double turns the 2 in a into 4. The second test begins from reset again: the jmp and the
    // mov, two cycles each, use up its 4 cycles and leave 12h, or 18, in a.
    std::ofstream(file) << "program " + fixtures + "routines.a48\n"
                           "test \"double\"\n  set a = 2\n  call double\nend\n"
                           "test \"reset\"\n  run 4 cycles\nend\n";
    RecordingWatcher watcher;
    const TestRun run = run_files({file}, &watcher);
    EXPECT_EQ(run.status, test_status::passed) << run.out << run.err;
    // 0x1b is double's mov r1,a: opcode A9h (10101rrr).
    const std::vector<std::string> events = {"program watched.t48 8048 169", "test double", "end double a=4",
                                             "test reset", "end reset a=18"};
    // The program is reported once for the file, while each of its two tests brings a beginning
    // and an end.
    EXPECT_EQ(watcher.events, events);
    // double's three instructions; then from reset the jmp main and mov a,#12h.
    const std::vector<uint16_t> addresses = {0x1b, 0x1c, 0x1d, 0x000, 0x010};
    // The set and call statements of the test file leave no address here: the list holds
    // instructions the chip executed, beginning at double's first one.
    EXPECT_EQ(watcher.addresses, addresses);
    fs::remove_all(dir);
}

// The manual shows whole test files of examples/ in ```t48 blocks: each must
// be one of them as it is, so that make firmware-test runs what the manual shows.
TEST(FirmwareTests, TheManualsTestFilesAreExamples) {
    const std::string manual = read_file(std::string(TOLVA_SOURCE_DIR) + "/docs/manual.md");
    const std::string open = "```t48\n";
    size_t blocks = 0;
    // The search goes on one character past the last opening fence, so each block is found once
    // and the loop ends when find returns npos.
    for (size_t at = manual.find(open); at != std::string::npos; at = manual.find(open, at + 1)) {
        const size_t start = at + open.size();
        // If the closing fence is missing, find returns npos and the length becomes huge; substr
        // then cuts it to the rest of the manual, which matches no example, and the check fails.
        const std::string block = manual.substr(start, manual.find("```\n", start) - start);
        bool found = false;
        for (const auto& entry : fs::directory_iterator(std::string(TOLVA_SOURCE_DIR) + "/examples")) {
            // One equal file is enough, and once it is found the || keeps the remaining files from
            // being read. The comparison is byte for byte, so a changed space in the manual or the
            // example counts as a difference.
            found = found || (entry.path().extension() == ".t48" && read_file(entry.path()) == block);
        }
        EXPECT_TRUE(found) << "the t48 block at offset " << at << " is no example's test file";
        ++blocks;
    }
    // Without this check a manual that has no such blocks, or that could not be read and came back
    // empty, would pass because the loop never ran.
    EXPECT_GE(blocks, 1U);
}

}  // namespace
}  // namespace tolva::firmware_tests
