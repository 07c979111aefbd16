#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

using testing::MemoryRun;

const std::string bannerLine = "Tolva Assembler for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n";

TEST(Run, PassOneErrorEndsTheRunWithTheSummary) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "one\ntwo\nthree\n");
    run.platform.fail_reads_of("prog.a48", 8);
    EXPECT_EQ(tolva::run(run.assembly(), {"prog.a48"}), 3);
    EXPECT_EQ(run.platform.standard_output_text(),
              bannerLine + "Error reading input file prog.a48.\n2 lines read, 1 error in pass 1.\n");
    const std::string* listing = run.platform.file("prog.lst");
    ASSERT_NE(listing, nullptr);
    EXPECT_NE(listing->find("Error reading input file prog.a48.\n2 lines read, 1 error in pass 1.\n\f"),
              std::string::npos);
    EXPECT_EQ(run.assembly().pass.passIndex, 0) << "pass 2 does not run";
}

TEST(Run, ListingThatCannotBeWrittenFailsTheRun) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "; nothing\n");
    run.platform.fail_writes_to("full.lst");
    EXPECT_EQ(tolva::run(run.assembly(), {"-lfull.lst", "prog.a48"}), 2);
    EXPECT_EQ(run.platform.standard_output_text(), bannerLine + "Error writing output file full.lst.\n");
}

TEST(Run, ListingThatCannotBeCreated) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "; nothing\n");
    run.platform.add_directory("dir");
    EXPECT_EQ(tolva::run(run.assembly(), {"-ldir", "prog.a48"}), 2);
    EXPECT_EQ(run.platform.standard_output_text(), "Can't create output file dir.\n");
}

TEST(Run, SourceThatIsADirectoryIsNotFound) {
    MemoryRun run;
    run.platform.add_directory("src.a48");
    EXPECT_EQ(tolva::run(run.assembly(), {"src.a48"}), 2);
    EXPECT_EQ(run.platform.standard_output_text(), "Can't open source file src.a48.s.\n");
}

TEST(Run, PassesResetTheirState) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "; a\n; b\n");
    EXPECT_EQ(tolva::run(run.assembly(), {"-v", "prog.a48"}), 0);
    const Assembly& as = run.assembly();
    EXPECT_EQ(as.pass.passIndex, 1);
    EXPECT_EQ(as.pass.linesRead, 2) << "pass 2 counts its own lines";
    EXPECT_EQ(as.pass.processorCode, 0x6901F700u);
    EXPECT_TRUE(as.input.empty());
}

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
        MemoryRun run;
        for (const char* name : {"prog.bin", "prog.dbg", "nul.dbg", "prog.lst"}) run.platform.add_file(name, "old");
        run.platform.add_file("prog.a48", "        include \"inc.a48\"\n        jmp     bad\n");
        run.platform.add_file("inc.a48", "        nop\n");
        EXPECT_EQ(tolva::run(run.assembly(), c.arguments), c.status) << c.what;
        for (const std::string& name : c.kept) EXPECT_TRUE(run.platform.has_file(name)) << c.what << ": " << name;
        for (const std::string& name : c.removed) EXPECT_FALSE(run.platform.has_file(name)) << c.what << ": " << name;
    }
}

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
        MemoryRun run;
        run.platform.add_file("prog.a48", "        include \"inc.a48\"\n");
        run.platform.add_file("inc.a48", "        nop\n");
        std::vector<std::string> arguments = c.options;
        arguments.push_back("--deps=prog.d");
        arguments.push_back("prog.a48");
        EXPECT_EQ(tolva::run(run.assembly(), arguments), 0) << c.rule;
        const std::string* rule = run.platform.file("prog.d");
        ASSERT_NE(rule, nullptr) << c.rule;
        EXPECT_EQ(*rule, std::string(c.rule) + "\ninc.a48:\n");
    }
}

TEST(Run, DependencyFileOnlyAfterASuccessfulRun) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
    };
    const std::vector<Case> cases = {
        {"errors in pass 1", {"--deps=prog.d", "bad.a48"}, 3},
        {"a source not found", {"--deps=prog.d", "none.a48"}, 2},
        {"a listing that cannot be written", {"--deps=prog.d", "-lfull.lst", "prog.a48"}, 2},
        {"the help", {"--deps=prog.d", "--help"}, 0},
    };
    for (const Case& c : cases) {
        for (bool earlierFile : {false, true}) {
            MemoryRun run;
            run.platform.add_file("prog.a48", "        nop\n");
            run.platform.add_file("bad.a48", "        jmp     bad\n");
            run.platform.fail_writes_to("full.lst");
            if (earlierFile) run.platform.add_file("prog.d", "old rule\n");
            EXPECT_EQ(tolva::run(run.assembly(), c.arguments), c.status) << c.what;
            if (earlierFile) EXPECT_EQ(*run.platform.file("prog.d"), "old rule\n") << c.what;
            else EXPECT_FALSE(run.platform.has_file("prog.d")) << c.what;
            EXPECT_FALSE(run.platform.has_file("prog.d.tmp")) << c.what;
        }
    }
}

TEST(Run, DependencyFileThatCannotBeWrittenFailsTheRun) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "        nop\n");
    run.platform.add_directory("deps");
    EXPECT_EQ(tolva::run(run.assembly(), {"-q", "-g", "--deps=deps", "prog.a48"}), 2);
    EXPECT_EQ(run.platform.standard_output_text(), "Can't create output file deps.\n");
    EXPECT_FALSE(run.platform.has_file("prog.bin")) << "a failed run leaves no object file";
    EXPECT_FALSE(run.platform.has_file("prog.dbg"));
    EXPECT_TRUE(run.platform.has_file("prog.lst"));
}

/// The real program writing its listing to a full device.
TEST(RealProgram, FullDeviceIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tolva-full-device";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prog.a48") << "; nothing\n";
    std::string command = "cd " + dir.string() + " && " TOLVA_BINARY " -q -l/dev/full prog.a48 > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream output(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Error writing output file /dev/full.\n");
    std::filesystem::remove_all(dir);
}

/// The real program given a device for its dependency file writes to it
/// directly: a file renamed onto it would replace the device.
TEST(RealProgram, DependencyFileOnADevice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available on this machine";
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tolva-deps-device";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prog.a48") << "; nothing\n";
    std::string command = "cd " + dir.string() + " && " TOLVA_BINARY " -q --deps=/dev/full prog.a48 > out.txt 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(testing::read_file(dir / "out.txt"), "Error writing output file /dev/full.\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_FALSE(std::filesystem::exists("/dev/full.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prog.bin"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tolva
