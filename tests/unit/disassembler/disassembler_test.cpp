// Small images whose source is worked out by hand: the flow through jumps,
// calls and conditional jumps, what stays data, and where names go. Lines
// are compared with their runs of blanks taken as one blank.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "disassembler/disassembler.h"

namespace tolva {
namespace {

// Feeds small hand-made images to disassemble and compares the source it returns with lines worked
// out by hand. Each FlowCase places bytes at addresses, names a chip and entries, and lists lines
// that must occur and texts that must not; one test walks that table. Two further tests compare
// the instruction lines of an image entered at the default entries, and the whole text of the
// example in the manual.
struct Placed {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

struct FlowCase {
    const char* what;
    const char* chip;
    std::vector<uint32_t> entries;
    std::vector<Placed> image;
    // Compared whole, after squeezed has been applied to the source. Their order in the source is
    // not checked.
    std::vector<std::string> lines;      ///< each must be a line of the source
    // Searched as substrings of the raw source, comments included, so a short text such as "mov"
    // also matches inside a longer word.
    std::vector<std::string> absent;     ///< none may occur anywhere in it
    // Maps an address to its name; the default lets most rows leave it out.
    std::map<uint16_t, std::string> debugNames = {};
};

// Drops leading and trailing blanks and shortens each inner run to one, so the expected lines need
// not follow the column layout: "    ret      ; 0000: 83" becomes "ret ; 0000: 83". Tabs are left
// as they are.
std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> source_lines(const std::string& source) {
    std::vector<std::string> lines;
    std::istringstream stream(source);
    for (std::string line; std::getline(stream, line);) lines.push_back(squeezed(line));
    return lines;
}

// Targets depend on where an instruction lies and on what ran before it. In the first case jz
// stands at 00ffh with its operand byte 05h at 0100h, so the target is 0105h and L0005 must not
// occur. In the second, sel mb1 makes the call bytes 14 10 mean 0810h instead of 0010h; on the
// 8042 the same f5 is en flags and the target stays 0010h. Bytes that no path reaches, or that
// form no complete instruction, are expected as db lines.
const std::vector<FlowCase> flowCases = {
    {"a conditional jump at xxffh goes into the next page", "8048", {0},
     {{0x000, {0x04, 0xff}}, {0x0ff, {0xc6, 0x05, 0x00, 0x00, 0x00, 0x00, 0x83}}},
     {"org 0000h", "jmp L00ff ; 0000: 04 ff", "org 00ffh", "L00ff: jz L0105 ; 00ff: c6 05", "nop ; 0101: 00",
      "nop ; 0104: 00", "L0105: ret ; 0105: 83"},
     {"L0005"}},
    {"a call after sel mb1 goes into bank 1", "8048", {0},
     {{0x000, {0xf5, 0x14, 0x10, 0x83}}, {0x810, {0x83}}},
     {"sel mb1 ; 0000: f5", "call L0810 ; 0001: 14 10", "ret ; 0003: 83", "org 0810h", "L0810: ret ; 0810: 83"},
     {"L0010"}},
    {"sel mb0 brings jmp back into bank 0", "8048", {0x800},
     {{0x010, {0x83}}, {0x800, {0xe5, 0x04, 0x10}}},
     {"L0010: ret ; 0010: 83", "sel mb0 ; 0800: e5", "jmp L0010 ; 0801: 04 10"},
     {"L0810"}},
    {"a chip without memory banks: f5 is en flags, and the call stays in bank 0", "8042", {0},
     {{0x000, {0xf5, 0x14, 0x10, 0x83}}},
     {"cpu 8042", "L0010 equ 0010h", "en flags ; 0000: f5", "call L0010 ; 0001: 14 10"},
     {"L0810"}},
    {"what no path reaches is data", "8048", {0},
     {{0x000, {0x04, 0x0a, 0, 0, 0, 0, 0, 0, 0, 0, 0x83}}},
     {"jmp L000a ; 0000: 04 0a", "db 00h,00h,00h,00h,00h,00h,00h,00h ; 0002: 00 00 00 00 00 00 00 00",
      "L000a: ret ; 000a: 83"},
     {"nop"}},
    {"a conditional jump is followed both ways; a byte that is no instruction ends a path", "8048", {0},
     {{0x000, {0xc6, 0x05, 0x83, 0x01, 0x01, 0x83}}},
     {"jz L0005 ; 0000: c6 05", "ret ; 0002: 83", "db 01h,01h ; 0003: 01 01", "L0005: ret ; 0005: 83"},
     {}},
    {"the table after jmpp is data", "8048", {0},
     {{0x000, {0xb3, 0x02, 0x03}}},
     {"jmpp @a ; 0000: b3", "db 02h,03h ; 0001: 02 03"},
     {"outl"}},
    {"a target inside an instruction is an equ", "8048", {0},
     {{0x000, {0x04, 0x02, 0x23, 0x96, 0x04, 0x03}}},
     {"L0003 equ 0003h", "L0002: mov a,#96h ; 0002: 23 96", "jmp L0003 ; 0004: 04 03"},
     {"jnz"}},
    {"an instruction whose second byte lies past the bank's end is data", "8048", {0x7ff},
     {{0x7ff, {0x23, 0x00}}},
     {"org 07ffh", "db 23h,00h ; 07ff: 23 00"},
     {"mov"}},
    {"an instruction whose second byte lies past the image's end is data", "8048", {0},
     {{0x000, {0x23}}},
     {"db 23h ; 0000: 23"},
     {"mov"}},
    {"a jmp past the chip's memory is data", "8041", {0},
     {{0x000, {0xe4, 0xff}}},
     {"cpu 8041", "db 0e4h,0ffh ; 0000: e4 ff"},
     {"jmp", "memsize"}},
    {"an image past the chip's memory sets the full memory", "8041", {0},
     {{0x000, {0x83}}, {0x500, {0x83}}},
     {"memsize 16", "cpu 8041", "ret ; 0000: 83", "org 0500h", "db 83h ; 0500: 83"},
     {}},
    {"the debug file names labels, a long one on a line of its own", "8048", {0},
     {{0x000, {0x14, 0x04, 0x04, 0x06, 0x83, 0x00, 0x83}}},
     {"call finish ; 0000: 14 04", "jmp a_long_name ; 0002: 04 06", "finish: ret ; 0004: 83", "db 00h ; 0005: 00",
      "a_long_name:", "ret ; 0006: 83"},
     {"L0004", "L0006"},
     {{0x004, "finish"}, {0x006, "a_long_name"}}},
    {"a debug name inside an instruction is an equ", "8048", {0},
     {{0x000, {0x23, 0x01, 0x83}}},
     {"inside equ 0001h", "mov a,#01h ; 0000: 23 01"},
     {},
     {{0x001, "inside"}}},
};

TEST(DisassemblerFlow, WritesTheSourceWorkedOutByHand) {
    for (const FlowCase& flowCase : flowCases) {
        // A fresh image for each case, so no bytes carry over from the one before.
        Image image;
        for (const Placed& placed : flowCase.image) {
            for (size_t i = 0; i < placed.bytes.size(); ++i) {
                // Only the placed bytes are put. The gaps between the blocks stay absent, which is
                // why the expected lines hold an org for each later block.
                image.put(placed.address + static_cast<uint32_t>(i), placed.bytes[i]);
            }
        }
        const isa::Chip* chip = isa::find_chip(flowCase.chip);
        // The chip is dereferenced next. A failure here ends the whole table, while the EXPECT
        // checks below let the remaining cases run.
        ASSERT_NE(chip, nullptr) << flowCase.what;
        const std::string source =
            disassemble({image, *chip, flowCase.entries, flowCase.debugNames, "case.bin"});
        const std::vector<std::string> lines = source_lines(source);
        for (const std::string& expected : flowCase.lines) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << flowCase.what << ": no line \"" << expected << "\" in\n" << source;
        }
        for (const std::string& unwanted : flowCase.absent) {
            EXPECT_EQ(source.find(unwanted), std::string::npos) << flowCase.what << ": \"" << unwanted << "\" in\n"
                                                                << source;
        }
    }
}

TEST(DisassemblerFlow, DefaultEntriesAreTheResetAndBothInterrupts) {
    // Putting each byte at image.end appends it, as end is one past the highest address stored.
    // The three paths start at 0, 3 and 7 and stop at once on a ret, so the 01h bytes between them
    // must come out as data.
    Image image;
    // 0: ret, 1-2: data, 3: ret, 4-6: data, 7: ret.
    for (const uint8_t byte : {0x83, 0x01, 0x01, 0x83, 0x01, 0x01, 0x01, 0x83}) image.put(image.end, byte);
    const std::string source = disassemble({image, *isa::find_chip("8048"), defaultEntries, {}, "case.bin"});
    const std::vector<std::string> expected = {
        "cpu 8048", "org 0000h", "ret ; 0000: 83", "db 01h,01h ; 0001: 01 01", "ret ; 0003: 83",
        "db 01h,01h,01h ; 0004: 01 01 01", "ret ; 0007: 83"};
    std::vector<std::string> lines = source_lines(source);
    // Removes the comment lines, leaving the rest to be compared in full and in order. An empty
    // line would stay and fail the comparison, since line[0] then reads the terminating zero.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& line) { return line[0] == ';'; }),
                lines.end());
    EXPECT_EQ(lines, expected) << source;
}

}  // namespace
}  // namespace tolva

