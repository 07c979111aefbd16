#include "listing/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

using testing::MemoryRun;

/// A context whose listing is the file "t.lst", positioned after a page
/// header, so that the reports' own lines are all the file receives.
struct ReportFixture : ::testing::Test {
    MemoryRun run;
    Assembly& as = run.assembly();

    ReportFixture() {
        as.options.sourceName = "main.a48";
        as.listing.writer.open_file(run.platform.create_output("t.lst", StreamMode::text));
        as.listing.lineOnPage = 0;
        as.listing.pageNumber = 1;
    }

    const std::string& listing() const { return *run.platform.file("t.lst"); }
    void define(const char* name, int32_t value, SymbolType type = SymbolType::constant) {
        ASSERT_EQ(as.symbols.define_symbol(name, value, type, 0x50, 0), ErrorCode::ok);
    }
    void use_undefined(const char* name, uint32_t line) { as.symbols.lookup_symbol_value(name, false, line); }
    uint32_t report_undefined() {
        return report_undefined_names(as.symbols, as.diagnostics, as.messages, as.listing, as.options);
    }
};

// "Symbol Table" centred in 79 columns: (79 - 12 - 3) / 2 = 32 dashes on each side.
const std::string symbolTableHead = std::string(32, '-') + " Symbol Table " + std::string(32, '-') +
                                    "\n"
                                    "\n"
                                    "              Symbol   Value        Decimal\n"
                                    "\n";

TEST_F(ReportFixture, SymbolTableShowsEveryValueForm) {
    define("neg", -1);
    define("big", 65536);
    define("ffff", 0xFFFF);
    define("min", -32768);
    define("below", -32769);
    define("var", 5, SymbolType::variable);
    define("a_very_long_symbol_name", 0x1234);
    ASSERT_EQ(as.symbols.define_symbol("mac", 0, SymbolType::macro, 0, 0), ErrorCode::ok);
    list_symbol_table(as.symbols, as.listing, as.options);
    EXPECT_EQ(listing(), symbolTableHead +
                             "a_very_long_symbol_name : $1234           4660\n"
                             "               below : $ffff7fff     -32769\n"
                             "                 big : $00010000      65536\n"
                             "                ffff : $ffff          65535\n"
                             "                 mac : <macro>\n"
                             "                 min : $8000         -32768\n"
                             "                 neg : $ffff             -1\n"
                             "                 var : $0005              5   *\n"
                             "\n7 labels used\n\n");
    EXPECT_EQ(as.listing.lineOnPage, 4 + 8 + 1) << "every written line is counted once";
}

TEST_F(ReportFixture, EmptySymbolTableStillHasItsHeadingAndCount) {
    as.symbols = SymbolTable();
    list_symbol_table(as.symbols, as.listing, as.options);
    EXPECT_EQ(listing(), symbolTableHead + "\n0 labels used\n\n");
}

TEST_F(ReportFixture, WithoutUndefinedNamesNothingIsReported) {
    define("value", 3);
    EXPECT_EQ(report_undefined(), 0u);
    EXPECT_EQ(listing(), "");
    EXPECT_FALSE(as.listing.listingStarted);
}

TEST_F(ReportFixture, UndefinedNamesAreReportedInOrderAndCounted) {
    use_undefined("zeta", 12);
    use_undefined("alpha", 7);
    define("known", 1);
    EXPECT_EQ(report_undefined(), 2u);
    const std::string expected =
        "File main.a48, Line 7 : Undefined label alpha\n"
        "File main.a48, Line 12 : Undefined label zeta\n";
    EXPECT_EQ(run.platform.standard_output_text(), expected);
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(as.listing.lineOnPage, 2);
}

TEST_F(ReportFixture, UndefinedNameGoesOnceToAListingOnStandardOutput) {
    as.listing.writer.open_on_console(as.messages);
    use_undefined("later", 3);
    EXPECT_EQ(report_undefined(), 1u);
    EXPECT_EQ(run.platform.standard_output_text(), "File main.a48, Line 3 : Undefined label later\n");
    EXPECT_EQ(listing(), "");
}

