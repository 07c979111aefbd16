// Independent checks with tools written by other people: the d48
// disassembler (package d52) reads back every instruction form, of the 8048
// and, in its 8041 mode, of the UPI chips, and
// srec_cat (package srecord) reads the S-record and Intel-hex files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../cases/byte_dump.h"
#include "../test_support.h"
#include "driver/run.h"
#include "statement/mnemonic_table.h"
#include "statement/word_lookup.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;
/// A run of the command line in memory, with what it assembled.
struct ToolRun {
    MemoryPlatform platform;
    AssemblyResult result;

    /// Runs the command line; returns the exit status.
    int run(const std::vector<std::string>& arguments) {
        result = assemble(parse_command_line(arguments, platform), platform);
        return result.exitStatus;
    }
};

const fs::path formsSource = fs::path(TOLVA_CASES_DIR).parent_path() / "external" / "instruction_forms.a48";
/// The encoding fixture of every UPI form, written in the spelling d48 uses.
const fs::path upiFormsSource = fs::path(TOLVA_CASES_DIR) / "encodings" / "upi.a48";
const fs::path cartridgeSource = fs::path(TOLVA_CASES_DIR).parent_path() / "external" / "cartridge.a48";

bool tool_exists(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

fs::path scratch_dir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("tolva-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// Assembles the forms source in memory with the options; returns the named output file.
std::string assemble_forms(ToolRun& run, std::vector<std::string> options, const std::string& output) {
    run.platform.add_file("forms.a48", read_file(formsSource));
    options.push_back("-o" + output);
    options.push_back("forms.a48");
    EXPECT_EQ(run.run(options), 0) << run.platform.standard_output_text();
    const std::string* written = run.platform.file(output);
    return written == nullptr ? std::string() : *written;
}

/// Writes an instruction with its numbers as decimal values: "X07ff", "7ffh" and
/// "2047" all become "2047"; names of the assembled program become their values.
std::string normalize(const std::string& text, const AssemblyResult& assembled) {
    std::string out;
    size_t i = 0;
    auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            ++i;
            continue;
        }
        if (!is_word(c)) {
            if (!out.empty() && out.back() == ' ' && (c == ',' || out.size() > 1)) out.pop_back();
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && is_word(text[end])) ++end;
        std::string word = text.substr(i, end - i);
        i = end;
        if (word.size() == 5 && word[0] == 'X' && word.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
            out += std::to_string(std::stoul(word.substr(1), nullptr, 16));
        } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            bool hex = word.back() == 'h';
            if (word.size() > 2 && word[1] == 'x') out += std::to_string(std::stoul(word.substr(2), nullptr, 16));
            else out += std::to_string(std::stoul(hex ? word.substr(0, word.size() - 1) : word, nullptr, hex ? 16 : 10));
        } else {
            const SymbolRecord* found = testing::symbol_of(assembled, word);
            if (found != nullptr && found->kind == SymbolType::constant && word != "a") {
                out += std::to_string(found->value);
            } else {
                out += word;
            }
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The mnemonic is followed by one space; operands carry none.
    std::string compact;
    size_t space = out.find(' ');
    if (space == std::string::npos) return out;
    compact = out.substr(0, space + 1);
    for (char ch : out.substr(space + 1)) {
        if (ch != ' ') compact += ch;
    }
    return compact;
}

/// The instructions the source expects, in source order.
std::vector<std::string> expected_instructions(const AssemblyResult& assembled) {
    std::vector<std::string> expected;
    std::istringstream source(read_file(formsSource));
    for (std::string line; std::getline(source, line);) {
        size_t marker = line.find(";=");
        if (marker == std::string::npos || line[0] == ';') continue;
        std::string rest = line.substr(marker + 2);
        std::istringstream parts(rest);
        for (std::string part; std::getline(parts, part, '|');) expected.push_back(normalize(part, assembled));
    }
    return expected;
}

/// The instructions of a d48 listing: the lines that carry "; aaaa - bytes".
std::vector<std::string> disassembled_instructions(const std::string& listing, const AssemblyResult& assembled) {
    std::vector<std::string> instructions;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        size_t comment = line.find(';');
        if (comment == std::string::npos || comment == 0 || line.find(" - ", comment) == std::string::npos) continue;
        std::string code = line.substr(0, comment);
        size_t tab = code.find('\t');
        if (tab == std::string::npos) continue;
        instructions.push_back(normalize(code.substr(tab + 1), assembled));
    }
    return instructions;
}

