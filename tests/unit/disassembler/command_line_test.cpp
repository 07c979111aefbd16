// The command line of tolva-dis: the addresses --entry takes and the
// arguments it refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "disassembler/command_line.h"
#include "disassembler/run_disassembler.h"

namespace tolva {
namespace {

// Checks how the text a user types becomes a command, and how a run with that command ends. The
// first three tests need no files: they compare parsed values, defaults and exact messages from
// parse_address and parse_disassembler_command. The last one drives run_disassembler on small
// files in a temporary directory and ties each kind of failure to its exit status and its text on
// the error stream.
TEST(DisassemblerCommandLine, Addresses) {
    const std::vector<std::pair<std::string, std::optional<uint32_t>>> rows = {
        {"31", 31},          {"0x1f", 31},        {"0X1F", 31},          {"1fh", 31},
        {"0ffffh", 0xffff},  {"65535", 0xffff},   {"0x10000", std::nullopt}, {"65536", std::nullopt},
        {"", std::nullopt},  {"0x", std::nullopt}, {"12g", std::nullopt},  {"-1", std::nullopt},
    };
    for (const auto& [text, value] : rows) EXPECT_EQ(parse_address(text), value) << text;
}

TEST(DisassemblerCommandLine, ReadsEveryOption) {
    std::string error;
    const auto command = parse_disassembler_command(
        {"--cpu=8042", "--symbols=prog.dbg", "--entry=0,0x10,20h", "-o", "out.a48", "prog.hex"}, error);
    // The lines below dereference command, so a refusal has to end the test here.
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->cpu, "8042");
    EXPECT_EQ(command->symbolsName, "prog.dbg");
    EXPECT_EQ(command->entries, (std::vector<uint32_t>{0x00, 0x10, 0x20}));
    EXPECT_EQ(command->outputName, "out.a48");
    EXPECT_EQ(command->imageName, "prog.hex");
    // The output name may also be joined to -o. Options left out keep their defaults: chip 8048
    // and the entries 0, 3 and 7.
    const auto defaults = parse_disassembler_command({"-oout.a48", "prog.bin"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->outputName, "out.a48");
    EXPECT_EQ(defaults->cpu, "8048");
    EXPECT_EQ(defaults->entries, (std::vector<uint32_t>{0, 3, 7}));
}

TEST(DisassemblerCommandLine, RefusesWhatItCannotRead) {
    // An empty item in the entry list is refused like a malformed one, and 10000h is 65536, one
    // past the last 16-bit address. An -o as the last argument has no name after it and is
    // reported as an unknown option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
        {{}, "no image named"},
        {{"a.bin", "b.bin"}, "more than one image: b.bin"},
        {{"--entry=0,,3", "a.bin"}, "bad address in --entry=0,,3"},
        {{"--entry=10000h", "a.bin"}, "bad address in --entry=10000h"},
        {{"-x", "a.bin"}, "unknown option -x"},
        {{"a.bin", "-o"}, "unknown option -o"},
    };
    for (const auto& [arguments, message] : rows) {
        std::string error;
        EXPECT_FALSE(parse_disassembler_command(arguments, error)) << message;
        EXPECT_EQ(error, message);
    }
}

TEST(DisassemblerRun, ExitStatusAndMessage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tolva-dis-run-test";
    // Clears what an interrupted earlier run may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string bad = (dir / "bad.hex").string();
    const std::string good = (dir / "good.bin").string();
    std::ofstream(bad) << ":010000008300\n";  // the checksum would be 7c
    std::ofstream(good, std::ios::binary) << '\x83';
    const std::string missing = (dir / "missing.bin").string();
    // Status 1 stands for a bad command, 2 for a file that cannot be read or written, 3 for
    // content that makes no sense. The directory "no" is not created, so opening such.a48 in it
    // fails.
    const std::vector<std::tuple<std::vector<std::string>, int, std::string>> rows = {
        {{"--cpu=8085", good}, 1, "tolva-dis: no chip is named 8085\n"},
        {{missing}, 2, "tolva-dis: cannot read " + missing + "\n"},
        {{bad}, 3, "tolva-dis: " + bad + ": line 1 is no valid record\n"},
        {{"--symbols=" + good, good}, 3, "tolva-dis: " + good + ": no debug-information file\n"},
        {{"-o", (dir / "no" / "such.a48").string(), good}, 2,
         "tolva-dis: cannot write " + (dir / "no" / "such.a48").string() + "\n"},
        {{good}, 0, ""},
    };
    for (const auto& [arguments, status, message] : rows) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_disassembler(arguments, out, err), status) << message;
        EXPECT_EQ(err.str(), message);
        if (status == 0) {
            EXPECT_NE(out.str().find("\n        ret "), std::string::npos) << out.str();
        } else {
            // A failed run must leave the output stream empty.
            EXPECT_EQ(out.str(), "");
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tolva
