// Tests for the S-record, Intel-hex and binary object file contents.

#include "output/object_formats.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tolva {
namespace {

// Checks the text and bytes that the object file formatters make from a MemoryImage. A test stores
// bytes at chosen addresses, passes the image with an address limit and a start address to the
// formatters, and compares the result with records whose checksums were worked out by hand. The
// binary path takes two steps: find_binary_range gives the bounds, then binary_image cuts out
// those bytes. The fixture at the end has srec_cat decode the records, so that the expected bytes
// do not rest on the hand-made strings alone.
constexpr uint32_t defaultLimit = 4096;
// One past the highest 16-bit address. Limits are exclusive, so this value needs more than 16 bits
// and is held as uint32_t.
constexpr uint32_t fullLimit = 65536;

// Drops the "\n" of a line and adds no empty entry after the last one: "a\nb\n" gives two lines
// and an empty text gives none. Callers that take back() therefore need a text with at least one
// line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));  // a line without "\n": the test will fail on it
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// Stores value = low byte of the address over [first, first + count).
void store_address_pattern(MemoryImage& image, uint16_t first, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        // The sum is kept in 32 bits and narrowed at the store. A run that went past 0xFFFF would
        // wrap round to address 0.
        const uint32_t a = first + i;
        image.store_byte(static_cast<uint16_t>(a), a & 0xFFu);
    }
}

// ---------------------------------------------------------------------------
// Start address defaulting

TEST(EffectiveStartAddressTest, OnlyMissingStartWithZeroFillBecomesZero) {
    struct Case {
        uint16_t start;
        uint8_t fill;
        uint16_t expected;
    };
    // 0xFFFF takes the part of a missing start address. It turns into 0 with fill 0x00 and stays
    // with fill 0xFF; a start that was given, 0x0000 included, is kept whatever the fill.
    const Case cases[] = {
        {0xFFFF, 0x00, 0x0000},
        {0xFFFF, 0xFF, 0xFFFF},
        {0x0123, 0x00, 0x0123},
        {0x0123, 0xFF, 0x0123},
        {0x0000, 0xFF, 0x0000},
    };
    for (const Case& c : cases) {
        // int{} makes the fill print as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(effective_start_address(c.start, c.fill), c.expected)
            << std::hex << c.start << " fill " << int{c.fill};
    }
}

// ---------------------------------------------------------------------------
// Empty image

TEST(EmptyImageTest, SRecordsHoldOnlyTheCountRecordWithoutStart) {
    const MemoryImage image;
    // The count record is written even when it counts nothing. Its length 03 covers two count
    // bytes and the checksum: 03 + 00 + 00 = 0x03, one's complement 0xFC.
    EXPECT_EQ(format_srecords(image, defaultLimit, noStartAddress), "S5030000FC\n");
}

TEST(EmptyImageTest, SRecordsAddS9OnlyWithAStartAddress) {
    MemoryImage image;
    // 03 + 00 + FD = 0x100. Only the low byte 0x00 is complemented, which gives the checksum FF.
    EXPECT_EQ(format_srecords(image, defaultLimit, 0x00FD), "S5030000FC\nS90300FDFF\n");
    // Zero fill without a start address: the caller turns the start into 0.
    image.init_image(0x00);
    const uint16_t start = effective_start_address(noStartAddress, image.fill_byte());
    EXPECT_EQ(format_srecords(image, defaultLimit, start), "S5030000FC\nS9030000FC\n");
}

// Intel-hex has its end record with or without a start address; without one the address field is
// 0000. The checksum is a two's complement: 01 gives FF, and with start 0x0100 the sum 01 + 00 +
// 01 = 0x02 gives FE.
TEST(EmptyImageTest, IntelHexHoldsOnlyTheEndRecord) {
    const MemoryImage image;
    EXPECT_EQ(format_intel_hex(image, defaultLimit, noStartAddress), ":00000001FF\n");
    EXPECT_EQ(format_intel_hex(image, defaultLimit, 0x0100), ":00010001FE\n");
}

