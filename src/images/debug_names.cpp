#include "images/debug_names.h"

namespace tolva {

namespace {

constexpr uint8_t wideValue = 0x80;
constexpr uint8_t symbolKindBits = 0x70;
constexpr size_t familyCodeLength = 4;

/// A cursor over the file that reports running past its end.
class ByteCursor {
  public:
    explicit ByteCursor(std::string_view content) : content(content) {}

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

bool skip_header(std::string_view content, ByteCursor& cursor) {
    if (content.size() < 6 || content.substr(0, 4) != "INFO") return false;
    const int high = content[4] - '0';
    const int low = content[5] - '0';
    if (high < 0 || high >= 64 || low < 0 || low >= 64) return false;
    return cursor.skip(static_cast<size_t>(high * 64 + low) + familyCodeLength);
}

bool skip_file_names(ByteCursor& cursor) {
    for (;;) {
        uint8_t length = 0;
        if (!cursor.read(length)) return false;
        if (length == 0) return true;
        if (!cursor.skip(length)) return false;
    }
}

bool read_symbols(ByteCursor& cursor, std::map<uint16_t, std::string>& names) {
    for (;;) {
        uint8_t length = 0;
        if (!cursor.read(length)) return false;
        if (length == 0) return true;
        std::string name;
        uint8_t flags = 0;
        uint32_t value = 0;
        if (!cursor.read_text(length, name) || !cursor.read(flags)) return false;
        if (!cursor.read_big_endian((flags & wideValue) != 0 ? 4 : 2, value)) return false;
        const bool codeLabel = (flags & symbolKindBits) == 0 && (flags & wideValue) == 0;
        if (codeLabel) names.emplace(static_cast<uint16_t>(value), name);
    }
}

}  // namespace

bool read_debug_names(std::string_view content, std::map<uint16_t, std::string>& names, std::string& error) {
    ByteCursor cursor(content);
    if (!skip_header(content, cursor)) {
        error = "no debug-information file";
        return false;
    }
    if (!skip_file_names(cursor) || !read_symbols(cursor, names)) {
        error = "the debug-information file ends inside its symbols";
        return false;
    }
    return true;
}

}  // namespace tolva
