/*
 * Compares debug output with expected byte strings written by hand, so a change of a single byte
 * in the format shows up. The first tests drive the header, number, symbol and line writers one at
 * a time, and the later ones assemble small programs and check the whole file. Such a file runs in
 * a fixed order: header, processor bytes, file names, symbols, line records, with a zero byte
 * closing each of the three lists. Every test works on MemoryPlatform objects of its own, so no
 * file carries over from one test to another.
 */
#include "output/debug_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "codegen/segments.h"
#include "driver/run.h"
#include "output/debug_file.h"
#include "statement_record.h"
#include "symbols/symbol_table.h"

namespace tolva {
namespace {

using namespace std::string_literals;

/// The header laid out byte by byte, with the size characters and the
/// checksum worked out beforehand for this identification and copyright line.
std::string expected_header(const std::string& sizeCharacters, const std::string& versionText,
                            const std::string& copyright, const std::string& typeWord,
                            const std::string& checksum) {
    return "INFO" + sizeCharacters + "\b\b\b\b\b\b" + "This is a Marlowick source-level debug information file" +
           versionText + "\r\n" + copyright + "\r\n" + "\x1a" + "\0"s + typeWord + checksum;
}

// With the 39-character copyright line: 84 + 39 = 123 bytes, "1" and '0' + 59 = 'k'.
const std::string runHeader =
    expected_header("1k", " [0.60]", "Copyright (c) 2026 The Tolva developers", "\0\x01"s, "\xb2\x8b");

TEST(DebugHeader, LayoutSizeAndChecksum) {
    struct Case {
        std::string copyright;
        unsigned version;
        uint16_t type;
        std::string expected;
    };
    // The version is given in hundredths, so 60 prints as 0.60 and 999 as 9.99. The type word
    // holds the type plus one, high byte first: 0 becomes 00 01 and 2 becomes 00 03.
    const std::vector<Case> cases = {
        // 84 + 4 = 88 bytes: '0' + 1 and '0' + 24.
        {"ACME", 60, 0, expected_header("1H", " [0.60]", "ACME", "\0\x01"s, "\xc8\x4f")},
        {"ACME", 999, 2, expected_header("1H", " [9.99]", "ACME", "\0\x03"s, "\xa8\x5c")},
        {"Copyright (c) 2026 The Tolva developers", 60, 0, runHeader},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        auto stream = open_debug_file(platform, "h.dbg", debugIdentification, c.version, c.type, c.copyright);
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(stream->close());
        EXPECT_EQ(*platform.file("h.dbg"), c.expected) << c.copyright << " " << c.version;
        // This checks the hand-made expectation itself, so a slip in its fixed text is told apart
        // from a fault in the writer.
        EXPECT_EQ(c.expected.size(), 84 + c.copyright.size());
    }
}

// A null stream is the one answer to three different failures: a version one above the accepted
// 999, a name taken by a directory, and a file that opens but refuses the header bytes.
TEST(DebugHeader, RefusedVersionAndFailingFiles) {
    MemoryPlatform platform;
    EXPECT_EQ(open_debug_file(platform, "v.dbg", debugIdentification, 1000, 0, "ACME"), nullptr);
    EXPECT_FALSE(platform.has_file("v.dbg")) << "a refused version creates no file";
    platform.add_directory("d.dbg");
    EXPECT_EQ(open_debug_file(platform, "d.dbg", debugIdentification, 60, 0, "ACME"), nullptr);
    platform.fail_writes_to("full.dbg");
    EXPECT_EQ(open_debug_file(platform, "full.dbg", debugIdentification, 60, 0, "ACME"), nullptr);
}

TEST(DebugNumbers, BigEndian) {
    MemoryPlatform platform;
    auto stream = platform.create_output("n.dbg", StreamMode::binary);
    put_be16(*stream, 0x1234);
    put_be16(*stream, 0xFF01);
    put_be32(*stream, 0x6901F700);
    // The last byte is zero, so without the "s" suffix the expected string would be one byte
    // short.
    EXPECT_EQ(*platform.file("n.dbg"), "\x12\x34\xff\x01\x69\x01\xf7\x00"s);
}

// A record is the name's length, the name, the flags, then the value in two or four bytes. Bit 7
// of the written flags announces the four-byte form, as in 0x50 becoming 0xD0. Negative values
// always take it: -1 is 0xFFFFFFFF, whose high half is not zero, while 0xFFFF still fits in two
// bytes.
TEST(DebugSymbolRecords, FourBytesWhenTheHighHalfIsNotZero) {
    struct Case {
        const char* name;
        int32_t value;
        uint8_t flags;
        std::string bytes;
    };
    // Some literals are split after the length byte because a hex escape takes in every hex digit
    // that follows: "\x04ffff" would be read as one oversized character.
    const std::vector<Case> cases = {
        {"neg", -1, 0x50, "\x03neg\xd0\xff\xff\xff\xff"s},
        {"ffff", 0xFFFF, 0x05, "\x04" "ffff\x05\xff\xff"s},
        {"big", 65536, 0x12, "\x03" "big\x92\x00\x01\x00\x00"s},
        {"min", -32768, 0x50, "\x03min\xd0\xff\xff\x80\x00"s},
        {"zero", 0, 0x00, "\x04zero\x00\x00\x00"s},
    };
    for (const Case& c : cases) {
        MemoryPlatform fresh;
        auto stream = fresh.create_output("s.dbg", StreamMode::binary);
        Symbol symbol(c.name, SymbolType::constant, c.flags, c.value);
        write_symbol_record(*stream, symbol);
        EXPECT_EQ(*fresh.file("s.dbg"), c.bytes) << c.name;
        EXPECT_EQ(symbol.flags, c.flags) << "the symbol keeps its flags: " << c.name;
    }
}

// The line is 32 bits wide, although a written record has room for 16, so that the cases can pass
// 65536 and 70000.
struct Recorded {
    uint16_t address;
    int16_t file;
    uint32_t line;
};

// A long record is 0x80 plus the file number, then line and address in two bytes each. A short one
// is a line step of 1 to 127 and an address step of up to 255. Bit 7 of the first byte tells them
// apart, which limits file numbers to 127, and a zero first byte ends the list.
TEST(DebugLineRecords, Forms) {
    struct Case {
        const char* what;
        std::vector<Recorded> records;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"nothing recorded", {}, "\0"s},
        {"consecutive code lines", {{0, 0, 1}, {1, 0, 2}, {3, 0, 3}},
         "\x80\x00\x01\x00\x00" "\x01\x01" "\x01\x02" "\x00"s},
        {"20 data bytes, then an instruction", {{0x10, 0, 4}, {0x24, 0, 5}},
         "\x80\x00\x04\x00\x10" "\x01\x14" "\x00"s},
        {"address step 255 is short, 256 long", {{0, 0, 1}, {0xFF, 0, 2}, {0x1FF, 0, 3}},
         "\x80\x00\x01\x00\x00" "\x01\xff" "\x80\x00\x03\x01\xff" "\x00"s},
        {"line step 127 is short, 128 long", {{0, 0, 1}, {1, 0, 128}, {2, 0, 256}},
         "\x80\x00\x01\x00\x00" "\x7f\x01" "\x80\x01\x00\x00\x02" "\x00"s},
        {"another file", {{0, 0, 1}, {2, 1, 2}, {4, 0, 2}},
         "\x80\x00\x01\x00\x00" "\x81\x00\x02\x00\x02" "\x80\x00\x02\x00\x04" "\x00"s},
        {"a lower line at a higher address", {{0, 0, 5}, {2, 0, 4}},
         "\x80\x00\x05\x00\x00" "\x80\x00\x04\x00\x02" "\x00"s},
        {"same file and line left out", {{0, 0, 3}, {1, 0, 3}, {2, 0, 4}},
         "\x80\x00\x03\x00\x00" "\x01\x02" "\x00"s},
        {"the first record of an address stays", {{5, 0, 9}, {5, 1, 2}},
         "\x80\x00\x09\x00\x05" "\x00"s},
        {"made out of order, written by address", {{0x20, 0, 1}, {0x10, 0, 2}},
         "\x80\x00\x02\x00\x10" "\x80\x00\x01\x00\x20" "\x00"s},
        {"no short record across the top of memory", {{0xFF80, 0, 1}, {0xFFF0, 0, 2}},
         "\x80\x00\x01\xff\x80" "\x80\x00\x02\xff\xf0" "\x00"s},
        {"files numbered above 127 get no records", {{0, 127, 1}, {1, 200, 2}, {2, 127, 2}},
         "\xff\x00\x01\x00\x00" "\x01\x02" "\x00"s},
        // 65536 and 70000 would be stored as 0 and 4464, other lines of the file.
        {"lines past 65535 get no records", {{0, 0, 65535}, {1, 0, 65536}, {2, 0, 70000}, {3, 0, 65534}},
         "\x80\xff\xff\x00\x00" "\x80\xff\xfe\x00\x03" "\x00"s},
    };
    for (const Case& c : cases) {
        MemoryPlatform fresh;
        auto stream = fresh.create_output("l.dbg", StreamMode::binary);
        LineRecordTable table;
        for (const Recorded& r : c.records) table.add(LineRecord{r.address, r.file, r.line});
        write_line_records(*stream, table);
        EXPECT_EQ(*fresh.file("l.dbg"), c.bytes) << c.what;
    }
}

// Whole runs with "-g": the debug file beside the object name "nul".

/// Runs prog.a48 with "-g", "-onul" and the options; returns the status.
int run_with_debug(MemoryPlatform& platform, const std::string& source, std::vector<std::string> options = {}) {
    // The run starts within this call, so included files must be added to the platform beforehand.
    platform.add_file("prog.a48", source);
    options.insert(options.end(), {"-g", "-onul", "prog.a48"});
    return tolva::run(options, platform);
}

// Symbols in collation order: letters before '_', so "begin" before "__8048__".
const std::string processorAndName = "\x69\x01\xf7\x00" "\x08prog.a48" "\x00"s;

TEST(DebugFileInARun, HeaderNamesSymbolsAndLines) {
    MemoryPlatform platform;
    ASSERT_EQ(run_with_debug(platform, "begin: nop\n mov a,#1\n\n jmp begin\n"), 0);
    EXPECT_EQ(*platform.file("nul.dbg"),
              runHeader + processorAndName +
                  "\x05" "begin\x05\x00\x00"  // a label on an instruction: code segment, kind 5
                  "\x08__8048__\x50\x00\x01"
                  "\x00"
                  "\x80\x00\x01\x00\x00" "\x01\x01" "\x02\x02"
                  "\x00"s);
}

// The names of the files in the order pass 1 opens them, a file included
// twice named twice; the files of pass 2 are not named again. The line records
// are those of pass 2, whose numbers start again from 0 with the main file.
TEST(DebugFileInARun, FileNamesInOpeningOrderOnce) {
    MemoryPlatform platform;
    // The included file is empty, so it adds its name twice but no line records.
    platform.add_file("part.inc", "");
    ASSERT_EQ(run_with_debug(platform, " include \"part.inc\"\n include \"part.inc\"\n nop\n"), 0);
    EXPECT_EQ(*platform.file("nul.dbg"),
              runHeader + "\x69\x01\xf7\x00" "\x08prog.a48\x08part.inc\x08part.inc" "\x00"
                          "\x08__8048__\x50\x00\x01" "\x00"
                          "\x80\x00\x03\x00\x00" "\x00"s);
}

// Only statements that place bytes in the code segment get line records:
// line 2 at 0x10 (long), then line 11 at 0x50 (short: 9 lines, 0x40 bytes on).
TEST(DebugFileInARun, LineRecordsOnlyForCode) {
    MemoryPlatform platform;
    ASSERT_EQ(run_with_debug(platform,
                             " org 0x10\n nop\n data\n org 0x20\n db 1\n bss\n org 0x30\n ds 1\n code\n"
                             " org 0x50\n nop\n"),
              0);
    EXPECT_EQ(*platform.file("nul.dbg"), runHeader + processorAndName + "\x08__8048__\x50\x00\x01" "\x00"
                                                                        "\x80\x00\x02\x00\x10" "\x09\x40" "\x00"s);
}

TEST(DebugFileInARun, WideValuesSetBitSevenInTheRecordOnly) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", " nop\n");
    // The values sit on either side of the two-byte limit. This helper is used because the symbols
    // are inspected afterwards, and run_with_debug returns only the status.
    const AssemblyResult result = testing::assemble_program(platform, {"-g", "-Dbig=65536", "-Dsmall=65535"});
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_EQ(*platform.file("nul.dbg"),
              runHeader + processorAndName +
                  "\x03" "big\xd0\x00\x01\x00\x00"
                  "\x05small\x50\xff\xff"
                  "\x08__8048__\x50\x00\x01"
                  "\x00"
                  "\x80\x00\x01\x00\x00"
                  "\x00"s);
    const SymbolRecord* big = testing::symbol_of(result, "big");
    ASSERT_NE(big, nullptr);
    // The file holds 0xD0 for this symbol, while the symbol kept in the result still has 0x50.
    EXPECT_EQ(big->attribute, 0x50);
}

