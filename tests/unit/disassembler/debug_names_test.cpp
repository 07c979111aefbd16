// Reading back the code labels of a debug file: the bytes of the manual's
// example with a few more symbols, and the file that tolva -g writes, used by
// tolva-dis --symbols.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "images/debug_lines.h"
#include "images/debug_names.h"

namespace tolva {
namespace {

std::string example_file() {
    std::string file = "INFO1k" + std::string(6, '\x08') + "This is a Marlowick source-level debug information file" +
                       " [0.60]\r\nCopyright (c) 2026 The Tolva developers\r\n" + std::string("\x1a\x00\x00\x01\xb2\x8b", 6);
    file += std::string("\x69\x01\xf7\x00", 4);
    file += std::string("\x08prog.a48\x00", 10);
    file += std::string("\x04main\x05\x00\x00", 8);        // a code label at 0
    file += std::string("\x01x\x50\x00\x05", 5);            // a constant
    file += std::string("\x03tab\x11\x00\x20", 7);          // a data label
    file += std::string("\x03" "far\x80\x00\x01\x00\x00", 9);  // a value past 16 bits
    file += std::string("\x04loop\x05\x01\x23", 8);         // a code label at 0123h
    file += std::string("\x04" "also\x05\x00\x00", 8);       // a second name of 0
    file += std::string("\x00\x80\x00\x01\x00\x00\x01\x01\x00", 9);
    return file;
}

TEST(DebugNames, KeepsTheFirstCodeLabelOfEachAddress) {
    std::map<uint16_t, std::string> names;
    std::string error;
    ASSERT_TRUE(read_debug_names(example_file(), names, error)) << error;
    const std::map<uint16_t, std::string> expected{{0x0000, "main"}, {0x0123, "loop"}};
    EXPECT_EQ(names, expected);
}

TEST(DebugNames, RefusesOtherFilesAndCutSymbols) {
    const std::string file = example_file();
    const size_t symbolsEnd = file.size() - 9;
    for (const std::string& content : {std::string("INF"), std::string("PK\x03\x04 not a debug file"),
                                       file.substr(0, symbolsEnd - 3), file.substr(0, 100)}) {
        std::map<uint16_t, std::string> names;
        std::string error;
        EXPECT_FALSE(read_debug_names(content, names, error)) << content.size();
        EXPECT_FALSE(error.empty());
    }
}

// The example's records: a long one (file 0, line 1, address 0), then a
// short one (1 line and 1 byte further).
TEST(DebugLines, ReadsTheLongAndShortRecords) {
    std::vector<DebugLine> lines;
    std::string error;
    ASSERT_TRUE(read_debug_lines(example_file(), lines, error)) << error;
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].address, 0);
    EXPECT_EQ(lines[0].line, 1U);
    EXPECT_EQ(lines[0].file, "prog.a48");
    EXPECT_EQ(lines[1].address, 1);
    EXPECT_EQ(lines[1].line, 2U);
    EXPECT_EQ(lines[1].file, "prog.a48");
}

TEST(DebugLines, AFileThatStopsAfterItsSymbolsHasNoLines) {
    const std::string file = example_file();
    std::vector<DebugLine> lines;
    std::string error;
    EXPECT_TRUE(read_debug_lines(file.substr(0, file.size() - 8), lines, error)) << error;
    EXPECT_TRUE(lines.empty());
    // Cut inside the long record, and a long record naming file 1 of one.
    std::string otherFile = file;
    otherFile[file.size() - 8] = '\x81';
    for (const std::string& content : {file.substr(0, file.size() - 5), otherFile}) {
        EXPECT_FALSE(read_debug_lines(content, lines, error));
        EXPECT_FALSE(error.empty());
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(DebugNames, TheProgramsNameTheLabelsOfTheDebugFileAndAssembleBack) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tolva-dis-symbols-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(TOLVA_EXAMPLES_DIR) / "blink.a48", dir / "blink.a48");
    const std::string commands = "cd " + dir.string() + " && " TOLVA_BINARY " -q -g -s2 blink.a48 >/dev/null && " +
                                 TOLVA_DIS_BINARY " --symbols=blink.dbg -o again.a48 blink.hex && " TOLVA_BINARY
                                 " -q -s2 again.a48 >/dev/null";
    ASSERT_EQ(std::system(commands.c_str()), 0);
    const std::string source = read_file(dir / "again.a48");
    for (const char* label : {"\nmain:", "\nloop:", "\ndelay:"}) {
        EXPECT_NE(source.find(label), std::string::npos) << label << " in\n" << source;
    }
    EXPECT_EQ(read_file(dir / "again.hex"), read_file(dir / "blink.hex"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tolva
