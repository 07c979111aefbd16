#pragma once
// What the end-to-end cases and the encoding fixtures share: the folder they
// live in, readable differences between expected and actual outputs, and test
// names made of the cases' names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_support.h"

namespace tolva::cases {

inline const std::filesystem::path casesDir = TOLVA_CASES_DIR;

using testing::lines_of;

/// The bytes of a file; empty when there is none (an optional part of a case).
inline std::string read_file(const std::filesystem::path& path) { return testing::read_file(path).value_or(""); }

inline bool is_text(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || byte == '\n' || byte == '\t' || byte == '\r' || byte == '\f';
    });
}

/// A readable difference: the first differing line of text with some context,
/// or the first differing byte of binary contents.
inline std::string difference(const std::string& expected, const std::string& actual) {
    std::ostringstream out;
    if (!is_text(expected) || !is_text(actual)) {
        size_t at = 0;
        while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
        out << "binary contents differ at offset " << at << " (expected " << expected.size() << " bytes, got "
            << actual.size() << ")";
        return out.str();
    }
    std::vector<std::string> want = lines_of(expected), got = lines_of(actual);
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    out << "first difference at line " << at + 1 << ":\n";
    for (size_t i = at >= 2 ? at - 2 : 0; i < at; ++i) out << "   " << want[i] << "\n";
    for (size_t i = at; i < std::min(want.size(), at + 4); ++i) out << " - " << want[i] << "\n";
    for (size_t i = at; i < std::min(got.size(), at + 4); ++i) out << " + " << got[i] << "\n";
    if (expected.size() != actual.size() && want == got) out << " (the line ends differ)\n";
    return out.str();
}

inline void expect_same(const std::string& what, const std::string& expected, const std::string& actual) {
    if (expected != actual) ADD_FAILURE() << what << " differs\n" << difference(expected, actual);
}

/// A test name made of a case name: every character but letters and digits becomes "_".
inline std::string test_name(std::string name) {
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

}  // namespace tolva::cases
