#pragma once
// The one comparison of mnemonics, keywords and macro-definition words.

#include <string_view>

#include "ascii.h"

namespace tolva {

/// The byte as the comparison sees it: with `ignoreCase` the ASCII letters A
/// to Z are a to z.
constexpr int folded_byte(char c, bool ignoreCase) {
    return static_cast<unsigned char>(ignoreCase ? ascii::to_lower(c) : c);
}

/// Compares byte by byte like a standard string comparison; with `ignoreCase`
/// the ASCII letters A to Z compare equal to a to z.
constexpr int name_compare(std::string_view a, std::string_view b, bool ignoreCase) {
    auto fold = [ignoreCase](char c) { return folded_byte(c, ignoreCase); };
    size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i) {
        int difference = fold(a[i]) - fold(b[i]);
        if (difference != 0) return difference;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

/// Whether `name_compare` finds the two equal; names of other lengths are
/// told apart without looking at their bytes.
constexpr bool names_equal(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (!ignoreCase || folded_byte(a[i], ignoreCase) != folded_byte(b[i], ignoreCase)) return false;
    }
    return true;
}

}  // namespace tolva
