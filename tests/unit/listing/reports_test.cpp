/*
 * Checks the text of the symbol table, the memory usage map and the reports of undefined names.
 * The first tests call the list functions directly on a ListingOnFile, whose writer fills an
 * in-memory file, and compare that file's whole text. The later ones assemble small programs with
 * complete runs and look at the console output, the listing and the exit status, to see where a
 * report appears and how often. Both groups share the expected map heading and the group of unused
 * addresses.
 */
#include "listing/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "codegen/memory_image.h"
#include "listing/listing_state.h"
#include "symbols/symbol_table.h"

namespace tolva {
namespace {

/// A listing, the file "t.lst", positioned after a page header, so that the
/// reports' own lines are all the file receives; and what the reports list.
struct ListingOnFile {
    // Declared before listing, so it is destroyed after it: the listing's writer works on a file
    // that this platform created.
    MemoryPlatform platform;
    AssemblerOptions options;
    SymbolTable symbols;
    MemoryImage image;
    ListingState listing;

    ListingOnFile() {
        listing.writer.open_file(platform.create_output("t.lst", StreamMode::text));
        listing.lineOnPage = 0;
        listing.pageNumber = 1;
    }

    // The pointer needs no check, because the constructor has already created the file.
    const std::string& listed() const { return *platform.file("t.lst"); }
    // A failing ASSERT_EQ leaves only this function: the test is marked as failed but goes on
    // without the symbol.
    void define(const char* name, int32_t value, SymbolType type = SymbolType::constant) {
        ASSERT_EQ(symbols.define_symbol(name, value, type, 0x50, 0), ErrorCode::ok);
    }
};

// TEST_F builds a new fixture for each test. ListingOnFile stays a separate struct so that a test
// can also create several of them itself.
struct ReportFixture : ::testing::Test, ListingOnFile {};

// "Symbol Table" centred in 79 columns: (79 - 12 - 3) / 2 = 32 dashes on each side.
const std::string symbolTableHead = std::string(32, '-') + " Symbol Table " + std::string(32, '-') +
                                    "\n"
                                    "\n"
                                    "              Symbol   Value        Decimal\n"
                                    "\n";

// Values from -32768 to 65535 are shown with four hex digits, others with eight: -32768 is $8000
// but -32769 is $ffff7fff. Since -1 and 65535 both give $ffff, only the decimal column tells them
// apart. Names are sorted, right-aligned in 20 columns and not cut when longer, and a variable is
// marked with an asterisk.
TEST_F(ReportFixture, SymbolTableShowsEveryValueForm) {
    define("neg", -1);
    define("big", 65536);
    define("ffff", 0xFFFF);
    define("min", -32768);
    define("below", -32769);
    define("var", 5, SymbolType::variable);
    define("a_very_long_symbol_name", 0x1234);
    // The macro gets a row without a value and is left out of the total: eight rows, but 7 labels.
    ASSERT_EQ(symbols.define_symbol("mac", 0, SymbolType::macro, 0, 0), ErrorCode::ok);
    list_symbol_table(symbols, listing, options);
    EXPECT_EQ(listed(), symbolTableHead +
                             "a_very_long_symbol_name : $1234           4660\n"
                             "               below : $ffff7fff     -32769\n"
                             "                 big : $00010000      65536\n"
                             "                ffff : $ffff          65535\n"
                             "                 mac : <macro>\n"
                             "                 min : $8000         -32768\n"
                             "                 neg : $ffff             -1\n"
                             "                 var : $0005              5   *\n"
                             "\n7 labels used\n\n");
    EXPECT_EQ(listing.lineOnPage, 4 + 8 + 1) << "every written line is counted once";
}

TEST_F(ReportFixture, EmptySymbolTableStillHasItsHeadingAndCount) {
    list_symbol_table(symbols, listing, options);
    EXPECT_EQ(listed(), symbolTableHead + "\n0 labels used\n\n");
}

// "Memory Usage Map ('x'=used, '-'=unused)" has 39 characters: 37 / 2 = 18
// dashes before it and 19 after it.
const std::string mapHead =
    std::string(18, '-') + " Memory Usage Map ('x'=used, '-'=unused) " + std::string(19, '-') + "\n\n";
// One group covers 16 addresses and ends in a space, also at the end of a row; four groups make a
// row of 64 addresses.
const std::string unusedGroup = "---------------- ";

TEST_F(ReportFixture, MemoryMapShowsOnlyUsedBlocks) {
    // 0x7FC5 is offset 5 in the block that starts at 0x7FC0, hence the sixth position. The byte
    // stored is 0, so a mark depends on the store and not on the value.
    image.store_byte(0x7FC5, 0);
    list_memory_map(image, listing, options, 65536);
    EXPECT_EQ(listed(), mapHead + "7fc0 : -----x---------- " + unusedGroup + unusedGroup + unusedGroup + "\n\n");
}

TEST_F(ReportFixture, MemoryMapMarksEveryAddressOfABlock) {
    // This fills the block at 0x0040 completely. 0x8F and 0xBF are the last addresses of the first
    // and fourth groups of the next block, and the empty block at 0 gets no row.
    for (uint16_t address = 0x40; address < 0x80; ++address) image.store_byte(address, 0);
    image.store_byte(0x8F, 0);
    image.store_byte(0xBF, 0);
    list_memory_map(image, listing, options, 4096);
    const std::string full = "xxxxxxxxxxxxxxxx ";
    const std::string lastUsed = "---------------x ";
    EXPECT_EQ(listed(), mapHead + "0040 : " + full + full + full + full + "\n" + "0080 : " + lastUsed +
                             unusedGroup + unusedGroup + lastUsed + "\n\n");
    // Two lines of heading, two rows and the closing blank line.
    EXPECT_EQ(listing.lineOnPage, 5);
}

// The limit selects blocks by their start address and does not cut a row. With 300, the block at
// 256 is still shown up to 319, while 320 starts the next block and is left out even when it is
// the only address used.
TEST(MemoryMap, StopsAtTheLimit) {
    struct Case {
        uint32_t limit;
        std::vector<uint16_t> used;
        std::string lines;
    };
    const std::vector<Case> cases = {
        // 4096: the 64 blocks from 0 to 4032.
        {4096, {4032 + 63, 4096}, "0fc0 : " + unusedGroup + unusedGroup + unusedGroup + "---------------x \n"},
        // 300: the 5 blocks from 0 to 256; the last one shows all 64 positions.
        {300, {0, 319, 320}, "0000 : x--------------- " + unusedGroup + unusedGroup + unusedGroup + "\n" +
                                 "0100 : " + unusedGroup + unusedGroup + unusedGroup + "---------------x \n"},
        {300, {320}, ""},
    };
    for (const Case& c : cases) {
        // Image and file both accumulate, so each case needs its own.
        ListingOnFile fresh;
        for (uint16_t address : c.used) fresh.image.store_byte(address, 0);
        list_memory_map(fresh.image, fresh.listing, fresh.options, c.limit);
        EXPECT_EQ(fresh.listed(), mapHead + c.lines + "\n") << "limit " << c.limit;
    }
}

// Whole runs: the reports in their place between the passes.

const std::string bannerLine = "Tolva Assembler for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n";

TEST(ReportsInARun, OneUndefinedNameEndsThePassWithOneError) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", " nop\n jmp nowhere\n nop\n");
    EXPECT_EQ(tolva::run({"-onul", "prog.a48"}, platform), 3);
    // Pass 2 does not run: no summary of it follows.
    EXPECT_EQ(platform.standard_output_text(),
              bannerLine + "File prog.a48, Line 2 : Undefined label nowhere\n3 lines read, 1 error in pass 1.\n");
    const std::string& listing = *platform.file("prog.lst");
    // The listing repeats the message and the summary, and a form feed follows them directly.
    EXPECT_NE(listing.find("\nFile prog.a48, Line 2 : Undefined label nowhere\n3 lines read, 1 error in pass 1.\n\f"),
              std::string::npos);
}

// In the order of the names, each counted, on the console and in the listing.
TEST(ReportsInARun, UndefinedNamesAreReportedInOrderAndCounted) {
    MemoryPlatform platform;
    std::string source;
    for (int line = 1; line <= 13; ++line) {
        source += line == 7 ? " jmp alpha\n" : line == 12 ? " jmp zeta\n" : line == 13 ? "known equ 1\n" : "; c\n";
    }
    platform.add_file("prog.a48", source);
    EXPECT_EQ(testing::run_on_program(platform, {"-q"}), 3);
    const std::string expected =
        "File prog.a48, Line 7 : Undefined label alpha\n"
        "File prog.a48, Line 12 : Undefined label zeta\n";
    // With -q the banner is missing, so the messages and the summary are the whole console output.
    EXPECT_EQ(platform.standard_output_text(), expected + "13 lines read, 2 errors in pass 1.\n");
    EXPECT_NE(platform.file("prog.lst")->find(expected), std::string::npos) << *platform.file("prog.lst");
}

// The name is used one line before its definition, so it may only be judged undefined once the
// pass has read everything.
TEST(ReportsInARun, WithoutUndefinedNamesNothingIsReported) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", " jmp value\nvalue equ 3\n");
    EXPECT_EQ(testing::run_on_program(platform, {"-q"}), 0);
    EXPECT_EQ(platform.standard_output_text(), "");
    EXPECT_EQ(platform.file("prog.lst")->find("Undefined"), std::string::npos);
}

