/*
 * Keeps the text of the open buffers by path and applies the client's edits to it. Positions
 * become byte offsets through offset_of, which clamps a position that is too large, so an edit
 * always has a valid range to replace. line_of walks the text the same way, but yields a line's
 * content.
 */
#include "lsp/documents.h"

#include <algorithm>

namespace tolva::lsp {

void Documents::open(const std::string& path, std::string text) { buffers[path] = std::move(text); }

void Documents::change(const std::string& path, const std::vector<TextChange>& changes) {
    // A path that is not open gets an empty buffer here, which the changes then fill.
    std::string& text = buffers[path];
    for (const TextChange& change : changes) {
        if (change.wholeText) {
            text = change.text;
            continue;
        }
        // Offsets are taken in the text as the earlier changes of the list left it, so the changes
        // must be applied in order.
        const size_t start = offset_of(text, change.start);
        // An end before the start becomes an insertion at the start; the subtraction below would
        // otherwise wrap around.
        const size_t end = std::max(start, offset_of(text, change.end));
        text.replace(start, end - start, change.text);
    }
}

void Documents::close(const std::string& path) { buffers.erase(path); }

const std::string* Documents::text_of(const std::string& path) const {
    const auto found = buffers.find(path);
    return found == buffers.end() ? nullptr : &found->second;
}

std::vector<std::string> Documents::paths() const {
    std::vector<std::string> names;
    for (const auto& [path, text] : buffers) names.push_back(path);
    return names;
}

size_t offset_of(std::string_view text, TextPosition position) {
    size_t offset = 0;
    for (uint32_t line = 0; line < position.line; ++line) {
        const size_t lineBreak = text.find('\n', offset);
        if (lineBreak == std::string_view::npos) return text.size();
        offset = lineBreak + 1;
    }
    const size_t lineEnd = std::min(text.find('\n', offset), text.size());
    return std::min(offset + position.character, lineEnd);
}

std::string_view line_of(std::string_view text, uint32_t line) {
    size_t start = 0;
    for (uint32_t skipped = 0; skipped < line; ++skipped) {
        const size_t lineBreak = text.find('\n', start);
        if (lineBreak == std::string_view::npos) return {};
        start = lineBreak + 1;
    }
    size_t end = std::min(text.find('\n', start), text.size());
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

}  // namespace tolva::lsp
