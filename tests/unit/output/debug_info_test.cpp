#include "output/debug_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "../whitebox_run.h"
#include "codegen/segments.h"
#include "driver/run.h"
#include "input/input_stack.h"
#include "output/debug_file.h"
#include "statement_record.h"

namespace tolva {
namespace {

using testing::MemoryRun;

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
    const std::vector<Case> cases = {
        // 84 + 4 = 88 bytes: '0' + 1 and '0' + 24.
        {"ACME", 60, 0, expected_header("1H", " [0.60]", "ACME", "\0\x01"s, "\xc8\x4f")},
        {"ACME", 999, 2, expected_header("1H", " [9.99]", "ACME", "\0\x03"s, "\xa8\x5c")},
        {"Copyright (c) 2026 The Tolva developers", 60, 0, runHeader},
    };
    for (const Case& c : cases) {
        MemoryRun run;
        auto stream = open_debug_file(run.platform, "h.dbg", debugIdentification, c.version, c.type, c.copyright);
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(stream->close());
        EXPECT_EQ(*run.platform.file("h.dbg"), c.expected) << c.copyright << " " << c.version;
        EXPECT_EQ(c.expected.size(), 84 + c.copyright.size());
    }
}

TEST(DebugHeader, RefusedVersionAndFailingFiles) {
    MemoryRun run;
    EXPECT_EQ(open_debug_file(run.platform, "v.dbg", debugIdentification, 1000, 0, "ACME"), nullptr);
    EXPECT_FALSE(run.platform.has_file("v.dbg")) << "a refused version creates no file";
    run.platform.add_directory("d.dbg");
    EXPECT_EQ(open_debug_file(run.platform, "d.dbg", debugIdentification, 60, 0, "ACME"), nullptr);
    run.platform.fail_writes_to("full.dbg");
    EXPECT_EQ(open_debug_file(run.platform, "full.dbg", debugIdentification, 60, 0, "ACME"), nullptr);
}

/// A context whose debug file "t.dbg" has its header written; `written()` is what follows it.
struct DebugFixture : ::testing::Test {
    MemoryRun run;
    Assembly& as = run.assembly();
    DebugFixture() { EXPECT_TRUE(as.debug.open(run.platform, "t.dbg")); }
    std::string written() const { return run.platform.file("t.dbg")->substr(runHeader.size()); }
};

TEST(DebugNumbers, BigEndian) {
    MemoryRun run;
    auto stream = run.platform.create_output("n.dbg", StreamMode::binary);
    put_be16(*stream, 0x1234);
    put_be16(*stream, 0xFF01);
    put_be32(*stream, 0x6901F700);
    EXPECT_EQ(*run.platform.file("n.dbg"), "\x12\x34\xff\x01\x69\x01\xf7\x00"s);
}

TEST(DebugSymbolRecords, FourBytesWhenTheHighHalfIsNotZero) {
    struct Case {
        const char* name;
        int32_t value;
        uint8_t flags;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"neg", -1, 0x50, "\x03neg\xd0\xff\xff\xff\xff"s},
        {"ffff", 0xFFFF, 0x05, "\x04" "ffff\x05\xff\xff"s},
        {"big", 65536, 0x12, "\x03" "big\x92\x00\x01\x00\x00"s},
        {"min", -32768, 0x50, "\x03min\xd0\xff\xff\x80\x00"s},
        {"zero", 0, 0x00, "\x04zero\x00\x00\x00"s},
    };
    for (const Case& c : cases) {
        MemoryRun fresh;
        auto stream = fresh.platform.create_output("s.dbg", StreamMode::binary);
        Symbol symbol(c.name, SymbolType::constant, c.flags, c.value);
        write_symbol_record(*stream, symbol);
        EXPECT_EQ(*fresh.platform.file("s.dbg"), c.bytes) << c.name;
        EXPECT_EQ(symbol.flags, c.flags) << "the symbol keeps its flags: " << c.name;
    }
}

TEST_F(DebugFixture, FileNamesInOpeningOrderUntilTheSymbols) {
    run.platform.add_file("main.a48", "");
    run.platform.add_file("part.inc", "");
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    EXPECT_EQ(written(), "") << "no name before the processor code";
    as.debug.write_processor_code(0x6901F700);
    ASSERT_TRUE(open_source_file(as.inputContext, "main.a48"));
    ASSERT_TRUE(open_source_file(as.inputContext, "part.inc"));
    ASSERT_TRUE(open_source_file(as.inputContext, "part.inc"));
    const std::string names = "\x69\x01\xf7\x00" "\x08main.a48\x08part.inc\x08part.inc"s;
    EXPECT_EQ(written(), names);
    as.debug.write_symbols(as.symbols);
    ASSERT_TRUE(open_source_file(as.inputContext, "part.inc"));
    EXPECT_EQ(written(), names + "\0\0"s) << "the files of pass 2 are not named";
}

