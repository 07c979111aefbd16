#pragma once
// The few number and text fields of listing lines, appended to a line
// without a format parser: listing every source line and every symbol
// through printf-style formatting costs more than assembling the line.
// The fields go into a std::string or into a `FixedLine`.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tolva {

/// A line of bounded length put together in place, without the checks and
/// terminators of a growing string. Text beyond `capacity` is dropped; the
/// listing sizes its source lines so that this never happens.
class FixedLine {
  public:
    static constexpr size_t capacity = 320;

    void clear() { length = 0; }
    FixedLine& operator+=(char c) {
        if (length < capacity) text[length++] = c;
        return *this;
    }
    FixedLine& operator+=(std::string_view more) { return append(more.data(), more.size()); }
    FixedLine& append(const char* more, size_t count) {
        count = std::min(count, capacity - length);
        std::memcpy(text + length, more, count);
        length += count;
        return *this;
    }
    FixedLine& append(size_t count, char c) {
        count = std::min(count, capacity - length);
        std::memset(text + length, c, count);
        length += count;
        return *this;
    }
    std::string_view view() const { return {text, length}; }

  private:
    char text[capacity];
    size_t length = 0;
};

/// Appends the low `digits` hexadecimal digits of `value`, lower case (like "%0*x").
template <class Line>
void append_hex(Line& line, uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    char text[8];
    const int count = std::clamp(digits, 0, 8);
    for (int i = 0; i < count; ++i) text[i] = hex[(value >> (4 * (count - 1 - i))) & 0xFu];
    line.append(text, static_cast<size_t>(count));
}

/// The low `digits` hexadecimal digits of `value`, upper case (like "%0*X").
inline std::string upper_hex(uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += hex[(value >> shift) & 0xFu];
    return text;
}

/// Appends `value` in decimal, right-aligned in `width` characters (like "%*ld"); a
/// longer number is appended whole.
template <class Line>
void append_decimal(Line& line, int64_t value, size_t width) {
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
template <class Line>
void append_right(Line& line, std::string_view text, size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
}

}  // namespace tolva