TEST(ExternalTools, D48ReadsBackEveryInstructionForm) {
    if (!tool_exists("d48")) GTEST_SKIP() << "d48 is missing: install the Debian package d52 to run this check";
    ToolRun run;
    std::string binary = assemble_forms(run, {}, "forms.bin");
    ASSERT_FALSE(binary.empty());
    fs::path dir = scratch_dir("d48");
    std::ofstream(dir / "forms.bin", std::ios::binary) << binary;
    std::string command = "cd " + dir.string() + " && d48 -b -d forms.bin >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> got = disassembled_instructions(read_file(dir / "forms.d48"), run.result);
    std::vector<std::string> want = expected_instructions(run.result);
    ASSERT_GT(want.size(), 140u);
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? got[i] : "(nothing)";
        std::string w = i < want.size() ? want[i] : "(nothing)";
        EXPECT_EQ(g, w) << "instruction " << i;
    }
    fs::remove_all(dir);
}

/// The statements of the annotated lines of an encoding fixture, in source
/// order, without their labels.
std::vector<std::string> fixture_statements(const std::string& source, const AssemblyResult& assembled) {
    std::vector<std::string> statements;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        const size_t marker = line.find(";=");
        if (marker == std::string::npos || line[0] == ';') continue;
        std::string statement = line.substr(0, marker);
        if (line[0] != ' ' && line[0] != '\t') statement.erase(0, statement.find(':') + 1);
        statements.push_back(normalize(statement, assembled));
    }
    return statements;
}

TEST(ExternalTools, D48InUpiModeReadsBackEveryUpiForm) {
    if (!tool_exists("d48")) GTEST_SKIP() << "d48 is missing: install the Debian package d52 to run this check";
    ToolRun run;
    const std::string source = read_file(upiFormsSource);
    run.platform.add_file("upi.a48", source);
    ASSERT_EQ(run.run({"--cpu=8042", "-oupi.bin", "upi.a48"}), 0)
        << run.platform.standard_output_text();
    fs::path dir = scratch_dir("d48-upi");
    std::ofstream(dir / "upi.bin", std::ios::binary) << *run.platform.file("upi.bin");
    ASSERT_EQ(std::system(("cd " + dir.string() + " && d48 -1 -b -d upi.bin >/dev/null 2>&1").c_str()), 0);
    const std::string listing = read_file(dir / "upi.d48");
    EXPECT_NE(listing.find("8041 Disassembly"), std::string::npos) << "d48 did not read UPI code";
    std::vector<std::string> got = disassembled_instructions(listing, run.result);
    std::vector<std::string> want = fixture_statements(source, run.result);
    ASSERT_GT(want.size(), 100u);
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? got[i] : "(nothing)";
        std::string w = i < want.size() ? want[i] : "(nothing)";
        EXPECT_EQ(g, w) << "instruction " << i;
    }
    fs::remove_all(dir);
}

TEST(ExternalTools, SrecCatReadsTheRecordFiles) {
    if (!tool_exists("srec_cat")) GTEST_SKIP() << "srec_cat is missing: install the Debian package srecord";
    fs::path dir = scratch_dir("srec");
    ToolRun binaryRun, srecordRun, hexRun;
    std::string binary = assemble_forms(binaryRun, {}, "forms.bin");
    std::ofstream(dir / "forms.s19") << assemble_forms(srecordRun, {"-s"}, "forms.s19");
    std::ofstream(dir / "forms.hex") << assemble_forms(hexRun, {"-s2"}, "forms.hex");
    ASSERT_FALSE(binary.empty());
    std::string commands = "cd " + dir.string() +
                           " && srec_cat forms.s19 -o s19.bin -binary && srec_cat forms.hex -intel -o hex.bin -binary";
    ASSERT_EQ(std::system(commands.c_str()), 0);
    // The program starts at address 0, so the converted images begin where the binary does.
    EXPECT_EQ(read_file(dir / "s19.bin"), binary);
    EXPECT_EQ(read_file(dir / "hex.bin"), binary);
    fs::remove_all(dir);
}

/// The mnemonic of each instruction line of a listing, by address: the lines
/// with a location and bytes whose word is a machine instruction.
std::map<unsigned, std::string> listed_instructions(const std::string& listing) {
    std::map<unsigned, std::string> instructions;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 26 || line[4] != ' ' || line[5] != ':' || line[7] == ' ') continue;
        std::istringstream words(line.substr(24));
        std::string word;
        words >> word;
        if (line[24] != ' ' && line[24] != '\t') words >> word;  // a label comes first
        const MnemonicEntry* row = mnemonic_lookup(word, false, word_table(InstructionSet::mcs48));
        if (row != nullptr && !row->instruction.empty()) instructions[std::stoul(line.substr(0, 4), nullptr, 16)] = word;
    }
    return instructions;
}

