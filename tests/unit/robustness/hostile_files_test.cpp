// Hostile inputs through the real program on real files: each run must end
// with a clear message and status, without crashing and without reporting a
// failure as a success.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../test_support.h"

namespace tolva {
namespace {

using testing::slowdown;

namespace fs = std::filesystem;

// What one run left behind: its exit status, its standard output alone, and the wall-clock time
// including the start of the shell.
struct Result {
    int status;
    std::string out;
    double seconds;
};

// Gives each test an empty folder and runs commands inside it. A test calls write() for its input
// files, then tolva() for a plain run or shell() when it needs pipes or several commands; tolva()
// itself goes through shell().
class HostileFiles : public ::testing::Test {
  protected:
    // The process number keeps test programs that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tolva-hostile-" + std::to_string(getpid()));
    void SetUp() override {
        // A run that was killed never reached TearDown, so a folder of the same name may still
        // hold old files.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& name, const std::string& contents) {
        // Lets a name such as sub/one.inc bring its folder into being.
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << contents;
    }

    // The environment text stands before the program as a shell assignment, so it holds for this
    // run alone. Both strings are read by the shell, so the caller must quote spaces, semicolons
    // and backslashes.
    Result tolva(const std::string& arguments, const std::string& environment = "") {
        return shell(environment + " " TOLVA_BINARY " " + arguments);
    }