TEST_F(DebugFixture, LineRecordsOnlyForCodeOfSourceLinesAfterTheSymbols) {
    StatementRecord code;
    code.byteCount = 1;
    code.fromSource = true;
    code.line = 1;
    as.debug.write_processor_code(0);
    ASSERT_EQ(as.debug.statement_assembled(code), ErrorCode::ok);
    as.debug.write_symbols(as.symbols);

    struct Case {
        const char* what;
        uint16_t address;
        uint16_t byteCount;
        uint8_t segment;
        bool fromSource;
    };
    const std::vector<Case> ignored = {
        {"no bytes", 0x10, 0, segment::code, true},
        {"data segment", 0x20, 1, segment::data, true},
        {"bss segment", 0x30, 1, segment::bss, true},
        {"no input level", 0x40, 1, segment::code, false},
    };
    for (const Case& c : ignored) {
        StatementRecord record = code;
        record.address = c.address;
        record.byteCount = c.byteCount;
        record.segment = c.segment;
        record.fromSource = c.fromSource;
        record.line = 7;
        ASSERT_EQ(as.debug.statement_assembled(record), ErrorCode::ok) << c.what;
    }
    code.address = 0x50;
    code.line = 2;
    ASSERT_EQ(as.debug.statement_assembled(code), ErrorCode::ok);
    as.debug.write_line_records();
    as.debug.write_line_records();
    EXPECT_EQ(written(), "\0\0\0\0" "\0\0" "\x80\x00\x02\x00\x50" "\0"s)
        << "one record, for the code line of pass 2; the records are written once";
}

struct Recorded {
    uint16_t address;
    int16_t file;
    uint32_t line;
};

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
        MemoryRun fresh;
        auto stream = fresh.platform.create_output("l.dbg", StreamMode::binary);
        LineRecordTable table;
        for (const Recorded& r : c.records) table.add(LineRecord{r.address, r.file, r.line});
        write_line_records(*stream, table);
        EXPECT_EQ(*fresh.platform.file("l.dbg"), c.bytes) << c.what;
    }
}

// Whole runs with "-g": the debug file beside the object name "nul".

/// Runs prog.a48 with "-g", "-onul" and the options; returns the status.
int run_with_debug(MemoryRun& run, const std::string& source, std::vector<std::string> options = {}) {
    run.platform.add_file("prog.a48", source);
    options.insert(options.end(), {"-g", "-onul", "prog.a48"});
    return tolva::run(run.assembly(), options);
}

// Symbols in collation order: letters before '_', so "begin" before "__8048__".
const std::string processorAndName = "\x69\x01\xf7\x00" "\x08prog.a48" "\x00"s;

TEST(DebugFileInARun, HeaderNamesSymbolsAndLines) {
    MemoryRun run;
    ASSERT_EQ(run_with_debug(run, "begin: nop\n mov a,#1\n\n jmp begin\n"), 0);
    EXPECT_EQ(*run.platform.file("nul.dbg"),
              runHeader + processorAndName +
                  "\x05" "begin\x05\x00\x00"  // a label on an instruction: code segment, kind 5
                  "\x08__8048__\x50\x00\x01"
                  "\x00"
                  "\x80\x00\x01\x00\x00" "\x01\x01" "\x02\x02"
                  "\x00"s);
}

TEST(DebugFileInARun, WideValuesSetBitSevenInTheRecordOnly) {
    MemoryRun run;
    ASSERT_EQ(run_with_debug(run, " nop\n", {"-Dbig=65536", "-Dsmall=65535"}), 0);
    EXPECT_EQ(*run.platform.file("nul.dbg"),
              runHeader + processorAndName +
                  "\x03" "big\xd0\x00\x01\x00\x00"
                  "\x05small\x50\xff\xff"
                  "\x08__8048__\x50\x00\x01"
                  "\x00"
                  "\x80\x00\x01\x00\x00"
                  "\x00"s);
    FindResult big = run.assembly().symbols.find_symbol("big");
    ASSERT_EQ(big.outcome, FindOutcome::found);
    EXPECT_EQ(big.node->flags, 0x50);
}

TEST(DebugFileInARun, AFailedRunLeavesNoDebugFile) {
    MemoryRun run;
    run.platform.add_file("nul.dbg", "from an earlier run");
    ASSERT_EQ(run_with_debug(run, " nop\n jmp nowhere\n"), 3);
    EXPECT_FALSE(run.platform.has_file("nul.dbg")) << "the object name \"nul\" keeps no debug file either";
}

TEST(DebugFileInARun, DebugFileThatCannotBeCreated) {
    MemoryRun run;
    run.platform.add_directory("nul.dbg");
    EXPECT_EQ(run_with_debug(run, " nop\n"), 2);
    EXPECT_EQ(run.platform.standard_output_text(), "Can't create output file nul.dbg.\n");
    EXPECT_FALSE(run.platform.has_file("prog.lst")) << "the debug file is created before the listing";
}

TEST(DebugFileInARun, WithoutTheOptionNoFile) {
    MemoryRun run;
    run.platform.add_file("prog.a48", " nop\n");
    ASSERT_EQ(tolva::run(run.assembly(), {"-onul", "prog.a48"}), 0);
    EXPECT_FALSE(run.platform.has_file("nul.dbg"));
}

}  // namespace
}  // namespace tolva