// Here the console and the listing are the same stream, so a message sent to both would appear
// twice.
TEST(ReportsInARun, UndefinedNameWithTheListingOnStandardOutput) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", " jmp nowhere\n");
    EXPECT_EQ(tolva::run({"-l-", "-onul", "prog.a48"}, platform), 3);
    const std::string& out = platform.standard_output_text();
    const std::string line = "File prog.a48, Line 1 : Undefined label nowhere\n";
    size_t first = out.find(line);
    // Stopping here matters: npos + 1 wraps to 0, and the second search would start from the
    // beginning.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "written once";
    EXPECT_FALSE(platform.has_file("prog.lst")) << "no listing file";
}

TEST(ReportsInARun, MemoryMapFollowsPassTwo) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "begin: nop\n jmp begin\n");
    EXPECT_EQ(tolva::run({"-u", "-onul", "prog.a48"}, platform), 0);
    const std::string& listing = *platform.file("prog.lst");
    // The nop takes one byte and the jmp two, so addresses 0 to 2 are marked. The map stands
    // directly before the summary of pass 2.
    EXPECT_NE(listing.find(mapHead + "0000 : xxx------------- " + unusedGroup + unusedGroup + unusedGroup +
                           "\n\nNo errors in pass 2.\n"),
              std::string::npos)
        << listing;
}

}  // namespace
}  // namespace tolva