TEST(EmptyImageTest, BinaryRangeHasNoCode) {
    const MemoryImage image;
    for (const uint32_t limit : {defaultLimit, fullLimit}) {
        const BinaryRange range = find_binary_range(image, limit);
        EXPECT_FALSE(range.hasCode);
        // With no code the bounds are crossed, first at the limit and last at -1, so a walk from
        // first to last covers nothing. This is why last has to be a signed type.
        EXPECT_EQ(range.first, limit);
        EXPECT_EQ(range.last, -1);
        EXPECT_EQ(binary_image(image, range), "");
    }
}

// ---------------------------------------------------------------------------
// Record splitting and checksums

TEST(RecordSplitTest, RunAcrossMultipleOf32SplitsTwoPlusSix) {
    MemoryImage image;
    // The run crosses 0x0020, a multiple of 32, so 0x001E and 0x001F form one record and the six
    // bytes from 0x0020 the next. A split counted from the start of the run would give a single
    // record of eight.
    for (uint32_t i = 0; i < 8; ++i) {
        image.store_byte(static_cast<uint16_t>(0x001E + i), i + 1);  // 01..08 at 0x001E..0x0025
    }
    EXPECT_EQ(format_srecords(image, defaultLimit, noStartAddress),
              "S105001E0102D9\n"
              "S1090020030405060708B5\n"
              "S5030002FA\n");
    EXPECT_EQ(format_intel_hex(image, defaultLimit, noStartAddress),
              ":02001E000102DD\n"
              ":06002000030405060708B9\n"
              ":00000001FF\n");
}

// The length fields differ between the formats: S-records count data, two address bytes and the
// checksum (32 + 3 = 0x23), Intel-hex the data alone (0x20). From one full record to the next the
// data sum grows by 32 * 32 = 0x400, which leaves the low byte alone, so the checksum falls just
// by the 0x20 of the address: EC, CC, AC.
TEST(RecordSplitTest, HundredBytesFromZeroAre32_32_32_4) {
    MemoryImage image;
    store_address_pattern(image, 0x0000, 100);
    const std::string d0 = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
    const std::string d1 = "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F";
    const std::string d2 = "404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F";
    const std::string d3 = "60616263";

    EXPECT_EQ(format_srecords(image, defaultLimit, noStartAddress),
              "S1230000" + d0 + "EC\n" +
              "S1230020" + d1 + "CC\n" +
              "S1230040" + d2 + "AC\n" +
              "S1070060" + d3 + "12\n" +
              "S5030004F8\n");
    EXPECT_EQ(format_intel_hex(image, defaultLimit, noStartAddress),
              ":20000000" + d0 + "F0\n" +
              ":20002000" + d1 + "D0\n" +
              ":20004000" + d2 + "B0\n" +
              ":04006000" + d3 + "16\n" +
              ":00000001FF\n");
}

TEST(RecordSplitTest, UnusedAddressEndsARecord) {
    MemoryImage image;
    // Both bytes lie in the same block of 32, so it is the unused 0x0006 that separates them. The
    // formatters must leave the hole out and not write a fill byte there.
    image.store_byte(0x0005, 0xC3);
    image.store_byte(0x0007, 0x3C);
    EXPECT_EQ(format_srecords(image, defaultLimit, noStartAddress),
              "S1040005C333\n"
              "S10400073CB8\n"
              "S5030002FA\n");
    EXPECT_EQ(format_intel_hex(image, defaultLimit, noStartAddress),
              ":01000500C337\n"
              ":010007003CBC\n"
              ":00000001FF\n");
}

TEST(RecordSplitTest, DataBytesAndDigitsAreUpperCase) {
    MemoryImage image;
    image.store_byte(0x0ABC, 0xDE);
    // Sum 0A + BC + 04 + DE = 0x1A8 -> 0xA8, one's complement 0x57.
    EXPECT_EQ(format_srecords(image, defaultLimit, 0x0ABC), "S1040ABCDE57\nS5030001FB\nS9030ABC36\n");
    // Sum 01 + 0A + BC + DE = 0x1A5 -> 0xA5, two's complement 0x5B.
    EXPECT_EQ(format_intel_hex(image, defaultLimit, 0x0ABC), ":010ABC00DE5B\n:000ABC0139\n");
}

// ---------------------------------------------------------------------------
// Address limit