/// The mnemonic of each instruction of a d48 listing, by address.
std::map<unsigned, std::string> disassembled_by_address(const std::string& listing) {
    std::map<unsigned, std::string> instructions;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        size_t comment = line.find("; ");
        size_t dash = line.find(" - ", comment == std::string::npos ? 0 : comment);
        if (comment == std::string::npos || dash == std::string::npos) continue;
        size_t tab = line.find('\t');  // after the label, if there is one
        if (tab == std::string::npos || tab > comment) continue;
        std::istringstream words(line.substr(tab + 1, comment - tab - 1));
        std::string mnemonic;
        words >> mnemonic;
        instructions[std::stoul(line.substr(comment + 2, 4), nullptr, 16)] = mnemonic;
    }
    return instructions;
}

TEST(ExternalTools, D48ReadsBackTheExamplePrograms) {
    if (!tool_exists("d48")) GTEST_SKIP() << "d48 is missing: install the Debian package d52 to run this check";
    const fs::path examples = fs::path(TOLVA_CASES_DIR).parent_path().parent_path() / "examples";
    size_t checked = 0;
    for (const char* name : {"blink", "timer", "keypad", "serial", "lights"}) {
        ToolRun run;
        for (const auto& entry : fs::directory_iterator(examples)) {
            run.platform.add_file(entry.path().filename().string(), read_file(entry.path()));
        }
        const std::string source = std::string(name) + ".a48";
        ASSERT_EQ(run.run({"-m", "-lout.lst", "-oout.bin", source}), 0) << name;
        fs::path dir = scratch_dir(std::string("d48-") + name);
        std::ofstream(dir / "out.bin", std::ios::binary) << *run.platform.file("out.bin");
        ASSERT_EQ(std::system(("cd " + dir.string() + " && d48 -b -d out.bin >/dev/null 2>&1").c_str()), 0);
        std::map<unsigned, std::string> decoded = disassembled_by_address(read_file(dir / "out.d48"));
        std::map<unsigned, std::string> listed = listed_instructions(*run.platform.file("out.lst"));
        ASSERT_FALSE(listed.empty()) << name;
        ASSERT_TRUE(run.result.used[0]) << name << ": the binary must start at address 0";
        for (const auto& [address, mnemonic] : listed) {
            auto found = decoded.find(address);
            ASSERT_NE(found, decoded.end()) << name << ": d48 shows no instruction at " << std::hex << address;
            EXPECT_EQ(found->second, mnemonic) << name << " at " << std::hex << address;
            ++checked;
        }
        fs::remove_all(dir);
    }
    EXPECT_GT(checked, 80u);
}

/// The object, zero-filled, of a source assembled in memory with the example files beside it.
std::string zero_filled_object(const fs::path& examples, const std::string& sourceName, const std::string& source) {
    ToolRun run;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.is_regular_file()) run.platform.add_file(entry.path().filename().string(), read_file(entry.path()));
    }
    run.platform.add_file(sourceName, source);
    EXPECT_EQ(run.run({"-q", "-z", "-oout.bin", sourceName}), 0)
        << sourceName << ":\n" << run.platform.standard_output_text();
    const std::string* object = run.platform.file("out.bin");
    return object == nullptr ? std::string() : *object;
}

