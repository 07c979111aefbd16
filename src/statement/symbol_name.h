#pragma once
// A name kept in place when it is short.

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tolva {

/// A name followed by a zero byte: a symbol's name, or the label of the
/// statement being assembled. A name of up to 31 bytes (every name the lexer
/// delivers) is kept in place, so storing it copies a few words; a longer one
/// has an allocation of its own.
class SymbolName {
  public:
    static constexpr size_t inPlace = 31;

    SymbolName() : length(0) { shortText[0] = '\0'; }
    SymbolName(std::string_view text) : length(text.size()) {
        if (length <= inPlace) [[likely]] copy_in_place(text);
        else copy_apart(text);
    }
    SymbolName(const char* text) : SymbolName(std::string_view(text)) {}
    SymbolName(const std::string& text) : SymbolName(std::string_view(text)) {}
    SymbolName(const SymbolName& other) : SymbolName(other.view()) {}
    SymbolName& operator=(const SymbolName& other);
    ~SymbolName() = default;

    /// Makes `text` the name. (An earlier long name's allocation is kept
    /// until a long name replaces it or the name goes; a short name never
    /// reads it.)
    void assign(std::string_view text) {
        length = text.size();
        if (length <= inPlace) [[likely]] copy_in_place(text);
        else copy_apart(text);
    }
    void clear() {
        length = 0;
        shortText[0] = '\0';
    }
    bool empty() const { return length == 0; }

    const char* data() const { return length <= inPlace ? shortText.data() : longText.get(); }
    size_t size() const { return length; }
    /// The name as a C string: a zero byte in the name ends it there.
    const char* c_str() const { return data(); }
    std::string_view view() const { return {data(), length}; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const SymbolName& a, std::string_view b) { return a.view() == b; }

  private:
    /// Copies the name and a zero byte in two overlapping pieces (or three
    /// single bytes), which leaves the rest of the array as it was.
    void copy_in_place(std::string_view text) {
        char* to = shortText.data();
        const char* from = text.data();
        if (length >= 8) {
            if (length >= 16) {
                std::memcpy(to, from, 16);
                std::memcpy(to + length - 16, from + length - 16, 16);
            } else {
                std::memcpy(to, from, 8);
                std::memcpy(to + length - 8, from + length - 8, 8);
            }
        } else if (length >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + length - 4, from + length - 4, 4);
        } else if (length > 0) {
            to[0] = from[0];
            to[length / 2] = from[length / 2];
            to[length - 1] = from[length - 1];
        }
        to[length] = '\0';
    }
    void copy_apart(std::string_view text);

    std::array<char, inPlace + 1> shortText;
    size_t length;
    std::unique_ptr<char[]> longText;
};

}  // namespace tolva