TEST(LimitTest, DefaultLimitIgnoresBytesAtAndAbove4096) {
    MemoryImage image;
    // Two bytes below the limit, then bytes at it, just above it and far above it. The limit is
    // exclusive: 0x0FFF is written and 0x1000 is not.
    image.store_byte(0x0FFE, 0x11);
    image.store_byte(0x0FFF, 0x22);
    image.store_byte(0x1000, 0x33);
    image.store_byte(0x1001, 0x44);
    image.store_byte(0x2000, 0x55);
    image.store_byte(0xFFFF, 0x66);

    EXPECT_EQ(format_srecords(image, defaultLimit, noStartAddress), "S1050FFE1122BA\nS5030001FB\n");
    EXPECT_EQ(format_intel_hex(image, defaultLimit, noStartAddress), ":020FFE001122BE\n:00000001FF\n");

    const BinaryRange range = find_binary_range(image, defaultLimit);
    EXPECT_TRUE(range.hasCode);
    EXPECT_EQ(range.first, 0x0FFEu);
    EXPECT_EQ(range.last, 0x0FFF);
    EXPECT_EQ(binary_image(image, range), std::string("\x11\x22"));
}

TEST(LimitTest, OnlyBytesAboveLimitMeansNoCode) {
    MemoryImage image;
    image.store_byte(0x1000, 0x33);
    EXPECT_EQ(format_srecords(image, defaultLimit, noStartAddress), "S5030000FC\n");
    EXPECT_EQ(format_intel_hex(image, defaultLimit, noStartAddress), ":00000001FF\n");
    const BinaryRange range = find_binary_range(image, defaultLimit);
    EXPECT_FALSE(range.hasCode);
    // The value equals the stored address 0x1000, but here it is the limit that marks an empty
    // range. Callers have to go by hasCode and not by first.
    EXPECT_EQ(range.first, defaultLimit);
    EXPECT_EQ(range.last, -1);
}

TEST(LimitTest, LimitThatIsNotAMultipleOf32EndsARecord) {
    MemoryImage image;
    store_address_pattern(image, 0x0010, 8);  // 10..17
    // Limit 0x14: only 0x10..0x13. Sum 00 + 10 + 07 + 10+11+12+13 = 0x5D, complement 0xA2.
    EXPECT_EQ(format_srecords(image, 0x14, noStartAddress), "S107001010111213A2\nS5030001FB\n");
    // Sum 04 + 00 + 10 + 46 = 0x5A, two's complement 0xA6.
    EXPECT_EQ(format_intel_hex(image, 0x14, noStartAddress), ":0400100010111213A6\n:00000001FF\n");
    // The limit 0x14 is exclusive while range.last is inclusive, hence 0x13.
    const BinaryRange range = find_binary_range(image, 0x14);
    EXPECT_EQ(range.first, 0x10u);
    EXPECT_EQ(range.last, 0x13);
}

// Uses both ends of the address space. A loop over addresses with a 16-bit counter could never
// reach the limit 65536, so the formatters need a wider one.
TEST(LimitTest, FullLimitReachesFFFF) {
    MemoryImage image;
    image.store_byte(0x0000, 0xA5);
    image.store_byte(0xFFFF, 0x5A);
    EXPECT_EQ(format_srecords(image, fullLimit, noStartAddress),
              "S1040000A556\n"
              "S104FFFF5AA3\n"
              "S5030002FA\n");
    EXPECT_EQ(format_intel_hex(image, fullLimit, noStartAddress),
              ":01000000A55A\n"
              ":01FFFF005AA7\n"
              ":00000001FF\n");
    const BinaryRange range = find_binary_range(image, fullLimit);
    EXPECT_TRUE(range.hasCode);
    EXPECT_EQ(range.first, 0u);
    EXPECT_EQ(range.last, 0xFFFF);
    const std::string bytes = binary_image(image, range);
    // Both bounds are inclusive: 0xFFFF - 0 + 1 = 65536 bytes, with the hole between the two
    // stored bytes filled in.
    ASSERT_EQ(bytes.size(), 65536u);
    EXPECT_EQ(static_cast<uint8_t>(bytes.front()), 0xA5);
    EXPECT_EQ(static_cast<uint8_t>(bytes.back()), 0x5A);
}

