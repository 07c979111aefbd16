/*
 * Checks the helpers that append fixed-width number and text fields, first on a std::string, then
 * on a FixedLine of limited capacity.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text_format.h"

namespace tolva {
namespace {

TEST(TextFormat, FieldsMatchTheirPrintfForms) {
    struct Case {
        int64_t value;
        size_t width;
        const char* expected;
    };
    // The width is a minimum: 100 in a field of 2 keeps its three digits.
    const Case decimals[] = {
        {0, 10, "         0"},          {7, 2, " 7"},   {42, 2, "42"},   {100, 2, "100"},
        {-1, 10, "        -1"},         {65535, 10, "     65535"},
        {INT32_MIN, 10, "-2147483648"}, {INT32_MAX, 10, "2147483647"},
    };
    for (const Case& c : decimals) {
        std::string line = "x";
        append_decimal(line, c.value, c.width);
        EXPECT_EQ(line, std::string("x") + c.expected) << c.value;
    }

    // For hex the width is exact: 0xFFFFFFFF in 4 digits keeps only the low ones, and 0x0A in 8 is
    // filled with zeros.
    std::string line;
    append_hex(line, 0xFFFFFFFFu, 4);
    append_hex(line, 0x0A, 8);
    EXPECT_EQ(line, "ffff0000000a");

    line.clear();
    append_right(line, "abc", 5);
    append_right(line, "longer than five", 5);
    EXPECT_EQ(line, "  abclonger than five");
}

TEST(TextFormat, AFixedLineTakesTheSameFieldsAndDropsWhatDoesNotFit) {
    FixedLine line;
    append_hex(line, 0xBEEFu, 4);
    line += " : ";
    append_decimal(line, -12, 5);
    line += '|';
    append_right(line, "ab", 4);
    EXPECT_EQ(line.view(), "beef :   -12|  ab");

    line.clear();
    // Two places stay free, so y and z still fit; the exclamation mark and everything appended
    // later are dropped.
    line.append(FixedLine::capacity - 2, 'x');
    line += "yz!";
    line += '?';
    line.append(3, ' ');
    EXPECT_EQ(line.view().size(), FixedLine::capacity);
    EXPECT_EQ(line.view().substr(FixedLine::capacity - 3), "xyz");
}

}  // namespace
}  // namespace tolva