TEST(ExternalTools, D48OutputOfTheExamplesReassembles) {
    if (!tool_exists("d48")) GTEST_SKIP() << "d48 is missing: install the Debian package d52 to run this check";
    const fs::path examples = fs::path(TOLVA_CASES_DIR).parent_path().parent_path() / "examples";
    // d48 is told where the data of a program lies, as the sources say: timer.a48 has an
    // 8-byte table at 0x300 and the text "hi",0 at 0x380. Unused memory is zero in both
    // objects, since d48 leaves out some runs of zero bytes (the second byte of "nop 2").
    const std::map<std::string, std::string> dataRanges = {{"timer", "b 300-307\nb 380-382\n"}};
    size_t intelNumerals = 0;
    for (const char* name : {"blink", "timer", "keypad", "serial", "lights"}) {
        const std::string original = zero_filled_object(examples, std::string(name) + ".a48",
                                                        read_file(examples / (std::string(name) + ".a48")));
        ASSERT_FALSE(original.empty()) << name;
        fs::path dir = scratch_dir(std::string("d48-again-") + name);
        std::ofstream(dir / "out.bin", std::ios::binary) << original;
        if (auto ranges = dataRanges.find(name); ranges != dataRanges.end()) {
            std::ofstream(dir / "out.ctl") << ranges->second;
        }
        ASSERT_EQ(std::system(("cd " + dir.string() + " && d48 -b -d out.bin >/dev/null 2>&1").c_str()), 0);
        const std::string disassembly = read_file(dir / "out.d48");
        for (size_t at = disassembly.find("h,"); at != std::string::npos; at = disassembly.find("h,", at + 1)) {
            ++intelNumerals;
        }
        for (size_t at = disassembly.find("h\t"); at != std::string::npos; at = disassembly.find("h\t", at + 1)) {
            ++intelNumerals;
        }
        EXPECT_EQ(zero_filled_object(examples, "again.a48", disassembly), original) << name;
        fs::remove_all(dir);
    }
    // The listings are written with numbers such as 0c8h, which the check is about.
    EXPECT_GT(intelNumerals, 10u);
}

TEST(ExternalTools, SrecCatAgreesWithTheProgramCase) {
    if (!tool_exists("srec_cat")) GTEST_SKIP() << "srec_cat is missing: install the Debian package srecord";
    const fs::path cases = TOLVA_CASES_DIR;
    const std::optional<std::string> binary =
        cases::bytes_of_dump(read_file(cases / "program" / "binary" / "out" / "timer.bin.bytes"));
    ASSERT_TRUE(binary.has_value());
    fs::path dir = scratch_dir("program");
    for (const char* input : {"program/srecords/out/timer.s19 ", "program/intel-hex/out/timer.hex -intel "}) {
        std::string command = "cd " + cases.string() + " && srec_cat " + input + "-fill 0xFF 0 0x383 -o " +
                              (dir / "converted.bin").string() + " -binary 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << input;
        EXPECT_EQ(read_file(dir / "converted.bin"), *binary) << input;
    }
    fs::remove_all(dir);
}

/// The cartridge source assembled in memory with the options; the named output file.
std::string assemble_cartridge(std::vector<std::string> options, const std::string& output) {
    ToolRun run;
    run.platform.add_file("cartridge.a48", read_file(cartridgeSource));
    options.push_back("-o" + output);
    options.push_back("cartridge.a48");
    EXPECT_EQ(run.run(options), 0) << run.platform.standard_output_text();
    const std::string* written = run.platform.file(output);
    return written == nullptr ? std::string() : *written;
}

TEST(ExternalTools, SrecCatPlacesTheRangedBinaryWhereTheIntelHexIs) {
    if (!tool_exists("srec_cat")) GTEST_SKIP() << "srec_cat is missing: install the Debian package srecord";
    const std::string rom = assemble_cartridge({"-q", "--binary-range=0x400-0xBFF"}, "cart.bin");
    const std::string hex = assemble_cartridge({"-q", "-s2"}, "cart.hex");
    // The ROM holds the whole range: the entry "jmp 0x410" at its start, the
    // last byte at its end, unused addresses between them as 0xff.
    ASSERT_EQ(rom.size(), 2048u);
    EXPECT_EQ(rom.substr(0, 3), "\x84\x10\xff");
    EXPECT_EQ(rom.substr(0x4f8 - 0x400, 2), "\x01\x03");
    EXPECT_EQ(rom.substr(0x7fe, 2), "\xff\xc3");
    fs::path dir = scratch_dir("cartridge");
    std::ofstream(dir / "cart.bin", std::ios::binary) << rom;
    std::ofstream(dir / "cart.hex") << hex;
    // Both files read into the ROM's addresses, the hex file with its unused
    // addresses filled as the binary file fills them, and written out alike.
    std::string commands = "cd " + dir.string() +
                           " && srec_cat cart.bin -binary -offset 0x400 -o from-bin.hex -intel"
                           " && srec_cat cart.hex -intel -fill 0xFF 0x400 0xC00 -o from-hex.hex -intel";
    ASSERT_EQ(std::system(commands.c_str()), 0);
    const std::string fromBinary = read_file(dir / "from-bin.hex");
    ASSERT_NE(fromBinary.find(":20040000841"), std::string::npos) << "the image starts at 0x400:\n" << fromBinary;
    EXPECT_EQ(fromBinary, read_file(dir / "from-hex.hex"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tolva