TEST(LimitTest, LastRecordBeforeFFFFEndsAtTheTopOfMemory) {
    MemoryImage image;
    // The address after this run is 0x10000, which is 0 in 16 bits. The record has to end there
    // and not carry on from the bottom of memory.
    store_address_pattern(image, 0xFFFC, 4);  // FC FD FE FF
    // Sum FF + FC + 07 + FC+FD+FE+FF = 0x5F8 -> 0xF8, complement 0x07.
    EXPECT_EQ(format_srecords(image, fullLimit, noStartAddress), "S107FFFCFCFDFEFF07\nS5030001FB\n");
}

// ---------------------------------------------------------------------------
// End and count records

TEST(EndRecordTest, StartAddressRecords) {
    const MemoryImage image;
    EXPECT_EQ(lines_of(format_srecords(image, defaultLimit, 0x00FD)).back(), "S90300FDFF");
    EXPECT_EQ(lines_of(format_intel_hex(image, defaultLimit, 0x0100)).back(), ":00010001FE");
    // Sum 03 + 12 + 34 = 0x49, complement 0xB6; Intel: 12 + 34 + 01 = 0x47 -> 0xB9.
    EXPECT_EQ(lines_of(format_srecords(image, defaultLimit, 0x1234)).back(), "S9031234B6");
    EXPECT_EQ(lines_of(format_intel_hex(image, defaultLimit, 0x1234)).back(), ":00123401B9");
    // Start 0x0000 is a real start address.
    EXPECT_EQ(lines_of(format_srecords(image, defaultLimit, 0x0000)).back(), "S9030000FC");
}

TEST(EndRecordTest, CountRecordAfter253Records) {
    MemoryImage image;
    // Even addresses 0x0000 to 0x01F8 are used and the odd ones are left unused, so no two bytes
    // can share a record. The zeros stored count as used, since use does not depend on the value.
    for (uint32_t i = 0; i < 253; ++i) {
        image.store_byte(static_cast<uint16_t>(2 * i), 0x00);  // one-byte records
    }
    const std::vector<std::string> lines = lines_of(format_srecords(image, defaultLimit, noStartAddress));
    ASSERT_EQ(lines.size(), 254u);
    EXPECT_EQ(lines.front(), "S104000000FB");
    EXPECT_EQ(lines[252], "S10401F80002");  // address 0x01F8: sum 01 + F8 + 04 = 0xFD, complement 0x02
    // 253 is 0xFD, the first count whose sum leaves one byte: 03 + 00 + FD = 0x100, low byte 00,
    // checksum FF.
    EXPECT_EQ(lines.back(), "S50300FDFF");
}

// ---------------------------------------------------------------------------
// Binary image

TEST(BinaryTest, GapsBetweenUsedAddressesCarryTheFillByte) {
    for (const uint8_t fill : {uint8_t{0xFF}, uint8_t{0x00}}) {
        MemoryImage image;
        // The fill is set before the bytes are stored. Running with both values shows that the gap
        // follows the image and not a fixed 0xFF.
        image.init_image(fill);
        image.store_byte(0x0010, 0x12);
        image.store_byte(0x0100, 0x34);
        const BinaryRange range = find_binary_range(image, defaultLimit);
        EXPECT_TRUE(range.hasCode);
        EXPECT_EQ(range.first, 0x0010u);
        EXPECT_EQ(range.last, 0x0100);
        const std::string bytes = binary_image(image, range);
        // 0x0100 - 0x0010 + 1 = 241, so offsets 1 to 239 are the gap and 240 is the last stored
        // byte.
        ASSERT_EQ(bytes.size(), 241u);
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x12);
        for (size_t i = 1; i < 240; ++i) {
            ASSERT_EQ(static_cast<uint8_t>(bytes[i]), fill) << "offset " << i;
        }
        EXPECT_EQ(static_cast<uint8_t>(bytes[240]), 0x34);
    }
}

TEST(BinaryTest, SingleUsedAddress) {
    MemoryImage image;
    image.store_byte(0x0800, 0x00);
    const BinaryRange range = find_binary_range(image, defaultLimit);
    EXPECT_TRUE(range.hasCode);
    EXPECT_EQ(range.first, 0x0800u);
    EXPECT_EQ(range.last, 0x0800);
    // The length is given because a string built from the literal "\0" would stop at the zero and
    // be empty.
    EXPECT_EQ(binary_image(image, range), std::string(1, '\0'));
}

