#pragma once
// Reading a debug-information file that `tolva -g` wrote (docs/manual.md,
// chapter 13) part by part: a cursor over its bytes that reports running past
// the end, and the parts before the line records: the header, whose size its
// third and fourth bytes give, the four bytes of the processor family, the
// source file names up to a 00, the symbols up to a 00, each a length byte,
// the name, a flags byte and a value of 2 bytes, or 4 when bit 7 of the flags is set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::debug_file {

inline constexpr uint8_t wideValue = 0x80;
inline constexpr size_t familyCodeLength = 4;

class ByteCursor {
  public:
    explicit ByteCursor(std::string_view content) : content(content) {}

    bool at_end() const { return position >= content.size(); }

    bool read(uint8_t& value) {
        if (position >= content.size()) return false;
        value = static_cast<uint8_t>(content[position++]);
        return true;
    }

    bool skip(size_t count) {
        if (content.size() - position < count) return false;
        position += count;
        return true;
    }

    bool read_text(size_t length, std::string& text) {
        if (content.size() - position < length) return false;
        text.assign(content.substr(position, length));
        position += length;
        return true;
    }

    bool read_big_endian(size_t width, uint32_t& value) {
        value = 0;
        for (size_t i = 0; i < width; ++i) {
            uint8_t byte = 0;
            if (!read(byte)) return false;
            value = (value << 8) | byte;
        }
        return true;
    }

  private:
    std::string_view content;
    size_t position = 0;
};

/// Past the header and the processor family; false for a file that is no debug file.
inline bool skip_header(std::string_view content, ByteCursor& cursor) {
    if (content.size() < 6 || content.substr(0, 4) != "INFO") return false;
    const int high = content[4] - '0';
    const int low = content[5] - '0';
    if (high < 0 || high >= 64 || low < 0 || low >= 64) return false;
    return cursor.skip(static_cast<size_t>(high * 64 + low) + familyCodeLength);
}

/// The source file names, in the order of their numbers; false when the file ends inside them.
inline bool read_file_names(ByteCursor& cursor, std::vector<std::string>& names) {
    for (;;) {
        uint8_t length = 0;
        if (!cursor.read(length)) return false;
        if (length == 0) return true;
        std::string name;
        if (!cursor.read_text(length, name)) return false;
        names.push_back(std::move(name));
    }
}

/// One symbol: false at the 00 that ends them (`ended` set) or when the file ends inside it.
inline bool read_symbol(ByteCursor& cursor, std::string& name, uint8_t& flags, uint32_t& value, bool& ended) {
    uint8_t length = 0;
    ended = false;
    if (!cursor.read(length)) return false;
    if (length == 0) {
        ended = true;
        return false;
    }
    if (!cursor.read_text(length, name) || !cursor.read(flags)) return false;
    return cursor.read_big_endian((flags & wideValue) != 0 ? 4 : 2, value);
}

/// Every symbol up to the 00 that ends them, each handed to `take(name, flags, value)`; false when
/// the file ends inside them.
template <typename Take>
bool read_symbols(ByteCursor& cursor, Take take) {
    for (;;) {
        std::string name;
        uint8_t flags = 0;
        uint32_t value = 0;
        bool ended = false;
        if (!read_symbol(cursor, name, flags, value, ended)) return ended;
        take(name, flags, value);
    }
}

}  // namespace tolva::debug_file
