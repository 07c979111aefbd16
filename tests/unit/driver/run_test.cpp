/*
 * Runs the assembler end to end and checks its exit status, its messages and the files left
 * behind. Most tests fill a fresh MemoryPlatform with sources, old outputs and planned failures,
 * call run once on it and then inspect the same platform. The RealProgram tests start the built
 * binary through the shell in a scratch folder, because devices, links and path spellings belong
 * to the real file system. In these cases status 0 means success, 1 an output name that clashes
 * with another file, 2 a file or stream that cannot be opened, created or written, and 3 an error
 * in pass 1.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

// Expected in front of a message when -q is absent and the run got past opening its files. Tests
// of earlier failures, such as a listing that cannot be created, expect the message alone.
const std::string bannerLine = "Tolva Assembler for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n";

TEST(Run, PassOneErrorEndsTheRunWithTheSummary) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "one\ntwo\nthree\n");
    // "one\ntwo\n" is 8 bytes long, so the failure falls at the start of the third line and the
    // summary must count 2 lines read.
    platform.fail_reads_of("prog.a48", 8);
    EXPECT_EQ(tolva::run({"prog.a48"}, platform), 3);
    EXPECT_EQ(platform.standard_output_text(),
              bannerLine + "Error reading input file prog.a48.\n2 lines read, 1 error in pass 1.\n");
    const std::string* listing = platform.file("prog.lst");
    // ASSERT ends the test here if the listing is missing, because the next check dereferences the
    // pointer.
    ASSERT_NE(listing, nullptr);
    // Pass 2 does not run: no summary of it follows.
    EXPECT_NE(listing->find("Error reading input file prog.a48.\n2 lines read, 1 error in pass 1.\n\f"),
              std::string::npos);
}

// The listing can be opened but not written, so the banner is already out when the error is
// reported. In the next test the listing cannot even be created, and the message stands without a
// banner.
TEST(Run, ListingThatCannotBeWrittenFailsTheRun) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "; nothing\n");
    platform.fail_writes_to("full.lst");
    EXPECT_EQ(tolva::run({"-lfull.lst", "prog.a48"}, platform), 2);
    EXPECT_EQ(platform.standard_output_text(), bannerLine + "Error writing output file full.lst.\n");
}

TEST(Run, ListingThatCannotBeCreated) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "; nothing\n");
    // A directory under the listing's name is what makes creating the file fail.
    platform.add_directory("dir");
    EXPECT_EQ(tolva::run({"-ldir", "prog.a48"}, platform), 2);
    EXPECT_EQ(platform.standard_output_text(), "Can't create output file dir.\n");
}

TEST(Run, SourceThatIsADirectoryIsNotFound) {
    MemoryPlatform platform;
    platform.add_directory("src.a48");
    EXPECT_EQ(tolva::run({"src.a48"}, platform), 2);
    // The message carries the name with .s added, so the directory src.a48 was passed over as a
    // source and not opened.
    EXPECT_EQ(platform.standard_output_text(), "Can't open source file src.a48.s.\n");
}

// Pass 2 counts its own lines: with a limit of two lines both passes read
// the two lines of the source without reaching it.
TEST(Run, PassesResetTheirState) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "; a\n; b\n");
    // If the count of pass 1 carried over, pass 2 would stand at 3 after its first line, beyond
    // the limit of 2, and could not end with status 0.
    EXPECT_EQ(tolva::run({"-v", "-g", "--max-lines=2", "prog.a48"}, platform), 0);
    EXPECT_NE(platform.standard_output_text().find("2 lines read, no errors in pass 1.\nPass 2.\nNo errors in pass 2.\n"),
              std::string::npos)
        << platform.standard_output_text();
    const std::string* debug = platform.file("prog.dbg");
    ASSERT_NE(debug, nullptr);
    // The processor family follows the 123 bytes of the header.
    EXPECT_EQ(debug->substr(123, 4), std::string("\x69\x01\xf7\x00", 4));
}

// The cases with status 1 are refused at the start, so even the old prog.bin and prog.dbg stay.
// Those with status 3 get as far as pass 1 and lose their own object and debug file, while the
// source, the included file and the listing stay. With -onul the debug file is called nul.dbg, so
// that one goes and prog.bin, which is no output of that run, is kept. inc.a48 survives although
// -o names it, because the source includes it.
TEST(Run, AFailedRunRemovesItsObjectAndDebugFilesOnly) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> kept;
        std::vector<std::string> removed;
    };
    // "bad" is undefined: pass 1 fails. Every file named below exists before the run.
    const std::vector<Case> cases = {
        {"the derived names", {"-g", "prog.a48"}, 3, {"prog.a48", "inc.a48", "prog.lst"}, {"prog.bin", "prog.dbg"}},
        {"an object named like the source", {"-g", "-oprog.a48", "prog.a48"}, 1, {"prog.a48", "prog.bin", "prog.dbg"}, {}},
        {"an object named like an included file", {"-oinc.a48", "prog.a48"}, 3, {"inc.a48", "prog.bin"}, {}},
        {"an object named like the listing", {"-oprog.lst", "prog.a48"}, 1, {"prog.lst"}, {}},
        {"-onul keeps no debug file", {"-g", "-onul", "prog.a48"}, 3, {"prog.bin"}, {"nul.dbg"}},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        // Each output name holds old contents beforehand, so a name that is gone afterwards was
        // removed by the run and not merely never created.
        for (const char* name : {"prog.bin", "prog.dbg", "nul.dbg", "prog.lst"}) platform.add_file(name, "old");
        platform.add_file("prog.a48", "        include \"inc.a48\"\n        jmp     bad\n");
        platform.add_file("inc.a48", "        nop\n");
        EXPECT_EQ(tolva::run(c.arguments, platform), c.status) << c.what;
        for (const std::string& name : c.kept) EXPECT_TRUE(platform.has_file(name)) << c.what << ": " << name;
        for (const std::string& name : c.removed) EXPECT_FALSE(platform.has_file(name)) << c.what << ": " << name;
    }
}

// These clashes can be seen from the command line, before the source is read, and give status 1.
// An include that names an output comes to light in pass 1 and gives status 3, as a later test
// shows.
TEST(Run, AnOutputThatIsAnotherFileOfTheRunIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // The dependency file goes through a temporary file named by adding .tmp. In the last case
    // --deps=p therefore also takes the name p.tmp, and an object file of that name clashes with
    // it although no option repeats the other's name.
    const std::vector<Case> cases = {
        {{"-op.a48"}, "Object file p.a48 is also the source file p.a48.\n"},
        {{"-lp.a48"}, "Listing file p.a48 is also the source file p.a48.\n"},
        {{"--deps=p.a48"}, "Dependency file p.a48 is also the source file p.a48.\n"},
        {{"-olink.bin"}, "Object file link.bin is also the source file p.a48.\n"},
        {{"-lp.bin"}, "Object file p.bin is also the listing file p.bin.\n"},
        {{"--deps=p.bin"}, "Dependency file p.bin is also the object file p.bin.\n"},
        {{"-op.lst"}, "Object file p.lst is also the listing file p.lst.\n"},
        {{"-op.dbg", "-g"}, "Object file p.dbg is also the debug file p.dbg.\n"},
        {{"-g", "--deps=p.dbg"}, "Dependency file p.dbg is also the debug file p.dbg.\n"},
        {{"-op.tmp", "--deps=p"}, "Temporary dependency file p.tmp is also the object file p.tmp.\n"},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        platform.add_file("p.a48", "        nop\n");
        // link.bin is a second name of the source, so comparing the spelling of the names would
        // not find the clash of the -olink.bin case.
        platform.add_link("link.bin", "p.a48");
        std::vector<std::string> arguments = c.options;
        arguments.push_back("p.a48");
        EXPECT_EQ(tolva::run(arguments, platform), 1) << c.message;
        // The whole output is compared: the refusal comes without a banner and without a summary.
        EXPECT_EQ(platform.standard_output_text(), c.message);
        // Status and message alone would not show whether the source had been opened for writing
        // and emptied before the refusal.
        EXPECT_EQ(*platform.file("p.a48"), "        nop\n");
        // p is the dependency file of the last case and p.tmp both its object and its temporary
        // file; the other names are those derived from p.a48.
        for (const char* name : {"p.bin", "p.lst", "p.dbg", "p", "p.tmp"}) {
            EXPECT_FALSE(platform.has_file(name)) << c.message << name;
        }
    }
}

TEST(Run, NoObjectAndTheListingOnStandardOutputClashWithNothing) {
    // Each list gives the object and the listing the same word, nul or -, and still must not be
    // refused with status 1 as two equal file names are. The lists are copied into the loop
    // variable because the source name is appended to each.
    for (std::vector<std::string> arguments : {std::vector<std::string>{"-onul", "-lnul", "-g"},
                                               std::vector<std::string>{"-l-", "-o-", "--deps=-.d"}}) {
        MemoryPlatform platform;
        platform.add_file("p.a48", "        nop\n");
        arguments.push_back("p.a48");
        EXPECT_EQ(tolva::run(arguments, platform), 0) << arguments[0] << " " << arguments[1];
    }
}

TEST(Run, AnIncludeOfAFileTheRunWritesIsAnErrorAtTheInclude) {
    struct Case {
        const char* included;
        std::vector<std::string> options;
        const char* message;
    };
    // The object file's name follows the output format: p.bin by default, p.s19 with -s1 and p.hex
    // with -s2. The include has to be compared with the name really used, not with p.bin.
    const std::vector<Case> cases = {
        {"inc.a48", {"-oinc.a48"}, "Include file inc.a48 is also the object file inc.a48"},
        {"p.bin", {}, "Include file p.bin is also the object file p.bin"},
        {"p.s19", {"-s1"}, "Include file p.s19 is also the object file p.s19"},
        {"p.hex", {"-s2"}, "Include file p.hex is also the object file p.hex"},
        {"p.lst", {}, "Include file p.lst is also the listing file p.lst"},
        {"p.dbg", {"-g"}, "Include file p.dbg is also the debug file p.dbg"},
        {"p.d", {"--deps=p.d"}, "Include file p.d is also the dependency file p.d"},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        const std::string source = std::string("        include \"") + c.included + "\"\n";
        platform.add_file("p.a48", source);
        platform.add_file(c.included, "old\n");
        std::vector<std::string> arguments = c.options;
        // -q keeps the banner out, so the output can be compared as a whole below.
        arguments.insert(arguments.end(), {"-q", "p.a48"});
        EXPECT_EQ(tolva::run(arguments, platform), 3) << c.message;
        // The error shows the source line after its number, then file, line and message. source
        // already ends in a newline, which is why none is added between the two parts.
        EXPECT_EQ(platform.standard_output_text(), "1:" + source + "\"p.a48\",1 : " + c.message +
                                                           ".\n1 lines read, 1 error in pass 1.\n");
        // The listing and the debug file went to temporary files, which are gone.
        EXPECT_EQ(*platform.file(c.included), "old\n") << c.message;
        for (const char* name : {"p.lst.tmp", "p.dbg.tmp", "p.d.tmp"}) EXPECT_FALSE(platform.has_file(name));
    }
}

/// Found by the fuzzer: an include of the debug file that the run itself
/// created is refused, and the failed run still removes the file.
TEST(Run, AnIncludeOfTheNewDebugFileLeavesNoDebugFile) {
    MemoryPlatform platform;
    // p.dbg is not added beforehand, unlike the included files of the test above, so the name can
    // only mean the file this run is making.
    platform.add_file("p.a48", "        include \"p.dbg\"\n");
    EXPECT_EQ(tolva::run({"-q", "-g", "p.a48"}, platform), 3);
    EXPECT_NE(platform.standard_output_text().find("Include file p.dbg is also the debug file p.dbg."),
              std::string::npos);
    EXPECT_FALSE(platform.has_file("p.dbg"));
}

TEST(Run, AListingOrDebugFileReplacesAnOldOneOfItsNameWhenClosed) {
    // Status 0 assembles a nop, status 3 fails on an undefined label. Both runs replace the old
    // listing, but the failed one leaves no debug file, not even the old one.
    for (int status : {0, 3}) {
        MemoryPlatform platform;
        platform.add_file("p.a48", status == 0 ? "        nop\n" : "        jmp     nowhere\n");
        platform.add_file("p.lst", "old listing\n");
        platform.add_file("p.dbg", "old debug file\n");
        EXPECT_EQ(tolva::run({"-q", "-g", "p.a48"}, platform), status);
        const std::string* listing = platform.file("p.lst");
        ASSERT_NE(listing, nullptr);
        // Neither source contains "old", so a match points to text left over from the earlier
        // listing.
        EXPECT_EQ(listing->find("old"), std::string::npos);
        EXPECT_NE(listing->find(status == 0 ? "No errors in pass 2.\n" : "1 error in pass 1.\n"), std::string::npos);
        const std::string* debug = platform.file("p.dbg");
        // INFO is how the new debug file begins; the old text begins differently, so this shows a
        // replacement and not a file left alone.
        if (status == 0) EXPECT_EQ(debug->substr(0, 4), "INFO");
        else EXPECT_EQ(debug, nullptr) << "a failed run leaves no debug file";
        EXPECT_FALSE(platform.has_file("p.lst.tmp"));
        EXPECT_FALSE(platform.has_file("p.dbg.tmp"));
    }
}

TEST(Run, AFailedWriteToStandardOutputFailsTheRun) {
    MemoryPlatform platform;
    platform.add_file("p.a48", "        nop\n");
    platform.fail_standard_output();
    EXPECT_EQ(tolva::run({"-l-", "p.a48"}, platform), 2);
    // Standard output is the stream that fails, so the message has to go to standard error to be
    // seen.
    EXPECT_EQ(platform.standard_error_text(), "Error writing standard output.\n");
    EXPECT_FALSE(platform.has_file("p.bin")) << "a failed run leaves no object file";
}

// The targets stand in the order object, listing, debug file, and the source comes before its
// include. An output that goes to no file drops out: -onul takes away the object and -l- the
// listing. The debug file remains with -onul, as nul.dbg. --deps-target replaces the whole list of
// targets.
TEST(Run, DependencyRuleNamesTheFilesWritten) {
    struct Case {
        std::vector<std::string> options;
        const char* rule;
    };
    const std::vector<Case> cases = {
        {{}, "prog.bin prog.lst: prog.a48 inc.a48\n"},
        {{"-g"}, "prog.bin prog.lst prog.dbg: prog.a48 inc.a48\n"},
        {{"-s2", "-lout.txt"}, "prog.hex out.txt: prog.a48 inc.a48\n"},
        {{"-onul"}, "prog.lst: prog.a48 inc.a48\n"},
        {{"-l-", "-q"}, "prog.bin: prog.a48 inc.a48\n"},
        {{"-onul", "-g"}, "prog.lst nul.dbg: prog.a48 inc.a48\n"},
        // Nothing written but the rule itself: the dependency file stands for the run.
        {{"-onul", "-l-", "-q"}, "prog.d: prog.a48 inc.a48\n"},
        {{"-g", "--deps-target=image"}, "image: prog.a48 inc.a48\n"},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        platform.add_file("prog.a48", "        include \"inc.a48\"\n");
        platform.add_file("inc.a48", "        nop\n");
        std::vector<std::string> arguments = c.options;
        arguments.push_back("--deps=prog.d");
        arguments.push_back("prog.a48");
        EXPECT_EQ(tolva::run(arguments, platform), 0) << c.rule;
        const std::string* rule = platform.file("prog.d");
        ASSERT_NE(rule, nullptr) << c.rule;
        // c.rule ends in a newline, so a blank line follows it. The rule without prerequisites for
        // inc.a48 keeps make from stopping with an error once that file has been deleted or
        // renamed.
        EXPECT_EQ(*rule, std::string(c.rule) + "\ninc.a48:\n");
    }
}

TEST(Run, DependencyFileOnlyAfterASuccessfulRun) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
    };
    // The help ends with status 0 but assembles nothing, so status 0 alone is not enough for a
    // dependency file to appear.
    const std::vector<Case> cases = {
        {"errors in pass 1", {"--deps=prog.d", "bad.a48"}, 3},
        {"a source not found", {"--deps=prog.d", "none.a48"}, 2},
        {"a listing that cannot be written", {"--deps=prog.d", "-lfull.lst", "prog.a48"}, 2},
        {"the help", {"--deps=prog.d", "--help"}, 0},
    };
    for (const Case& c : cases) {
        // Each case runs twice: without an earlier prog.d none may appear, and with one its old
        // text must stay. make would otherwise take a rule from a failed run for a current one.
        for (bool earlierFile : {false, true}) {
            MemoryPlatform platform;
            platform.add_file("prog.a48", "        nop\n");
            platform.add_file("bad.a48", "        jmp     bad\n");
            // Set for each case, but it matters just for the one that names full.lst as its
            // listing.
            platform.fail_writes_to("full.lst");
            if (earlierFile) platform.add_file("prog.d", "old rule\n");
            EXPECT_EQ(tolva::run(c.arguments, platform), c.status) << c.what;
            if (earlierFile) EXPECT_EQ(*platform.file("prog.d"), "old rule\n") << c.what;
            else EXPECT_FALSE(platform.has_file("prog.d")) << c.what;
            EXPECT_FALSE(platform.has_file("prog.d.tmp")) << c.what;
        }
    }
}

TEST(Run, DependencyFileThatCannotBeWrittenFailsTheRun) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "        nop\n");
    // A nop assembles without errors, so the directory in the place of the dependency file is the
    // one cause of failure, and it still costs the run its object and debug file.
    platform.add_directory("deps");
    EXPECT_EQ(tolva::run({"-q", "-g", "--deps=deps", "prog.a48"}, platform), 2);
    EXPECT_EQ(platform.standard_output_text(), "Can't create output file deps.\n");
    EXPECT_FALSE(platform.has_file("prog.bin")) << "a failed run leaves no object file";
    EXPECT_FALSE(platform.has_file("prog.dbg"));
    // The listing outlives a failed run, as it does after errors in pass 1.
    EXPECT_TRUE(platform.has_file("prog.lst"));
}

/// The real program writing its listing to a full device.
TEST(RealProgram, FullDeviceIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::string name = "tolva-full-device-" + std::to_string(getpid());
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prog.a48") << "; nothing\n";
    // Both streams go into out.txt, and -q keeps the banner out, so the text can be compared
    // whole. TOLVA_BINARY is joined to the neighbouring literals at compile time and must be a
    // string literal itself.
    std::string command = "cd " + dir.string() + " && " TOLVA_BINARY " -q -l/dev/full prog.a48 > out.txt 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit status: an exit with 2 comes back as 0x0200
    // on Linux. WEXITSTATUS has a meaning only after WIFEXITED has held.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream output(dir / "out.txt");
    // Without the extra parentheses around the first iterator this line would declare a function
    // named text.
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Error writing output file /dev/full.\n");
    std::filesystem::remove_all(dir);
}

/// The real program given a device for its dependency file writes to it
/// directly: a file renamed onto it would replace the device.
TEST(RealProgram, DependencyFileOnADevice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    const std::string name = "tolva-deps-device-" + std::to_string(getpid());
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prog.a48") << "; nothing\n";
    std::string command = "cd " + dir.string() + " && " TOLVA_BINARY " -q --deps=/dev/full prog.a48 > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(testing::read_file(dir / "out.txt"), "Error writing output file /dev/full.\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // The usual way through a temporary file would have used this name, as p.tmp is made from p.
    EXPECT_FALSE(std::filesystem::exists("/dev/full.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prog.bin"));
    std::filesystem::remove_all(dir);
}

/// Runs the real program in `dir` through the shell; returns the exit status.
int run_in(const std::filesystem::path& dir, const std::string& arguments) {
    // The arguments reach the shell unquoted, so callers can add redirections to them, and
    // relative names in them count from dir.
    std::string command = "cd " + dir.string() + " && " TOLVA_BINARY " " + arguments;
    int status = std::system(command.c_str());
    // -1 stands for a shell that could not be started or was ended by a signal. No exit status, 0
    // to 255, equals it, so a comparison with an expected status fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A new scratch folder named after `purpose` and this process, holding p.a48 with one `nop`.
std::filesystem::path folder_with_one_nop(const std::string& purpose) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tolva-" + purpose + "-" + std::to_string(getpid()));
    // Process ids are used again, so a folder left by an earlier process could still hold outputs
    // that would upset the checks for missing files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "p.a48") << "        nop\n";
    // The caller removes the folder when it is done.
    return dir;
}

/// Other names of the source, which only the real file system knows: a
/// symbolic link, a hard link and another spelling of the path.
TEST(RealProgram, AnOutputThatIsTheSourceUnderAnotherName) {
    namespace fs = std::filesystem;
    const fs::path dir = folder_with_one_nop("other-names");
    // sub has to exist, or the system could not resolve the spelling sub/../p.a48.
    fs::create_directories(dir / "sub");
    // A symbolic link's target counts from the folder of the link, so the bare name is right here;
    // the hard link below needs the full path to its existing file.
    fs::create_symlink("p.a48", dir / "link.bin");
    fs::create_hard_link(dir / "p.a48", dir / "hard.bin");
    struct Case {
        const char* options;
        const char* message;
    };
    // In the last case new.lst does not exist yet, so the two spellings have no file behind them
    // by which they could be found equal: the paths themselves have to be resolved.
    const Case cases[] = {
        {"-olink.bin", "Object file link.bin is also the source file p.a48.\n"},
        {"-ohard.bin", "Object file hard.bin is also the source file p.a48.\n"},
        {"-lsub/../p.a48", "Listing file sub/../p.a48 is also the source file p.a48.\n"},
        {"-l./new.lst -osub/../new.lst", "Object file sub/../new.lst is also the listing file ./new.lst.\n"},
    };
    for (const Case& c : cases) {
        // The shell splits c.options at its spaces, which lets one string carry two options.
        EXPECT_EQ(run_in(dir, std::string(c.options) + " p.a48 > out.txt"), 1) << c.options;
        EXPECT_EQ(testing::read_file(dir / "out.txt"), c.message);
        EXPECT_EQ(testing::read_file(dir / "p.a48"), "        nop\n") << c.options;
        EXPECT_FALSE(fs::exists(dir / "new.lst")) << c.options;
    }
    fs::remove_all(dir);
}

/// Devices are written as often as asked: /dev/null takes every output.
TEST(RealProgram, DevicesClashWithNothing) {
    namespace fs = std::filesystem;
    if (!fs::exists("/dev/null")) GTEST_SKIP() << "/dev/null is not available on this machine";
    const fs::path dir = folder_with_one_nop("devices");
    EXPECT_EQ(run_in(dir, "-q -g -l/dev/null -o/dev/null --deps=/dev/null p.a48 > out.txt"), 0);
    // A successful run prints nothing under -q, so an empty file shows that no clash was reported.
    EXPECT_EQ(testing::read_file(dir / "out.txt"), "");
    fs::remove_all(dir);
}

/// The listing on standard output into a full device is lost: the run says so and fails.
TEST(RealProgram, ListingOnAFullStandardOutput) {
    namespace fs = std::filesystem;
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    const fs::path dir = folder_with_one_nop("full-stdout");
    // Standard output itself goes into the full device here, so the message is collected from
    // standard error.
    EXPECT_EQ(run_in(dir, "-q -l- p.a48 > /dev/full 2> err.txt"), 2);
    EXPECT_EQ(testing::read_file(dir / "err.txt"), "Error writing standard output.\n");
    EXPECT_FALSE(fs::exists(dir / "p.bin")) << "a failed run leaves no object file";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tolva
