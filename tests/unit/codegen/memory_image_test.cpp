// Tests for the target memory image and its usage bitmap.

#include "codegen/memory_image.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tolva {
namespace {

// Counts used addresses and bytes that differ from `fill` over the whole image.
struct ImageCensus {
    uint32_t used = 0;
    // Counted separately from `used`: a stored byte equal to the fill value raises `used` alone,
    // while a stale byte without a mark raises this one alone.
    uint32_t notFill = 0;
};

ImageCensus census(const MemoryImage& image, uint8_t fill) {
    ImageCensus c;
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 after 0xFFFF and never
    // reach an end beyond it.
    for (uint32_t a = 0; a < MemoryImage::imageSize; ++a) {
        const MemoryImage::Probe p = image.probe_byte(static_cast<uint16_t>(a));
        c.used += p.used ? 1u : 0u;
        c.notFill += p.byte != fill ? 1u : 0u;
    }
    return c;
}

TEST(MemoryImageTest, FreshImageIsFilledWithFFAndUnused) {
    const MemoryImage image;
    EXPECT_EQ(image.fill_byte(), 0xFF);
    const ImageCensus c = census(image, 0xFF);
    EXPECT_EQ(c.used, 0u);
    EXPECT_EQ(c.notFill, 0u);
    for (uint32_t i = 0; i < MemoryImage::bitmapSize; ++i) {
        // ASSERT stops at the first wrong byte, so a broken bitmap does not report a failure for
        // every index.
        ASSERT_EQ(image.bitmap_byte(static_cast<uint16_t>(i)), 0) << i;
    }
}

TEST(MemoryImageTest, InitImageSetsFillByteAndResetsEverything) {
    MemoryImage image;
    // The lowest address, one in the middle and the highest are written, so a reset that misses
    // either end shows up in the census.
    image.store_byte(0x0000, 0x12);
    image.store_byte(0x1234, 0x56);
    image.store_byte(0xFFFF, 0x9A);

    image.init_image(0x00);
    EXPECT_EQ(image.fill_byte(), 0x00);
    ImageCensus c = census(image, 0x00);
    EXPECT_EQ(c.used, 0u);
    EXPECT_EQ(c.notFill, 0u);

    // The second round repeats the reset on a used image with the other fill value; one more store
    // makes sure there is a mark to clear again.
    image.store_byte(0x0042, 0x77);
    image.init_image(0xFF);
    EXPECT_EQ(image.fill_byte(), 0xFF);
    c = census(image, 0xFF);
    EXPECT_EQ(c.used, 0u);
    EXPECT_EQ(c.notFill, 0u);
}

TEST(MemoryImageTest, StoreKeepsLowEightBitsAndMarksOnlyThatAddress) {
    MemoryImage image;
    image.init_image(0x00);
    // The argument is wider than a byte: of 0xDEADBEEF the low eight bits, 0xEF, remain.
    image.store_byte(0x0100, 0xDEADBEEFu);
    const MemoryImage::Probe p = image.probe_byte(0x0100);
    EXPECT_EQ(p.byte, 0xEF);
    EXPECT_TRUE(p.used);
    EXPECT_EQ(image.byte_at(0x0100), 0xEF);

    // Neighbours stay unused and keep the fill byte.
    EXPECT_EQ(image.probe_byte(0x00FF).byte, 0x00);
    EXPECT_FALSE(image.probe_byte(0x00FF).used);
    EXPECT_FALSE(image.used(0x0101));
    // The neighbour checks cover two addresses; the census shows that no other address was marked
    // or changed either.
    const ImageCensus c = census(image, 0x00);
    EXPECT_EQ(c.used, 1u);
    EXPECT_EQ(c.notFill, 1u);
}

TEST(MemoryImageTest, StoringAFillValueStillMarksTheAddress) {
    MemoryImage image;  // fill 0xFF
    // The byte is the same before and after this store, so the mark is what tells a written
    // address from an untouched one.
    image.store_byte(0x0200, 0xFF);
    EXPECT_TRUE(image.used(0x0200));
    EXPECT_EQ(image.byte_at(0x0200), 0xFF);
}

TEST(MemoryImageTest, LaterStoreReplacesByteAndKeepsMark) {
    MemoryImage image;
    image.store_byte(0x0300, 0x11);
    image.store_byte(0x0300, 0x22);
    EXPECT_EQ(image.probe_byte(0x0300).byte, 0x22);
    EXPECT_TRUE(image.probe_byte(0x0300).used);
}

TEST(MemoryImageTest, BitmapBitOrder) {
    // Address a is bit (a mod 8) of bitmap byte (a div 8), bit 0 least significant.
    struct Case {
        uint16_t address;
        uint16_t bitmapIndex;
        uint8_t bitmapValue;
    };
    // For 0x0FFF, 4095 div 8 is 511 (0x01FF) and 4095 mod 8 is 7, giving 0x80. The pair 0x0FFF and
    // 0x1000 crosses from the top bit of one bitmap byte to the lowest bit of the next.
    const Case cases[] = {
        {0x0000, 0x0000, 0x01},
        {0x000A, 0x0001, 0x04},
        {0x0007, 0x0000, 0x80},
        {0x0FFF, 0x01FF, 0x80},
        {0x1000, 0x0200, 0x01},
        {0xFFFF, 0x1FFF, 0x80},
    };
    for (const Case& c : cases) {
        // A new image for each address leaves one mark in the bitmap, so both the expected value
        // and the zeros elsewhere are exact.
        MemoryImage image;
        image.store_byte(c.address, 0x5A);
        EXPECT_EQ(image.bitmap_byte(c.bitmapIndex), c.bitmapValue) << std::hex << c.address;
        for (uint32_t i = 0; i < MemoryImage::bitmapSize; ++i) {
            if (i != c.bitmapIndex) {
                ASSERT_EQ(image.bitmap_byte(static_cast<uint16_t>(i)), 0) << std::hex << c.address << " " << i;
            }
        }
    }
}

TEST(MemoryImageTest, MarksInOneBitmapByteAccumulate) {
    MemoryImage image;
    image.store_byte(0x0008, 1);  // bit 0 of byte 1
    image.store_byte(0x000A, 2);  // bit 2
    image.store_byte(0x000F, 3);  // bit 7
    // 0x01 + 0x04 + 0x80 is 0x85: a store must add its bit to the bitmap byte, since replacing the
    // byte would leave 0x80.
    EXPECT_EQ(image.bitmap_byte(1), 0x85);
    EXPECT_TRUE(image.used(0x0008));
    EXPECT_FALSE(image.used(0x0009));
    EXPECT_TRUE(image.used(0x000A));
    EXPECT_FALSE(image.used(0x000B));
    EXPECT_TRUE(image.used(0x000F));
}

}  // namespace
}  // namespace tolva
