/*
 * Checks how record files are read and how the include statement places their contents, from
 * single text lines up to whole assemblies. The lower tests call the line reader and the record
 * decoder directly. The upper ones put a prog.a48 and its companion files into an in-memory
 * platform, run the assembler on it and look at exit status, errors, memory, labels and console
 * text. Many tests define a label `after` behind the include, so its value tells how far the
 * statement moved the location. Most are tables of cases, and each assembly gets a platform of its
 * own, so nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "../test_support.h"
#include "input/record_reader.h"

namespace tolva {
namespace {

// ---------------------------------------------------------------------------
// Text lines of record files
// ---------------------------------------------------------------------------

std::vector<std::string> text_lines(const std::string& contents) {
    MemoryPlatform platform;
    platform.add_file("f", contents);
    std::unique_ptr<InputFile> file = platform.open_input("f");
    TextLineReader reader(*file);
    // The lines are kept as strings of their own, because the view is set anew by each read and
    // may point into storage the reader reuses. The platform and the file are declared before the
    // reader, so they are destroyed after it.
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next_line(line)) lines.emplace_back(line);
    return lines;
}

TEST(TextLineReader, LinesAndPieces) {
    const std::string a127(127, 'a');
    const std::string b300(300, 'b');
    // A carriage return and line feed that straddle two 4096-byte blocks.
    std::string straddling;
    // 2047 lines of two bytes fill offsets 0 to 4093. The "e" then lies at 4094, the carriage
    // return at 4095, the last byte of the first block, and the line feed at 4096, the first byte
    // of the second. Changing the count moves the pair off the boundary and the case no longer
    // tests it.
    for (int i = 0; i < 2047; ++i) straddling += "c\n";
    straddling += "e\r\nd";
    std::vector<std::string> straddlingLines(2047, "c");
    straddlingLines.insert(straddlingLines.end(), {"e", "d"});
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> lines;
    };
    // The line end takes up room in a piece of 127 characters. With 126 characters it still fits,
    // with 127 it is left for the next read and comes back as an empty line. 300 characters split
    // into 127 + 127 + 46, and the last piece has room for its line end, so no empty line follows.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
        {"carriage return before line feed dropped", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"other carriage returns kept", "a\rb\n\r\r\nc\r", {"a\rb", "\r", "c\r"}},
        {"last line without line end", "x\ny", {"x", "y"}},
        {"126 characters and the line end: one line", std::string(126, 'a') + "\n", {std::string(126, 'a')}},
        {"127 characters: the line end ends an empty piece", a127 + "\nz\n", {a127, "", "z"}},
        {"300 characters in pieces of 127", b300 + "\n",
         {std::string(127, 'b'), std::string(127, 'b'), std::string(46, 'b')}},
        {"127 characters at the end of the file", a127, {a127}},
        {"line end split from its carriage return by a block end", straddling, straddlingLines},
    };
    for (const Case& c : cases) EXPECT_EQ(text_lines(c.contents), c.lines) << c.name;
}

// ---------------------------------------------------------------------------
// Decoding one record line
// ---------------------------------------------------------------------------

TEST(RecordLine, HexPairs) {
    EXPECT_EQ(hex_pair("S1", 0), -1);   // 'S' is no digit
    EXPECT_EQ(hex_pair("0aF9", 0), 0x0A);
    EXPECT_EQ(hex_pair("0aF9", 2), 0xF9);
    // The second argument is a character position, not the number of a pair: position 1 takes "aF"
    // across the two pairs. Both cases of hex digits are accepted, and -1 can't be mistaken for a
    // value because a pair yields 0 to 255.
    EXPECT_EQ(hex_pair("0aF9", 1), 0xAF);
    EXPECT_EQ(hex_pair("0aF", 2), -1);  // the second digit is missing
    EXPECT_EQ(hex_pair("0g", 0), -1);
    EXPECT_EQ(hex_pair("G0", 0), -1);
}

// A line can be a data record and still not be valid. A wrong or missing checksum, or a bad pair
// among the data, clears only `valid`; kind, address and the bytes decoded so far remain usable.
// The include tests further down rely on this, since they expect the bytes of a failed line in
// memory.
TEST(RecordLine, DecodesDataRecordsAndChecksums) {
    struct Case {
        const char* line;
        RecordKind kind;
        uint16_t address;
        std::vector<uint8_t> bytes;  // the decoded data bytes
        bool valid;
    };
    const std::vector<Case> cases = {
        // S1: count 05 = 2 data bytes + 3; sum 05+10+00+AA+BB = 0x17A, 0xFF - 0x7A = 0x85.
        {"S1051000AABB85", RecordKind::data, 0x1000, {0xAA, 0xBB}, true},
        {"S1051000aabb85", RecordKind::data, 0x1000, {0xAA, 0xBB}, true},
        {"S1051000AABB86", RecordKind::data, 0x1000, {0xAA, 0xBB}, false},
        // the two's complement would be 0x86: an S-record takes the one's complement
        {"S1051000AABB7A", RecordKind::data, 0x1000, {0xAA, 0xBB}, false},
        // sum 04+FB = 0xFF: checksum 00.
        {"S1040000FB00", RecordKind::data, 0x0000, {0xFB}, true},
        {"S1051000AABB85 trailing text", RecordKind::data, 0x1000, {0xAA, 0xBB}, true},
        {"S1051000AAXB85", RecordKind::data, 0x1000, {0xAA}, false},   // bad pair among the data
        {"S1051000AABB", RecordKind::data, 0x1000, {0xAA, 0xBB}, false},  // checksum missing
        // Intel: len 02, 1000, type 00, 01 02; sum 0x15, 0x100 - 0x15 = 0xEB.
        {":021000000102EB", RecordKind::data, 0x1000, {0x01, 0x02}, true},
        {":021000000102ec", RecordKind::data, 0x1000, {0x01, 0x02}, false},
        // the one's complement would be 0xEA: Intel hex takes the two's complement
        {":021000000102EA", RecordKind::data, 0x1000, {0x01, 0x02}, false},
        // sum 01+FF = 0x100: checksum 00, not 0x100.
        {":01000000FF00", RecordKind::data, 0x0000, {0xFF}, true},
        {":03ABCD00010203", RecordKind::data, 0xABCD, {0x01, 0x02, 0x03}, false},
    };
    for (const Case& c : cases) {
        RecordLine record = decode_record_line(c.line);
        EXPECT_EQ(record.kind, c.kind) << c.line;
        EXPECT_EQ(record.address, c.address) << c.line;
        // Only the first `decoded` elements are the result of the line. For "S1051000AAXB85" the
        // count announces two data bytes, but decoding ends at "XB", so one byte, 0xAA, is
        // compared.
        EXPECT_EQ(std::vector<uint8_t>(record.bytes.begin(), record.bytes.begin() + record.decoded), c.bytes)
            << c.line;
        EXPECT_EQ(record.valid, c.valid) << c.line;
    }
}

TEST(RecordLine, SkippedAndInvalidLines) {
    // Both lines carry a correct checksum, 0x100 - 0x38 = 0xC8 here and 0x100 - 0x39 = 0xC7 below,
    // so the number of data bytes is the one thing that separates them. At 9 + 112 + 2 = 123 and
    // 125 characters both would also fit into one piece of the line reader.
    const std::string longest = ":38000000" + std::string(112, '0') + "C8";   // 56 bytes: sum 0x38
    const std::string tooLong = ":39000000" + std::string(114, '0') + "C7";   // 57 bytes
    struct Case {
        std::string line;
        RecordKind kind;
    };
    // Skipped lines are passed over silently, while an invalid line makes the include fail, so a
    // case that changes sides changes which files assemble. Damage to count, address or type gives
    // `invalid`, unlike damage in the data or checksum, which leaves the kind as `data`.
    const std::vector<Case> cases = {
        {"", RecordKind::skipped},
        {"; a comment", RecordKind::skipped},
        {"S00600004844521B", RecordKind::skipped},   // header
        {"S9030000FC", RecordKind::skipped},         // trailer
        {"S5030001FB", RecordKind::skipped},
        {"S2080010000102034E", RecordKind::skipped}, // 24-bit address records are not read
        {"S", RecordKind::skipped},
        {"SX garbage", RecordKind::skipped},
        {":00000001FF", RecordKind::skipped},        // end of file
        {":020000021000EC", RecordKind::skipped},    // segment address
        {":0Z00000100", RecordKind::skipped},        // only the type is read of other types
        {"s1051000AABB85", RecordKind::invalid},     // lower-case record mark
        {" :021000000102EB", RecordKind::invalid},
        {"X", RecordKind::invalid},
        {"1", RecordKind::invalid},
        {"S1G51000AABB85", RecordKind::invalid},     // bad count
        {"S10510G0AABB85", RecordKind::invalid},     // bad address
        {"S1030000FC", RecordKind::invalid},         // no data
        {"S1020000FD", RecordKind::invalid},         // a count below 3
        {":0210000G0102EB", RecordKind::invalid},    // bad type pair
        {":0", RecordKind::invalid},                 // no type at all
        {":0G10000001", RecordKind::invalid},        // bad length
        {":02100G000102EB", RecordKind::invalid},    // bad address
        {":0000000000", RecordKind::invalid},        // no data
        {tooLong, RecordKind::invalid},
        {longest, RecordKind::data},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_record_line(c.line).kind, c.kind) << c.line;
    EXPECT_TRUE(decode_record_line(longest).valid);
    EXPECT_EQ(decode_record_line(longest).decoded, 56u);
}

// ---------------------------------------------------------------------------
// Whole assemblies
// ---------------------------------------------------------------------------

struct Assembled {
    // Held by pointer so that an Assembled can be moved into and out of assemble() while the
    // platform stays at the same address. It also makes the struct move-only.
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    int status = 0;
    using Error = testing::ErrorAt;
    // The last number of an expected error is a line of the source file that holds the failing
    // statement. A bad line in a record file is therefore reported with the line of the include,
    // not with its own position in the record file.
    std::vector<Error> errors;

    /// The value of a label, or -1 when it is not defined.
    int32_t label(const std::string& name) const {
        const SymbolRecord* symbol = testing::symbol_of(result, name);
        return symbol != nullptr ? symbol->value : -1;
    }
    // Returns the memory content whether or not anything was placed there. A test that has to tell
    // a placed zero from an untouched address needs used() as well.
    uint8_t byte(uint16_t address) const { return result.memory[address]; }
    bool used(uint16_t address) const { return result.used[address]; }
    const std::string& err() const { return platform->standard_error_text(); }
    const std::string& out() const { return platform->standard_output_text(); }
};

using Errors = std::vector<Assembled::Error>;

/// Assembles prog.a48, which holds `source` unless it is already there, beside the files, with the options.
Assembled assemble(const std::string& source, const std::map<std::string, std::string>& files,
                   std::vector<std::string> options = {}, const char* includeVariable = nullptr,
                   Assembled assembled = {}) {
    // A platform passed in may already hold prog.a48; then `source` is ignored. A test that needs
    // special file behaviour prepares the platform first and passes it as the last argument, as
    // ReadErrorEndsTheDataAndFailsThePass does.
    if (assembled.platform->file("prog.a48") == nullptr) assembled.platform->add_file("prog.a48", source);
    for (const auto& [name, contents] : files) assembled.platform->add_file(name, contents);
    // A null pointer leaves the variable as the platform has it, which differs from setting it to
    // an empty text.
    if (includeVariable != nullptr) assembled.platform->set_environment("INCLUDE", includeVariable);
    assembled.result = testing::assemble_program(*assembled.platform, std::move(options));
    assembled.status = assembled.result.exitStatus;
    assembled.errors = testing::errors_of(assembled.result);
    return assembled;
}

std::string bytes_of(Assembled& a, uint16_t from, uint16_t count) {
    std::string bytes;
    // The sum is computed as int, so the cast brings it back to a 16-bit address. The string may
    // contain zero bytes; an expected text with zeros must be built with an explicit length.
    for (uint16_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(a.byte(static_cast<uint16_t>(from + i))));
    return bytes;
}

// The same ten characters go through each reader, and the outcome tells which one was chosen: two
// bytes of code, ten bytes copied, or an error with nothing placed. The comparison respects case,
// so "x.BIN" and "x.Hex" are read as source, and only the last extension counts, so "x.a48.bin" is
// binary.
TEST(Include, ReaderFollowsTheExtensionExactly) {
    // As source the text assembles two nop instructions; as binary it is copied
    // as it is; as records its first character is not a record mark.
    const std::string text = " nop\n nop\n";
    enum class Read { source, binary, records };
    struct Case {
        const char* name;
        Read read;
    };
    const std::vector<Case> cases = {
        {"x.bin", Read::binary},
        {"x.s19", Read::records},
        {"x.hex", Read::records},
        {"x.BIN", Read::source},
        {"x.Hex", Read::source},
        {"x.bin.a48", Read::source},
        {"x.a48.bin", Read::binary},
        {"x.binx", Read::source},
        {".bin", Read::binary},          // no "." after the first character: the whole name is compared
        {"..bin", Read::binary},         // the last "." is the second character
        {"d.bin/x", Read::source},
        {"noext", Read::source},
    };
    for (const Case& c : cases) {
        Assembled a = assemble(std::string(" include \"") + c.name + "\"\nafter:\n", {{c.name, text}});
        switch (c.read) {
        case Read::source:
            EXPECT_EQ(a.status, 0) << c.name;
            EXPECT_EQ(a.label("after"), 2) << c.name;
            EXPECT_EQ(bytes_of(a, 0, 2), std::string(2, '\0')) << c.name;
            break;
        case Read::binary:
            EXPECT_EQ(a.status, 0) << c.name;
            EXPECT_EQ(a.label("after"), 10) << c.name;
            EXPECT_EQ(bytes_of(a, 0, 10), text) << c.name;
            break;
        case Read::records:
            EXPECT_EQ(a.errors, (Errors{{ErrorCode::invalidRecordLine, 0, 1}})) << c.name;
            // The very first line fails, since it begins with a space, so not even one byte may be
            // marked as used.
            EXPECT_FALSE(a.used(0)) << c.name;
            break;
        }
    }
}

TEST(Include, BinaryFilePlacesAtMost16384Bytes) {
    std::string contents;
    // The pattern repeats only after 256 bytes, because 7 and 256 have no common factor. A block
    // that is dropped or shifted by less than that shows up in the comparison.
    for (int i = 0; i < 20000; ++i) contents.push_back(static_cast<char>((i * 7 + 3) & 0xFF));
    Assembled a = assemble(" memsize 0\n nop\n include \"big.bin\"\nafter:\n", {{"big.bin", contents}});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.errors.empty());
    // The nop takes address 0 and the data 1 to 16384, which makes 16385 the first free address.
    // The remaining 3616 bytes of the file are dropped without an error.
    EXPECT_EQ(a.label("after"), 1 + 16384);
    EXPECT_EQ(bytes_of(a, 1, 16384), contents.substr(0, 16384));
    EXPECT_FALSE(a.used(16385));
}

// The first record sets the origin: its address 0x0100 is mapped to the current location, 1, and
// later records keep their distance from it. 0x0110 follows directly at 17, and 0x0130 lies 0x30
// further than the first, at 49. The 16 addresses from 33 to 48 are a gap that stays unused, yet
// it counts in the size of the include.
TEST(Include, IntelHexKeepsTheDistancesOfTheRecords) {
    const std::string hex =
        ":10100000000102030405060708090A0B0C0D0E0F68\r\n"
        ":10101000101112131415161718191A1B1C1D1E1F58\r\n"
        ":10103000303132333435363738393A3B3C3D3E3F38\r\n"
        ":00000001FF\r\n";
    Assembled a = assemble(" nop\n include \"data.hex\"\nafter:\n", {{"data.hex", hex}});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.errors.empty());
    for (uint16_t i = 0; i < 32; ++i) EXPECT_EQ(a.byte(static_cast<uint16_t>(1 + i)), i) << i;
    for (uint16_t i = 33; i < 49; ++i) EXPECT_FALSE(a.used(i)) << i;
    for (uint16_t i = 0; i < 16; ++i) EXPECT_EQ(a.byte(static_cast<uint16_t>(49 + i)), 0x30 + i) << i;
    EXPECT_EQ(a.label("after"), 1 + 64);
}

TEST(Include, LaterRecordsMayLieBelowTheirPredecessor) {
    // 0x20, then 0x30 (16 further), then 0x28: the distance 0x28 - 0x31 is negative.
    const std::string hex = ":01002000AA35\n:01003000BB14\n:01002800CC0B\n";
    Assembled a = assemble(" nop\n include \"x.hex\"\nafter:\n", {{"x.hex", hex}});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.byte(1), 0xAA);
    EXPECT_EQ(a.byte(17), 0xBB);
    EXPECT_EQ(a.byte(9), 0xCC);
    for (uint16_t i = 2; i < 9; ++i) EXPECT_FALSE(a.used(i)) << i;
    EXPECT_EQ(a.label("after"), 1 + 9);   // the statement ends after the last record's byte
}

// The last S1 line comes after the S9 trailer and must still be read. Its address 0004 follows the
// four bytes of the first S1 line, so both join without a gap; the S0, S5 and S9 lines add no
// bytes.
TEST(Include, SRecordsPlaceOnlyS1Data) {
    const std::string s19 =
        "S00600004844521B\n"
        "S1070000A1B2C3D40E\n"
        "S5030001FB\n"
        "S9030000FC\n"
        "S1050004E5F61B\n";
    Assembled a = assemble(" include \"data.s19\"\nafter:\n", {{"data.s19", s19}});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(bytes_of(a, 0, 6), "\xA1\xB2\xC3\xD4\xE5\xF6");
    EXPECT_FALSE(a.used(6));
    EXPECT_EQ(a.label("after"), 6);
}

TEST(Include, IntelEndRecordDoesNotEndTheReading) {
    const std::string hex =
        "; two bytes, the end record, a comment, an empty line and one more byte\n"
        ":020000000102FB\n"
        ":00000001FF\n"
        "; more\n"
        "\n"
        ":0100020003FA\n";
    Assembled a = assemble(" include \"data.hex\"\nafter:\n", {{"data.hex", hex}});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(bytes_of(a, 0, 3), "\x01\x02\x03");
    EXPECT_EQ(a.label("after"), 3);
}

TEST(Include, InvalidRecordLineStopsTheReading) {
    const std::string good = ":020000000102FB\n";
    // This record is valid and would put 0xEE at address 5. The check that nothing is used behind
    // the placed bytes, up to 0x3F, would catch it if the reading went on after the bad line.
    const std::string after = ":01000500EE0C\n";   // never reached
    struct Case {
        const char* name;
        std::string badLine;
        std::string placedByBadLine;  // data bytes the bad line placed before it failed
    };
    // Data bytes are placed before the checksum is compared, so a wrong checksum leaves both bytes
    // in memory, while a bad address pair leaves none. The long line has 13 + 120 = 133
    // characters: its first piece of 127 is a valid record with trailing spaces, and the other 6
    // spaces form a line that starts with no record mark.
    const std::vector<Case> cases = {
        {"wrong checksum", ":0200020003042F\n", "\x03\x04"},   // F5 would be right
        {"bad pair among the data", ":02000200030Z3F\n", "\x03"},
        {"bad address pair", ":020X0200030404\n", ""},
        {"unknown first character", "?\n", ""},
        {"too long for one line: the rest is a line of its own",
         ":0100020003FA" + std::string(120, ' ') + "\n", "\x03"},
    };
    for (const Case& c : cases) {
        Assembled a = assemble(" include \"data.hex\"\nafter:\n", {{"data.hex", good + c.badLine + after}});
        EXPECT_EQ(a.status, 3) << c.name;
        EXPECT_EQ(a.errors, (Errors{{ErrorCode::invalidRecordLine, 0, 1}})) << c.name;
        EXPECT_NE(a.out().find("Invalid line in S-records or intel-hex include file."), std::string::npos) << c.name;
        const std::string placed = "\x01\x02" + c.placedByBadLine;
        EXPECT_EQ(bytes_of(a, 0, static_cast<uint16_t>(placed.size())), placed) << c.name;
        for (auto i = static_cast<uint16_t>(placed.size()); i < 0x40; ++i) EXPECT_FALSE(a.used(i)) << c.name;
    }
}

/// An Intel-hex data record with its two's-complement checksum.
std::string intel_record(uint16_t address, const std::vector<uint8_t>& data) {
    // The checksum covers length, both address bytes, type and data. The type is 00 and adds
    // nothing, so it doesn't appear in the sum.
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFFu);
    char text[32];
    std::string line = ":";
    std::snprintf(text, sizeof text, "%02X%04X00", static_cast<unsigned>(data.size()), address);
    line += text;
    for (uint8_t byte : data) {
        std::snprintf(text, sizeof text, "%02X", byte);
        line += text;
        sum += byte;
    }
    // The outer mask matters when the low byte of the sum is 0: 0x100 - 0 would print as "100",
    // but the checksum has to be "00".
    std::snprintf(text, sizeof text, "%02X\n", (0x100u - (sum & 0xFFu)) & 0xFFu);
    return line + text;
}

TEST(Include, RecordFileStopsAtTheBudget) {
    // 293 records of 56 bytes hold 16408 bytes: the budget runs out 32 bytes
    // into the last record, which is still checked as a whole.
    std::string hex;
    std::string expected;
    // 292 full records make 16352 bytes, and 32 more reach the limit of 16384. The last address is
    // 292 * 56 = 16352, so the addresses fit into 16 bits and each record follows the one before
    // without a gap.
    for (unsigned record = 0; record < 293; ++record) {
        std::vector<uint8_t> data;
        for (unsigned i = 0; i < 56; ++i) data.push_back(static_cast<uint8_t>((record * 56 + i) * 5 + 1));
        hex += intel_record(static_cast<uint16_t>(record * 56), data);
        expected.append(data.begin(), data.end());
    }
    {
        // The garbage line would be an invalid record line if it were read. Success here shows
        // that no further line is taken once the budget is used up.
        Assembled a = assemble(" memsize 0\n include \"big.hex\"\nafter:\n", {{"big.hex", hex + "garbage after the budget\n"}});
        EXPECT_EQ(a.status, 0);
        EXPECT_TRUE(a.errors.empty());
        EXPECT_EQ(a.label("after"), 16384);
        EXPECT_EQ(bytes_of(a, 0, 16384), expected.substr(0, 16384));
        EXPECT_FALSE(a.used(16384));
    }
    {
        // The same with the checksum of the last record damaged.
        std::string damaged = hex;
        // The text ends with two checksum digits and a line feed, so size - 2 is the second digit.
        // It is exchanged for a different digit, which is bound to make the checksum wrong.
        damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';
        Assembled a = assemble(" memsize 0\n include \"big.hex\"\n", {{"big.hex", damaged}});
        EXPECT_EQ(a.errors, (Errors{{ErrorCode::invalidRecordLine, 0, 2}}));
        EXPECT_EQ(bytes_of(a, 0, 16384), expected.substr(0, 16384));
    }
}

TEST(Include, ProgressMessagesCountRecordLinesAndPieces) {
    // 97 short lines and one line of 254 characters: two pieces of 127 and the
    // empty piece its line end ends make 100 lines.
    std::string hex;
    for (int i = 0; i < 97; ++i) hex += ";\n";
    // Semicolons are used because the second piece of 127 must also begin like a comment; other
    // text would be taken as an invalid record line there.
    hex += std::string(254, ';') + "\n";
    struct Case {
        std::vector<std::string> options;
        std::string standardError;
    };
    const std::string reading = "\rReading from file \"prog.a48\"\n\rReading from file \"c.hex\"\n";
    const std::string verboseCounts = "Reading line    25\rReading line    50\rReading line    75\rReading line   100\r";
    // The program is read in two passes, so every message appears twice. Without options only the
    // hundredth line is announced; -v adds the file names and a count at every 25 lines, and -q
    // silences all of it even when -v is given too.
    const std::vector<Case> cases = {
        {{}, "Reading line   100\rReading line   100\r"},
        {{"-v"}, reading + verboseCounts + reading + verboseCounts},
        {{"-q"}, ""},
        {{"-v", "-q"}, ""},
    };
    for (const Case& c : cases) {
        Assembled a = assemble(" include \"c.hex\"\n", {{"c.hex", hex}}, c.options);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.err(), c.standardError) << ::testing::PrintToString(c.options);
    }
}

TEST(Include, VerboseNamesTheFileOfEveryInclude) {
    Assembled a = assemble(" include \"x.bin\"\n include \"inc/y.a48\"\n", {{"x.bin", "ab"}, {"inc/y.a48", " nop\n"}},
                           {"-v"});
    EXPECT_EQ(a.status, 0);
    const std::string pass =
        "\rReading from file \"prog.a48\"\n\rReading from file \"x.bin\"\n\rReading from file \"inc/y.a48\"\n";
    EXPECT_EQ(a.err(), pass + pass);
}

TEST(Include, PathEntriesAreJoinedToTheName) {
    struct Case {
        const char* entry;
        const char* found;   // the only name under which the file exists
    };
    // A "/" is put between entry and name unless the entry already ends in a slash, a backslash or
    // a colon. A dot in the folder name makes no difference. Since the file exists only under the
    // joined name, exit status 0 proves the join.
    const std::vector<Case> cases = {
        {"inc/", "inc/x.a48"},
        {"inc\\", "inc\\x.a48"},
        {"c:", "c:x.a48"},
        {"inc", "inc/x.a48"},
        {"inc.d", "inc.d/x.a48"},
    };
    for (const Case& c : cases) {
        Assembled a = assemble(" include \"x.a48\"\nafter:\n", {{c.found, " nop\n"}}, {std::string("-I") + c.entry});
        EXPECT_EQ(a.status, 0) << c.entry;
        EXPECT_EQ(a.label("after"), 1) << c.entry;
    }
}

TEST(Include, SearchOrderIsOwnNameThenOptionsThenEnvironment) {
    // Each copy of the file assembles a different number of nop instructions.
    const std::map<std::string, std::string> copies = {
        {"x.a48", " nop\n"},
        {"a/x.a48", " nop\n nop\n"},
        {"b/x.a48", " nop\n nop\n nop\n"},
        {"e/x.a48", " nop\n nop\n nop\n nop\n"},
        {"f/x.a48", " nop\n nop\n nop\n nop\n nop\n"},
    };
    struct Case {
        std::vector<std::string> present;
        int32_t nops;
    };
    // Each case removes the copy that won in the case before, so the next place in the search has
    // to supply the file. The order is the name as written, a and b in the order of the options,
    // then e and f from the variable, which separates its entries with ";".
    const std::vector<Case> cases = {
        {{"x.a48", "a/x.a48", "b/x.a48", "e/x.a48", "f/x.a48"}, 1},
        {{"a/x.a48", "b/x.a48", "e/x.a48", "f/x.a48"}, 2},
        {{"b/x.a48", "e/x.a48", "f/x.a48"}, 3},
        {{"e/x.a48", "f/x.a48"}, 4},
        {{"f/x.a48"}, 5},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> files;
        for (const std::string& name : c.present) files[name] = copies.at(name);
        Assembled a = assemble(" include \"x.a48\"\nafter:\n", files, {"-Ia", "-Ib"}, "e;f");
        EXPECT_EQ(a.status, 0) << c.nops;
        // A nop is one byte long and the program starts at 0, so the label equals the number of
        // nops and identifies the copy that was opened.
        EXPECT_EQ(a.label("after"), c.nops);
    }
}

TEST(Include, BesideTheIncluderComesLast) {
    // lib/a.a48 includes "b.a48". Each copy of it assembles a different number
    // of nop instructions; the search path is "-Iinc".
    const std::map<std::string, std::string> copies = {
        {"b.a48", " nop\n"},
        {"inc/b.a48", " nop\n nop\n"},
        {"lib/b.a48", " nop\n nop\n nop\n"},
    };
    struct Case {
        std::vector<std::string> present;
        int32_t nops;
    };
    // With all three copies present the plain name wins, even though the including file lives in
    // lib/. The copy in lib/ is used only when neither the name as written nor the search path
    // finds one.
    const std::vector<Case> cases = {
        {{"b.a48", "inc/b.a48", "lib/b.a48"}, 1},
        {{"inc/b.a48", "lib/b.a48"}, 2},
        {{"lib/b.a48"}, 3},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> files = {{"lib/a.a48", " include \"b.a48\"\n"}};
        for (const std::string& name : c.present) files[name] = copies.at(name);
        Assembled a = assemble(" include \"lib/a.a48\"\nafter:\n", files, {"-Iinc"});
        EXPECT_EQ(a.status, 0) << c.nops;
        EXPECT_EQ(a.label("after"), c.nops);
    }
}

TEST(Include, BesideTheIncluderFollowsTheNames) {
    // Each file is opened under its folder, so its own includes look there.
    const std::map<std::string, std::string> files = {
        {"lib/a.a48", " include \"sub/b.a48\"\n"},
        {"lib/sub/b.a48", " include \"c.bin\"\n include \"d.hex\"\n"},
        {"lib/sub/c.bin", "abc"},
        {"lib/sub/d.hex", ":01000000649B\n"},
    };
    // The folder comes from the name under which the including file was opened: "sub/b.a48" is
    // found as lib/sub/b.a48, and from there "c.bin" becomes lib/sub/c.bin. The record holds 0x64,
    // the letter d.
    Assembled a = assemble(" include \"lib/a.a48\"\nafter:\n", files);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(bytes_of(a, 0, 4), "abcd");
    // Each file is listed once, in the order of opening and under the name it was found by,
    // although both passes read it.
    EXPECT_EQ(a.result.filesRead,
              (std::vector<std::string>{"prog.a48", "lib/a.a48", "lib/sub/b.a48", "lib/sub/c.bin", "lib/sub/d.hex"}));
}

TEST(Include, InAMacroTheIncluderIsTheFileOfTheCall) {
    // The macro is defined in lib/ and called from src/use.a48: its include
    // looks beside the call, not beside the definition.
    const std::map<std::string, std::string> files = {
        {"lib/m.a48", "put     macro\n        include \"tab.bin\"\n        endm\n"},
        {"lib/tab.bin", "L"},
        {"src/use.a48", "        put\n"},
        {"src/tab.bin", "S"},
    };
    // Both folders hold a tab.bin of one byte, so the label alone couldn't tell them apart; the
    // letter S does.
    Assembled a = assemble(" include \"lib/m.a48\"\n include \"src/use.a48\"\nafter:\n", files);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(bytes_of(a, 0, 1), "S");
    EXPECT_EQ(a.label("after"), 1);
}

TEST(Include, LongCandidateNameIsKeptWhole) {
    const std::string directory(70, 'd');
    const std::string full = directory + "/abcdefghij.bin";   // 85 characters
    Assembled a = assemble(" include \"abcdefghij.bin\"\nafter:\n",
                           {{full, "full"}, {full.substr(0, 78), "cut"}}, {"-I" + directory});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.label("after"), 4);
    EXPECT_EQ(bytes_of(a, 0, 4), "full");
}

TEST(Include, LabelOrMissingFileFailsTheStatement) {
    struct Case {
        const char* source;
        Errors errors;
        // The failed statement takes no space, and assembly goes on with the next line, so the
        // label is still defined. It is 1 only where a nop precedes the include.
        int32_t after;
    };
    const std::vector<Case> cases = {
        {"here include \"x.a48\"\nafter:\n", {{ErrorCode::noLabelAllowed, 0, 1}}, 0},
        {" nop\n include \"missing.a48\"\nafter:\n", {{ErrorCode::fileNotFound, 0, 2}}, 1},
        {" include \"missing.bin\"\nafter:\n", {{ErrorCode::fileNotFound, 0, 1}}, 0},
    };
    for (const Case& c : cases) {
        Assembled a = assemble(c.source, {{"x.a48", " nop\n"}, {"x.bin", "abc"}});
        EXPECT_EQ(a.status, 3) << c.source;
        EXPECT_EQ(a.errors, c.errors) << c.source;
        EXPECT_EQ(a.label("after"), c.after) << c.source;   // nothing included
    }
    Assembled a = assemble(" include \"missing.a48\"\n", {});
    EXPECT_NE(a.out().find("\"prog.a48\",1 : File not found.\n"), std::string::npos);
}

TEST(Include, NestedSourceIncludesReturnToTheIncludingFile) {
    // b.a48 ends without a line end: its last line is still a line of b.a48,
    // line 2, and b.a48 closes with the next read.
    const std::map<std::string, std::string> files = {
        {"a.a48", " include \"b.a48\"\n include \"x.bin\"\n nop\n"},
        {"b.a48", " nop\n bogus"},
        {"x.bin", "xyz"},
    };
    Assembled a = assemble(" include \"a.a48\"\n nop\nafter:\n", files);
    EXPECT_EQ(a.errors, (Errors{{ErrorCode::invalidMnemonic, 0, 2}}));
    EXPECT_NE(a.out().find("\"b.a48\",2 : Invalid mnemonic.\n"), std::string::npos);
    // The explicit length is needed because the text starts with a zero byte. Address 0 is the nop
    // of b.a48, 1 to 3 are x.bin, 4 is the nop of a.a48 and 5 that of prog.a48; the bogus line
    // places nothing.
    EXPECT_EQ(bytes_of(a, 0, 6), std::string("\0xyz\0\0", 6));
    EXPECT_EQ(a.label("after"), 6);
    // b.a48's unterminated line is counted: 3 + 3 + 2 lines.
    EXPECT_NE(a.out().find("8 lines read, "), std::string::npos) << a.out();
}

// The failed include doesn't stop the file that holds it. Each of the 20 open levels goes on to
// its own nop as the files close one by one, which gives 20 bytes and a single error.
TEST(Include, TwentyOneLevelsAtMost) {
    // The main file and 20 levels of self.a48 fill the stack: the 21st include fails.
    Assembled a = assemble(" include \"self.a48\"\nafter:\n", {{"self.a48", " include \"self.a48\"\n nop\n"}});
    EXPECT_EQ(a.errors, (Errors{{ErrorCode::nestingLimit, 0, 1}}));
    EXPECT_NE(a.out().find("\"self.a48\",1 : Include file nesting limit reached.\n"), std::string::npos);
    EXPECT_EQ(a.label("after"), 20);
}

// In bss the include advances the location by the five bytes of the file but writes nothing, so
// the label moves while the addresses stay unused.
TEST(Include, BinaryIncludeInBssOnlyCounts) {
    Assembled a = assemble(" bss\n include \"x.bin\"\nafter:\n", {{"x.bin", "abcde"}});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.label("after"), 5);
    for (uint16_t i = 0; i < 5; ++i) EXPECT_FALSE(a.used(i)) << i;
}

TEST(Include, OverlapWithEarlierCodeIsReportedOnceInPass1) {
    // The three bytes from 3 run into the nop at 5.
    Assembled a = assemble(" org 5\n nop\n org 3\n include \"x.bin\"\n", {{"x.bin", "abc"}});
    EXPECT_EQ(a.status, 3);
    EXPECT_EQ(a.errors, (Errors{{ErrorCode::overwriting, 0, 4}}));
    // The overlap is an error, yet the new data wins: "c" replaces the nop at address 5.
    EXPECT_EQ(bytes_of(a, 3, 3), "abc");
}

TEST(Include, RecordsOverlappingEachOtherAreReportedOnce) {
    // The second record goes back over the first one's second byte.
    const std::string hex = ":020000000102FB\n:01000100AA54\n";
    // After two bytes the location is 2, and the step from there to the record's address 1 is -1.
    // The byte 0xAA then lands on the 0x02 placed by the same statement, which counts as
    // overwriting just like a clash with earlier code.
    Assembled a = assemble(" include \"x.hex\"\n", {{"x.hex", hex}});
    EXPECT_EQ(a.errors, (Errors{{ErrorCode::overwriting, 0, 1}}));
    EXPECT_EQ(bytes_of(a, 0, 2), "\x01\xAA");
}

TEST(Include, ReadErrorEndsTheDataAndFailsThePass) {
    Assembled failing;
    failing.platform->add_file("x.bin", "abcdef");
    failing.platform->fail_reads_of("x.bin", 3);
    // The prepared platform has to be moved in because Assembled can't be copied. It holds no
    // prog.a48 yet, so the source given here is added to it.
    Assembled a = assemble(" include \"x.bin\"\nafter:\n", {}, {}, nullptr, std::move(failing));
    EXPECT_EQ(a.status, 3);
    EXPECT_NE(a.out().find("Error reading input file x.bin.\n"), std::string::npos);
    // The three bytes delivered before the failure still count, so the label is 3 and not 6.
    EXPECT_EQ(a.label("after"), 3);
}

}  // namespace
}  // namespace tolva