TEST(DebugFileInARun, AFailedRunLeavesNoDebugFile) {
    MemoryPlatform platform;
    // With an older file in place, the test shows that a failed run removes it and does not merely
    // skip writing a new one.
    platform.add_file("nul.dbg", "from an earlier run");
    ASSERT_EQ(run_with_debug(platform, " nop\n jmp nowhere\n"), 3);
    EXPECT_FALSE(platform.has_file("nul.dbg")) << "the object name \"nul\" keeps no debug file either";
}

TEST(DebugFileInARun, DebugFileThatCannotBeCreated) {
    MemoryPlatform platform;
    platform.add_directory("nul.dbg");
    EXPECT_EQ(run_with_debug(platform, " nop\n"), 2);
    EXPECT_EQ(platform.standard_output_text(), "Can't create output file nul.dbg.\n");
    EXPECT_FALSE(platform.has_file("prog.lst")) << "the debug file is created before the listing";
}

TEST(DebugFileInARun, WithoutTheOptionNoFile) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", " nop\n");
    // The program is run directly, since run_with_debug would add "-g".
    ASSERT_EQ(tolva::run({"-onul", "prog.a48"}, platform), 0);
    EXPECT_FALSE(platform.has_file("nul.dbg"));
}

}  // namespace
}  // namespace tolva
