/*
 * Cuts a line into words in one scan from left to right, choosing a branch by the character at the
 * current position. Each branch either moves the position forward or ends the scan, and the place
 * where the scan ends also marks where a comment begins.
 */
#include "firmware_tests/line_words.h"

#include <cctype>
#include <string_view>

namespace tolva::firmware_tests {

namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool is_sign(char c) { return std::string_view("=!<>&,[]").find(c) != std::string_view::npos; }

/// The length of the sign at `at`: two for == != <= >= and .., else one.
size_t sign_length(const std::string& line, size_t at) {
    // At the last character substr yields a single character, which matches no pair, so the length
    // is one.
    const std::string_view pair = std::string_view(line).substr(at, 2);
    return pair == "==" || pair == "!=" || pair == "<=" || pair == ">=" || pair == ".." ? 2 : 1;
}

std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t end = text.size();
    while (first < end && is_space(text[first])) ++first;
    while (end > first && is_space(text[end - 1])) --end;
    return text.substr(first, end - first);
}

}  // namespace

LineWords split_line(const std::string& line) {
    LineWords result;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (is_space(c)) {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The word keeps its opening quote and loses the closing one, which lets is_quoted
            // tell a quoted text from a bare word later. A # between the quotes is jumped over and
            // starts no comment.
            const size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                result.error = "a quoted name without its closing quote";
                return result;
            }
            result.words.push_back(line.substr(at, close - at));
            at = close + 1;
        } else if (is_sign(c) || line.compare(at, 2, "..") == 0) {
            const size_t length = sign_length(line, at);
            result.words.push_back(line.substr(at, length));
            at += length;
        } else {
            const size_t start = at;
            // One dot alone stays inside a word, so p2.3 is one word, while 0x20..0x21 gives
            // three: the two numbers and the sign between them.
            while (at < line.size() && !is_space(line[at]) && !is_sign(line[at]) && line[at] != '#' &&
                   line[at] != '"' && line.compare(at, 2, "..") != 0) {
                ++at;
            }
            result.words.push_back(line.substr(start, at - start));
        }
    }
    result.text = trimmed(line.substr(0, at));
    return result;
}

bool is_quoted(const std::string& word) { return !word.empty() && word[0] == '"'; }

std::string unquoted(const std::string& word) { return is_quoted(word) ? word.substr(1) : word; }

}  // namespace tolva::firmware_tests
