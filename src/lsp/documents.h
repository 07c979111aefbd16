#pragma once
// The buffers the client has open, by absolute path, with their text as the
// client last sent it. Positions are lines and characters counted from 0;
// a character is a byte: the UTF-8 count that the server asks the client
// for, and the same as UTF-16's in the ASCII text of a source.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::lsp {

struct TextPosition {
    uint32_t line = 0;
    uint32_t character = 0;
};

struct TextChange {
    bool wholeText = true;  ///< false: `text` replaces the range from `start` to `end`
    TextPosition start;
    TextPosition end;
    std::string text;
};

class Documents {
  public:
    void open(const std::string& path, std::string text);
    void change(const std::string& path, const std::vector<TextChange>& changes);
    void close(const std::string& path);

    /// The open buffer's text, or null when the file is not open.
    const std::string* text_of(const std::string& path) const;
    std::vector<std::string> paths() const;

  private:
    std::map<std::string, std::string> buffers;
};

/// The offset of a position in a text; a position past a line's end or past
/// the last line is taken to be the line's end or the text's end.
size_t offset_of(std::string_view text, TextPosition position);

/// The text of one line (0-based) without its line break; empty past the end.
std::string_view line_of(std::string_view text, uint32_t line);

}  // namespace tolva::lsp
