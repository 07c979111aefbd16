#pragma once
// The one comparison of mnemonics, keywords and macro-definition words.

#include <string_view>

namespace tolva {

/// Compares byte by byte like a standard string comparison; with `ignoreCase`
/// the ASCII letters A to Z compare equal to a to z.
constexpr int name_compare(std::string_view a, std::string_view b, bool ignoreCase) {
    auto fold = [ignoreCase](unsigned char c) -> int {
        return ignoreCase && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    };
    size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i) {
        int difference = fold(static_cast<unsigned char>(a[i])) - fold(static_cast<unsigned char>(b[i]));
        if (difference != 0) return difference;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace tolva