    /// Runs a shell command line in the folder, with `$TOLVA` the program.
    Result shell(const std::string& commandLine) {
        // The parentheses make the redirections cover the whole command line and not just its last
        // command. Both output files are overwritten by the next run in the same test.
        std::string command = "cd " + dir.string() + " && TOLVA=" TOLVA_BINARY " && (" + commandLine +
                              ") > stdout.txt 2> stderr.txt";
        auto start = std::chrono::steady_clock::now();
        int status = std::system(command.c_str());
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::ifstream stream(dir / "stdout.txt");
        std::ostringstream out;
        out << stream.rdbuf();
        // -1 stands for a shell that did not exit normally; it matches no status a test expects.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.str(), elapsed.count()};
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts occurrences that do not overlap. The part must not be empty, because the search moves on
// by its length.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST_F(HostileFiles, BinaryGarbageAsSource) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string garbage;
    for (int i = 0; i < 65536; ++i) garbage += static_cast<char>(random() & 0xFF);
    write("prog.a48", garbage);
    Result r = tolva("-onul prog.a48");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(contains(r.out, " in pass 1.\n")) << r.out.substr(r.out.size() - 100);
    EXPECT_LT(r.seconds, 1.0 * slowdown);
}

TEST_F(HostileFiles, NulAndEndOfTextBytesInLines) {
    // The zero byte is added as a char, since it would end a literal. The byte 1a must end the
    // source: reading on would raise the line count above 2 and make bogus an error.
    write("prog.a48", std::string(" n") + '\0' + "op\n nop\n" + '\x1a' + " nop\n bogus\n");
    Result r = tolva("-v -onul prog.a48");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "2 lines read, no errors in pass 1.\n")) << r.out;
}

TEST_F(HostileFiles, OneMegabyteLine) {
    // The comment is 1048576 characters, 16 times the limit.
    write("prog.a48", " nop ; " + std::string(1 << 20, 'x') + "\n nop\n");
    Result r = tolva("-onul prog.a48");
    // The line is one error, "Line longer than 65536 characters", and the rest of it is passed over.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(count(r.out, "Line longer than 65536 characters."), 1u) << r.out.substr(0, 300);
    // The passed-over rest must not be counted as further lines.
    EXPECT_TRUE(contains(r.out, "2 lines read, ")) << r.out.substr(r.out.size() - 100);
    EXPECT_LT(r.seconds, 1.0 * slowdown);
}

TEST_F(HostileFiles, DevicesAreRefused) {
    Result source = tolva("-onul /dev/zero");
    EXPECT_EQ(source.status, 2);
    EXPECT_EQ(source.out, "Source file /dev/zero is a character device, not a file.\n");
    // The same device reached through an include is refused too, but with the source position and
    // the pass summary.
    write("prog.a48", " include \"/dev/zero\"\n nop\n");
    Result include = tolva("-q -onul prog.a48");
    EXPECT_EQ(include.status, 2);
    EXPECT_EQ(include.out,
              "1: include \"/dev/zero\"\n\"prog.a48\",1 : Include is a device or socket, not a file.\n"
              "2 lines read, 1 error in pass 1.\n");
    // /dev/zero has no end, so trying to read it through would overrun this limit.
    EXPECT_LT(source.seconds + include.seconds, 1.0 * slowdown);
}

TEST_F(HostileFiles, FifoThatEndsIsReadForEveryPass) {
    // A forward jump is right only when pass 2 reads the text that pass 1 read.
    write("text.src", " jmp later\n nop\nlater: ret\n");
    write("prog.a48", " include \"part.fifo\"\n");
    // The writer runs in the background because opening a FIFO for writing waits for a reader. It
    // sends the text once, so a second pass cannot get it from the FIFO again.
    Result main = shell("mkfifo main.fifo && { cat text.src > main.fifo & } && $TOLVA -q -omain.bin -lmain.lst main.fifo");
    EXPECT_EQ(main.status, 0) << main.out;
    // The jmp is 04 03, the nop 00 and the ret 83, so later is address 3, known only once pass 1
    // has gone past the jump.
    EXPECT_EQ(testing::read_file(dir / "main.bin"), std::string("\x04\x03\x00\x83", 4));
    Result included = shell("mkfifo part.fifo && { cat text.src > part.fifo & } && $TOLVA -q -oprog.bin prog.a48");
    EXPECT_EQ(included.status, 0) << included.out;
    EXPECT_EQ(testing::read_file(dir / "prog.bin"), std::string("\x04\x03\x00\x83", 4));
}

TEST_F(HostileFiles, FifoThatNeverEndsIsBounded) {
    struct Case {
        const char* writer;
        std::string out;
    };
    const Case cases[] = {
        // Endless comment lines, and endless zero bytes: one line that never ends.
        {"yes '; c'", "100001:; c\n\"f.fifo\",100001 : more than 100000 lines: a repetition or macro expansion does not end.\n"
                      "100001 lines read, 1 error in pass 1.\n"},
        {"cat /dev/zero", "1:\n\"f.fifo\",1 : Line longer than 65536 characters.\n"
                          "1:\n\"f.fifo\",1 : more than 100000 lines: a repetition or macro expansion does not end.\n"
                          "1 lines read, 2 errors in pass 1.\n"},
    };
    for (const Case& c : cases) {
        // The cases share one folder, and mkfifo fails if the name exists.
        fs::remove(dir / "f.fifo");
        // Once the program stops reading, the writer fails on the broken pipe; its complaint is
        // discarded.
        Result r = shell("mkfifo f.fifo && { " + std::string(c.writer) +
                         " > f.fifo 2>/dev/null & } && $TOLVA -q -onul -lnul.lst --max-lines=100000 f.fifo");
        EXPECT_EQ(r.status, 3) << c.writer;
        EXPECT_EQ(r.out, c.out) << c.writer;
        EXPECT_LT(r.seconds, 2.0 * slowdown) << c.writer;
    }
}

TEST_F(HostileFiles, TwentyMegabyteSource) {
    // Exactly 40 bytes with the newline, so 20971520 / 40 = 524288 of them fill the 20 megabytes.
    std::string line = "; a comment line of forty bytes or so..\n";
    std::string source;
    source.reserve(20u << 20);
    while (source.size() < (20u << 20)) source += line;
    source += "        nop\n";
    write("prog.a48", source);
    Result r = tolva("-v -onul prog.a48");
    EXPECT_EQ(r.status, 0);
    // The final nop line has 12 bytes, less than one comment line, so the division drops it and
    // the + 1 counts it: 524289 lines.
    EXPECT_TRUE(contains(r.out, std::to_string(source.size() / line.size() + 1) + " lines read, no errors in pass 1.\n"))
        << r.out;
    // Puts the time in the test report, even when it is within the limit.
    RecordProperty("seconds", std::to_string(r.seconds));
    EXPECT_LT(r.seconds, 10.0 * slowdown);
}

TEST_F(HostileFiles, SourceIncludingItselfAndMutualIncludes) {
    write("self.a48", "        include \"self.a48\"\n        nop\n");
    Result self = tolva("-onul self.a48");
    EXPECT_EQ(self.status, 3);
    // One message for the whole chain: the levels that are still open must not repeat it on the
    // way out.
    EXPECT_EQ(count(self.out, "Include file nesting limit reached."), 1u) << self.out;

    write("a.a48", "        include \"b.a48\"\n");
    write("b.a48", "        include \"a.a48\"\n");
    Result mutual = tolva("-onul a.a48");
    EXPECT_EQ(mutual.status, 3);
    EXPECT_EQ(count(mutual.out, "Include file nesting limit reached."), 1u) << mutual.out;
}

TEST_F(HostileFiles, IncludesThatCannotBeRead) {
    fs::create_directories(dir / "folder");
    // Three ways to fail: a folder, a name that does not exist, and a path that treats a file as a
    // folder. All three must be reported, so the first one may not end the run.
    write("prog.a48",
          "        include \"folder\"\n        include \"missing.a48\"\n        include \"prog.a48/inside\"\n");
    Result r = tolva("-onul prog.a48");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(count(r.out, "File not found."), 3u) << r.out;
}

TEST_F(HostileFiles, DeepRecursionIsStoppedByTheNestingLimit) {
    // The recursion would end by itself when depth reaches 0, after 200 further expansions. The
    // nesting limit has to stop it earlier, with the same message as for include files.
    write("prog.a48",
          "depth   set     200\n"
          "rec     macro\n"
          "        if      depth > 0\n"
          "depth   set     depth-1\n"
          "        rec\n"
          "        endif\n"
          "        endm\n"
          "        rec\n");
    Result r = tolva("-onul prog.a48");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(count(r.out, "Include file nesting limit reached."), 1u) << r.out;
}

TEST_F(HostileFiles, TenThousandNestedConditions) {
    std::string source;
    for (int i = 0; i < 10000; ++i) source += "        if      1\n";
    for (int i = 0; i < 10000; ++i) source += "        endif\n";
    write("prog.a48", source);
    Result r = tolva("-onul prog.a48");
    EXPECT_EQ(r.status, 3);
    // Nine levels are accepted; every further if is refused, and so is its endif.
    EXPECT_EQ(count(r.out, "Stack overflow."), 9991u);
    // 10000 - 9 = 9991: nine endifs find an open if, and the others have nothing to close.
    EXPECT_EQ(count(r.out, "Else or endif without if."), 9991u);
    EXPECT_LT(r.seconds, 1.0 * slowdown);
}

TEST_F(HostileFiles, MacroBodyLimit) {
    std::string source = "big     macro\n";
    // The lines are empty, so the limit must be reached by their number and not by the amount of
    // text.
    for (int i = 0; i < 5000; ++i) source += "\n";
    source += "        endm\n";
    write("prog.a48", source);
    Result r = tolva("-onul prog.a48");
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(contains(r.out, "No memory.\n")) << r.out.substr(0, 300);
}

TEST_F(HostileFiles, LongNames) {
    // A label as long as a line can be, and a name that leaves room for one more character on an operand line.
    const std::string dw = "        dw      ";
    const std::string label(251, 'L');
    // dw has 16 characters, so the name has 251 - 16 - 2 = 233. Its operand line is 249 long, and
    // the one with the added x is 250.
    const std::string name(251 - dw.size() - 2, 'n');
    write("prog.a48", label + "\n" + name + " equ 7\n" + dw + name + "\n" + dw + name.substr(1) + "\n" + dw + name +
                          "x\n");
    Result r = tolva("-t -l- -onul prog.a48");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(contains(r.out, label + " : $0000              0\n")) << r.out;
    EXPECT_TRUE(contains(r.out, name + " : $0007              7\n")) << r.out;
    // The name one character shorter and the one a character longer are other names.
    EXPECT_EQ(count(r.out, "Undefined label"), 2u) << r.out;
    EXPECT_TRUE(contains(r.out, "Line 4 : Undefined label " + name.substr(1) + "\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Line 5 : Undefined label " + name + "x\n")) << r.out;
}

TEST_F(HostileFiles, OutputsThatCannotBeWritten) {
    write("prog.a48", "        nop\n");
    Result missingFolder = tolva("-q -onofolder/prog.bin prog.a48");
    EXPECT_EQ(missingFolder.status, 2);
    EXPECT_EQ(missingFolder.out, "Can't create output file nofolder/prog.bin.\n");
    // The skip comes after the missing folder check, which needs no device and so runs everywhere.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    Result object = tolva("-q -o/dev/full prog.a48");
    EXPECT_EQ(object.status, 2);
    EXPECT_EQ(object.out, "Error writing output file /dev/full.\n");
    Result listing = tolva("-q -l/dev/full -onul prog.a48");
    EXPECT_EQ(listing.status, 2);
    EXPECT_EQ(listing.out, "Error writing output file /dev/full.\n");
    // The debug file takes its name from the object file, full.bin giving full.dbg, so the link
    // leads it to the full device. The expected message is the one for a failed creation, unlike
    // for the object and listing above.
    fs::create_symlink("/dev/full", dir / "full.dbg");
    Result debug = tolva("-q -g -ofull.bin prog.a48");
    EXPECT_EQ(debug.status, 2);
    EXPECT_EQ(debug.out, "Can't create output file full.dbg.\n");
}

TEST_F(HostileFiles, LongIncludeVariableAndPathEntries) {
    write("sub/one.inc", "        nop\n");
    write("two/two.inc", "        ret\n");
    write("prog.a48", "        include \"one.inc\"\n        include \"two.inc\"\n");
    // The single quotes keep the shell from taking the backslash as an escape and the semicolon as
    // the end of the command.
    Result r = tolva("-q -Isub/ '-Itwo\\' -onul prog.a48", "INCLUDE='" + std::string(10000, 'd') + ";two'");
    // "two\\" joins as "two\two.inc", which does not exist on this file
    // system; the INCLUDE variable is cut within the path's 255 characters,
    // so its "two" entry is lost too.
    EXPECT_EQ(r.status, 3);
    // one.inc is found through sub/, so the single message belongs to two.inc.
    EXPECT_EQ(count(r.out, "File not found."), 1u) << r.out;
    Result colon = tolva("-q -Isub: -onul prog.a48", "INCLUDE=two");
    EXPECT_EQ(colon.status, 3) << colon.out;
}

}  // namespace
}  // namespace tolva
