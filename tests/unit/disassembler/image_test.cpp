// Reading the image: the format by extension or content, the records at
// their addresses, and the files that are refused.

#include <gtest/gtest.h>

#include <string>

#include "images/image.h"

namespace tolva {
namespace {

// Checks how image_format picks a format and how read_image fills an Image, on short texts held in
// memory. The first test covers the choice; the others pass the format themselves and look at the
// stored bytes, the end address or the refusal.
TEST(ImageFormat, ExtensionFirstThenContent) {
    struct Row {
        const char* name;
        std::string content;
        ImageFormat format;
    };
    // A known extension wins even over content that contradicts it. Without one, a record mark
    // counts only when a fitting character follows, so "Sx" is binary. A dot in a directory name
    // is no extension.
    const Row rows[] = {
        {"prog.hex", "\x01\x02", ImageFormat::records},
        {"PROG.S19", "", ImageFormat::records},
        {"prog.bin", ":00000001FF\n", ImageFormat::binary},
        {"prog", ":00000001FF\n", ImageFormat::records},
        {"prog", "\n  S1030000FC\n", ImageFormat::records},
        {"prog", std::string(":\0", 2), ImageFormat::binary},
        {"prog", "Sx", ImageFormat::binary},
        {"dir.hex/prog", "\x83", ImageFormat::binary},
    };
    for (const Row& row : rows) EXPECT_EQ(image_format(row.name, row.content), row.format) << row.name;
}

TEST(ReadImage, RecordsPlaceTheirBytesAtTheirAddresses) {
    // 23 01 83 at 0010h; 83 00 at 0020h; the checksums worked out by hand.
    const std::string hex = ":03001000230183 46\r\n:00000001FF\n";
    const std::string srecords = "S00600004844521B\nS10500208300 57\nS9030000FC\n";
    for (const std::string& content : {hex, srecords}) {
        // The blanks only set the checksums apart for the reader and must go before parsing. For
        // the first record 03h+10h+23h+01h+83h is bah, and 100h - bah gives 46h.
        std::string withoutBlanks;
        for (const char c : content) {
            if (c != ' ') withoutBlanks += c;
        }
        Image image;
        std::string error;
        ASSERT_TRUE(read_image(withoutBlanks, ImageFormat::records, image, error)) << error;
        const bool isHex = content == hex;
        const uint32_t start = isHex ? 0x10 : 0x20;
        EXPECT_FALSE(image.has(start - 1));
        EXPECT_TRUE(image.has(start));
        EXPECT_EQ(image.bytes[start], isHex ? 0x23 : 0x83);
        EXPECT_EQ(image.bytes[start + 1], isHex ? 0x01 : 0x00);
        EXPECT_EQ(image.end, start + (isHex ? 3 : 2));
    }
}

TEST(ReadImage, RefusesBadRecordsAndOversizedBinaries) {
    // In turn: a checksum of 47h where 46h is right, a count of 5 with only four bytes after it,
    // and an unknown first letter.
    const std::string bad[] = {":0300100023018347\n", "S10500208300\n", "X1234\n"};
    for (const std::string& content : bad) {
        Image image;
        std::string error;
        EXPECT_FALSE(read_image(content, ImageFormat::records, image, error)) << content;
        EXPECT_EQ(error, "line 1 is no valid record");
    }
    Image image;
    std::string error;
    EXPECT_TRUE(read_image(std::string(65536, '\x83'), ImageFormat::binary, image, error));
    // The end is one past 0ffffh, so it needs more than 16 bits.
    EXPECT_EQ(image.end, 65536U);
    Image tooLarge;
    EXPECT_FALSE(read_image(std::string(65537, '\x83'), ImageFormat::binary, tooLarge, error));
}

}  // namespace
}  // namespace tolva