TEST(BinaryTest, FirstUsedAddressOutsideARange) {
    MemoryImage image;
    image.store_byte(0x03FF, 0x11);
    image.store_byte(0x0400, 0x22);
    image.store_byte(0x0BFF, 0x33);
    image.store_byte(0x0C00, 0x44);
    image.store_byte(0x0D00, 0x55);
    // The range is inclusive at both ends, and the lowest used address outside it is the answer.
    // As the range grows over 0x03FF and then 0x0C00, the answer moves on to the next used
    // address, until nothing is left.
    EXPECT_EQ(first_used_outside(image, defaultLimit, 0x0400, 0x0BFF), std::optional<uint16_t>(0x03FF));
    EXPECT_EQ(first_used_outside(image, defaultLimit, 0x03FF, 0x0BFF), std::optional<uint16_t>(0x0C00));
    EXPECT_EQ(first_used_outside(image, defaultLimit, 0x03FF, 0x0C00), std::optional<uint16_t>(0x0D00));
    EXPECT_EQ(first_used_outside(image, defaultLimit, 0x03FF, 0x0D00), std::nullopt);
    // Addresses from the limit on are not in the object file, so not outside the range.
    EXPECT_EQ(first_used_outside(image, 0x0C00, 0x03FF, 0x0BFF), std::nullopt);
    // A range that starts above the limit leaves every used address outside.
    EXPECT_EQ(first_used_outside(image, 0x0400, 0x0800, 0x0FFF), std::optional<uint16_t>(0x03FF));

    MemoryImage top;
    top.store_byte(0x0000, 0x01);
    top.store_byte(0xFFFF, 0x02);
    EXPECT_EQ(first_used_outside(top, fullLimit, 0x0000, 0xFFFE), std::optional<uint16_t>(0xFFFF));
    // 0x0000 is a valid answer, so the result is an optional and not a number with a special value
    // for "none".
    EXPECT_EQ(first_used_outside(top, fullLimit, 0x0001, 0xFFFF), std::optional<uint16_t>(0x0000));
    EXPECT_EQ(first_used_outside(top, fullLimit, 0x0000, 0xFFFF), std::nullopt);
}

TEST(BinaryTest, AddressesFromTheLimitOnCarryTheFillByte) {
    MemoryImage image;
    store_address_pattern(image, 0x07FE, 4);  // FE FF 00 01, the last two at and above a limit of 0x800
    // A range may also be set by hand, wider than the used addresses. 0x07FC to 0x0803 gives 8
    // bytes: two unused, FE FF 00 01, two unused. With the limit 0x0800 the 00 and 01 turn into
    // the fill FF as well.
    const BinaryRange range{true, 0x07FC, 0x0803};
    EXPECT_EQ(binary_image(image, range, 0x0800), std::string("\xFF\xFF\xFE\xFF\xFF\xFF\xFF\xFF", 8));
    EXPECT_EQ(binary_image(image, range, fullLimit), std::string("\xFF\xFF\xFE\xFF\x00\x01\xFF\xFF", 8));
}

// ---------------------------------------------------------------------------
// Independent check with srec_cat (Debian package srecord)

class SrecCatTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still runs; dir_ is then empty
    // and no directory is removed.
    void SetUp() override {
        if (std::system("command -v srec_cat >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "srec_cat not found on PATH (install the srecord package); skipping the "
                            "independent S-record / Intel-hex check";
        }
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tolva_objfmt_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }

    // rmdir removes only an empty directory, so the files go first. A file whose name did not come
    // from path() would keep the directory in place.
    void TearDown() override {
        for (const std::string& f : files_) {
            std::remove(f.c_str());
        }
        if (!dir_.empty()) {
            rmdir(dir_.c_str());
        }
    }

    // Records the name for TearDown before the file exists. Removing a file that was never made
    // just fails, and that result is ignored.
    std::string path(const std::string& name) {
        const std::string p = dir_ + "/" + name;
        files_.push_back(p);
        return p;
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    static void write_file(const std::string& p, const std::string& content) {
        std::ofstream out(p, std::ios::binary);
        out << content;
        ASSERT_TRUE(out.good()) << p;
    }

    // A file that cannot be opened gives an empty string, so a failed conversion shows up as a
    // mismatch in the caller.
    static std::string read_file(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Converts `input` (format flag "" or "-intel") to a binary covering 0..limit-1,
    // with holes filled with `fill`, and returns its bytes.
    std::string convert(const std::string& input, const char* formatFlag, uint32_t limit, uint8_t fill,
                        const std::string& outName) {
        const std::string out = path(outName);
        char fillRange[64];
        // srec_cat takes the end of the fill range as exclusive, like the limit: 4096 gives "0
        // 0x1000". The filter follows the format flag because it applies to the input named before
        // it.
        std::snprintf(fillRange, sizeof fillRange, "-fill 0x%02X 0 0x%X", fill, limit);
        const std::string command = "srec_cat " + input + " " + formatFlag + " " + fillRange + " -o " +
                                    out + " -binary 2>" + path(outName + ".err");
        const int status = std::system(command.c_str());
        // The name of the error file is put together by hand since path() has already recorded it.
        // EXPECT_EQ lets the function go on and return what there is.
        EXPECT_EQ(status, 0) << command << "\n" << read_file(dir_ + "/" + outName + ".err");
        return read_file(out);
    }

    std::string dir_;
    std::vector<std::string> files_;
};

// Scatters runs and single bytes over the image, some of them above `limit`.
void scatter(MemoryImage& image, uint32_t limit) {
    // A fixed seed gives the same layout in each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift drops the low bits, which vary least in such a
    // generator.
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int run = 0; run < 300; ++run) {
        const uint32_t start = next() % (limit + 512);  // part of the runs lie above the limit
        // 1 to 70 bytes, so that some runs cross several multiples of 32. Runs may overlap, and
        // the later one wins. With the full limit, addresses past 0xFFFF wrap to the bottom in the
        // cast below.
        const uint32_t length = 1 + next() % 70;
        for (uint32_t i = 0; i < length; ++i) {
            image.store_byte(static_cast<uint16_t>(start + i), next());
        }
    }
}

TEST_F(SrecCatTest, SRecordsAndIntelHexDecodeToTheImage) {
    struct Case {
        uint32_t limit;
        uint8_t fill;
        uint16_t start;
    };
    const Case cases[] = {
        {defaultLimit, 0xFF, noStartAddress},
        {defaultLimit, 0x00, 0x0123},
        {fullLimit, 0xFF, 0xFF00},
    };
    // Numbers the trace and also the file names, since the cases share one directory until
    // TearDown.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        MemoryImage image;
        image.init_image(c.fill);
        scatter(image, c.limit);
        if (c.limit == fullLimit) {
            // Makes sure the top address is used, which the scattered runs alone do not promise.
            image.store_byte(0xFFFF, 0x42);
        }
        std::string expected(c.limit, '\0');
        for (uint32_t a = 0; a < c.limit; ++a) {
            // The expected bytes are read back from the image, so overwritten and wrapped stores
            // need no tracking here. Unused addresses must read as the fill, because srec_cat
            // fills its holes with the same value.
            expected[a] = static_cast<char>(image.byte_at(static_cast<uint16_t>(a)));
        }

        const std::string s19 = path("in" + std::to_string(n) + ".s19");
        // The start address must not change the decoded data; expected is the same with or without
        // it.
        write_file(s19, format_srecords(image, c.limit, c.start));
        EXPECT_EQ(convert(s19, "", c.limit, c.fill, "s" + std::to_string(n) + ".bin"), expected);

        const std::string hex = path("in" + std::to_string(n) + ".hex");
        write_file(hex, format_intel_hex(image, c.limit, c.start));
        EXPECT_EQ(convert(hex, "-intel", c.limit, c.fill, "h" + std::to_string(n) + ".bin"), expected);

        const BinaryRange range = find_binary_range(image, c.limit);
        ASSERT_TRUE(range.hasCode);
        // binary_image leaves out the holes before the first and after the last used address, so
        // it is compared with that part of expected. The + 1 is there because last is inclusive.
        EXPECT_EQ(binary_image(image, range),
                  expected.substr(range.first, static_cast<uint32_t>(range.last) - range.first + 1));
        ++n;
    }
}

}  // namespace
}  // namespace tolva