namespace tolva {
namespace {

/// The text of the first ```text block after `marker` in the manual.
std::string manual_block_after(const std::string& manual, const std::string& marker) {
    const size_t at = manual.find(marker);
    // A marker that is not in the manual gives an empty text, which the caller's check on records
    // turns into a failure.
    if (at == std::string::npos) return "";
    const size_t start = manual.find("```text\n", at);
    // The opening fence and its newline take 8 characters, so the body starts at start + 8 and the
    // closing fence is looked for from there. The body keeps its last newline.
    const size_t end = manual.find("```\n", start + 8);
    return manual.substr(start + 8, end - start - 8);
}

TEST(DisassemblerManual, TheChaptersExampleIsWhatTheProgramWrites) {
    std::ifstream stream(std::string(TOLVA_CASES_DIR) + "/../../docs/manual.md");
    const std::string manual{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    const std::string records = manual_block_after(manual, "For this image, `ex.hex`:");
    const std::string source = manual_block_after(manual, "`tolva-dis ex.hex` writes:");
    ASSERT_FALSE(records.empty());
    Image image;
    std::string error;
    ASSERT_TRUE(read_image(records, ImageFormat::records, image, error)) << error;
    // Compared character by character, column blanks and comment lines included, so a change in
    // the layout of the output also calls for a change in the manual.
    EXPECT_EQ(disassemble({image, *isa::find_chip("8048"), defaultEntries, {}, "ex.hex"}), source);
}

}  // namespace
}  // namespace tolva
