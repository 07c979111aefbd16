#pragma once
// Binary expected outputs written as text: a file NAME.bytes stands for the
// file NAME and holds its bytes as pairs of hexadecimal digits. Blanks and
// line breaks between the pairs are free, and "#" starts a comment that runs
// to the end of its line.

#include <optional>
#include <string>
#include <string_view>

namespace tolva::cases {

inline constexpr std::string_view byteDumpSuffix = ".bytes";

/// The bytes a dump stands for; nothing when it holds anything but pairs of
/// hexadecimal digits, blanks and comments.
inline std::optional<std::string> bytes_of_dump(std::string_view dump) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t at = 0; at < dump.size();) {
        const char c = dump[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
        } else if (c == '#') {
            at = dump.find('\n', at);
            if (at == std::string_view::npos) break;
        } else {
            if (at + 1 >= dump.size() || digit(c) < 0 || digit(dump[at + 1]) < 0) return std::nullopt;
            bytes.push_back(static_cast<char>(digit(c) * 16 + digit(dump[at + 1])));
            at += 2;
        }
    }
    return bytes;
}

}  // namespace tolva::cases
