// Independent checks with tools written by other people: the d48
// disassembler (package d52) reads back every instruction form, and
// srec_cat (package srecord) reads the S-record and Intel-hex files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;
using testing::MemoryRun;

const fs::path formsSource = fs::path(TOLVA_CASES_DIR).parent_path() / "external" / "instruction_forms.a48";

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
std::string assemble_forms(MemoryRun& run, std::vector<std::string> options, const std::string& output) {
    run.platform.add_file("forms.a48", read_file(formsSource));
    options.push_back("-o" + output);
    options.push_back("forms.a48");
    EXPECT_EQ(tolva::run(run.assembly(), options), 0) << run.platform.standard_output_text();
    const std::string* written = run.platform.file(output);
    return written == nullptr ? std::string() : *written;
}

/// Writes an instruction with its numbers as decimal values: "X07ff", "7ffh" and
/// "2047" all become "2047"; names of the assembled program become their values.
std::string normalize(const std::string& text, Assembly& as) {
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
            FindResult found = as.symbols.find_symbol(word);
            if (found.outcome == FindOutcome::found && found.node->type == SymbolType::constant && word != "a") {
                out += std::to_string(found.node->value);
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
std::vector<std::string> expected_instructions(Assembly& as) {
    std::vector<std::string> expected;
    std::istringstream source(read_file(formsSource));
    for (std::string line; std::getline(source, line);) {
        size_t marker = line.find(";=");
        if (marker == std::string::npos || line[0] == ';') continue;
        std::string rest = line.substr(marker + 2);
        std::istringstream parts(rest);
        for (std::string part; std::getline(parts, part, '|');) expected.push_back(normalize(part, as));
    }
    return expected;
}

/// The instructions of a d48 listing: the lines that carry "; aaaa - bytes".
std::vector<std::string> disassembled_instructions(const std::string& listing, Assembly& as) {
    std::vector<std::string> instructions;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        size_t comment = line.find(';');
        if (comment == std::string::npos || comment == 0 || line.find(" - ", comment) == std::string::npos) continue;
        std::string code = line.substr(0, comment);
        size_t tab = code.find('\t');
        if (tab == std::string::npos) continue;
        instructions.push_back(normalize(code.substr(tab + 1), as));
    }
    return instructions;
}

TEST(ExternalTools, D48ReadsBackEveryInstructionForm) {
    if (!tool_exists("d48")) GTEST_SKIP() << "d48 is missing: install the Debian package d52 to run this check";
    MemoryRun run;
    std::string binary = assemble_forms(run, {}, "forms.bin");
    ASSERT_FALSE(binary.empty());
    fs::path dir = scratch_dir("d48");
    std::ofstream(dir / "forms.bin", std::ios::binary) << binary;
    std::string command = "cd " + dir.string() + " && d48 -b -d forms.bin >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> got = disassembled_instructions(read_file(dir / "forms.d48"), run.assembly());
    std::vector<std::string> want = expected_instructions(run.assembly());
    ASSERT_GT(want.size(), 140u);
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
    MemoryRun binaryRun, srecordRun, hexRun;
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

TEST(ExternalTools, SrecCatAgreesWithTheProgramCase) {
    if (!tool_exists("srec_cat")) GTEST_SKIP() << "srec_cat is missing: install the Debian package srecord";
    const fs::path cases = TOLVA_CASES_DIR;
    const fs::path binary = cases / "program" / "binary" / "out" / "timer.bin";
    fs::path dir = scratch_dir("program");
    for (const char* input : {"program/srecords/out/timer.s19 ", "program/intel-hex/out/timer.hex -intel "}) {
        std::string command = "cd " + cases.string() + " && srec_cat " + input + "-fill 0xFF 0 0x383 -o " +
                              (dir / "converted.bin").string() + " -binary 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << input;
        EXPECT_EQ(read_file(dir / "converted.bin"), read_file(binary)) << input;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tolva