// "Memory Usage Map ('x'=used, '-'=unused)" has 39 characters: 37 / 2 = 18
// dashes before it and 19 after it.
const std::string mapHead =
    std::string(18, '-') + " Memory Usage Map ('x'=used, '-'=unused) " + std::string(19, '-') + "\n\n";
const std::string unusedGroup = "---------------- ";

TEST_F(ReportFixture, MemoryMapShowsOnlyUsedBlocks) {
    as.image.store_byte(0x7FC5, 0);
    list_memory_map(as.image, as.listing, as.options, 65536);
    EXPECT_EQ(listing(), mapHead + "7fc0 : -----x---------- " + unusedGroup + unusedGroup + unusedGroup + "\n\n");
}

TEST_F(ReportFixture, MemoryMapMarksEveryAddressOfABlock) {
    for (uint16_t address = 0x40; address < 0x80; ++address) as.image.store_byte(address, 0);
    as.image.store_byte(0x8F, 0);
    as.image.store_byte(0xBF, 0);
    list_memory_map(as.image, as.listing, as.options, 4096);
    const std::string full = "xxxxxxxxxxxxxxxx ";
    const std::string lastUsed = "---------------x ";
    EXPECT_EQ(listing(), mapHead + "0040 : " + full + full + full + full + "\n" + "0080 : " + lastUsed +
                             unusedGroup + unusedGroup + lastUsed + "\n\n");
    EXPECT_EQ(as.listing.lineOnPage, 5);
}

TEST_F(ReportFixture, MemoryMapStopsAtTheLimit) {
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
        MemoryRun fresh;
        Assembly& a = fresh.assembly();
        a.listing.writer.open_file(fresh.platform.create_output("t.lst", StreamMode::text));
        a.listing.lineOnPage = 0;
        for (uint16_t address : c.used) a.image.store_byte(address, 0);
        list_memory_map(a.image, a.listing, a.options, c.limit);
        EXPECT_EQ(*fresh.platform.file("t.lst"), mapHead + c.lines + "\n") << "limit " << c.limit;
    }
}

// Whole runs: the reports in their place between the passes.

const std::string bannerLine = "Tolva Assembler for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n";

TEST(ReportsInARun, OneUndefinedNameEndsThePassWithOneError) {
    MemoryRun run;
    run.platform.add_file("prog.a48", " nop\n jmp nowhere\n nop\n");
    EXPECT_EQ(tolva::run(run.assembly(), {"-onul", "prog.a48"}), 3);
    EXPECT_EQ(run.platform.standard_output_text(),
              bannerLine + "File prog.a48, Line 2 : Undefined label nowhere\n3 lines read, 1 error in pass 1.\n");
    const std::string& listing = *run.platform.file("prog.lst");
    EXPECT_NE(listing.find("\nFile prog.a48, Line 2 : Undefined label nowhere\n3 lines read, 1 error in pass 1.\n\f"),
              std::string::npos);
    EXPECT_EQ(run.assembly().pass.passIndex, 0) << "pass 2 does not run";
}

TEST(ReportsInARun, UndefinedNameWithTheListingOnStandardOutput) {
    MemoryRun run;
    run.platform.add_file("prog.a48", " jmp nowhere\n");
    EXPECT_EQ(tolva::run(run.assembly(), {"-l-", "-onul", "prog.a48"}), 3);
    const std::string& out = run.platform.standard_output_text();
    const std::string line = "File prog.a48, Line 1 : Undefined label nowhere\n";
    size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "written once";
}

TEST(ReportsInARun, MemoryMapFollowsPassTwo) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "begin: nop\n jmp begin\n");
    EXPECT_EQ(tolva::run(run.assembly(), {"-u", "-onul", "prog.a48"}), 0);
    const std::string& listing = *run.platform.file("prog.lst");
    EXPECT_NE(listing.find(mapHead + "0000 : xxx------------- " + unusedGroup + unusedGroup + unusedGroup +
                           "\n\nNo errors in pass 2.\n"),
              std::string::npos)
        << listing;
}

}  // namespace
}  // namespace tolva
