#pragma once
// The few number and text fields of listing lines, appended to a line
// without a format parser: listing every source line and every symbol
// through printf-style formatting costs more than assembling the line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolva {

/// Appends the low `digits` hexadecimal digits of `value`, lower case (like "%0*x").
inline void append_hex(std::string& line, uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) line += hex[(value >> shift) & 0xFu];
}

/// Appends `value` in decimal, right-aligned in `width` characters (like "%*ld"); a
/// longer number is appended whole.
inline void append_decimal(std::string& line, int64_t value, size_t width) {
    char digits[24];
    size_t start = sizeof digits;
    uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--start] = '-';
    const size_t length = sizeof digits - start;
    if (length < width) line.append(width - length, ' ');
    line.append(digits + start, length);
}

/// Appends `text` right-aligned in `width` characters (like "%*s"); a longer text is appended whole.
inline void append_right(std::string& line, std::string_view text, size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
}

}  // namespace tolva
