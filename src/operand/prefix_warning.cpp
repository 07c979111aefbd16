#include "operand/prefix_warning.h"

#include <string>

#include "ascii.h"
#include "reporter.h"
#include "tolva/warnings.h"

namespace tolva {

namespace {

/// The character after the string whose opening quote is at `p`, or the line's end.
const char* after_string(const char* p) {
    const char quote = *p++;
    while (*p != quote && *p != '\n' && *p != '\0') ++p;
    return *p == quote ? p + 1 : p;
}

bool ends_line(char c) { return c == '\n' || c == '\0' || c == ';'; }

/// The ")" that closes the "(" at `open`, or null when the line ends first.
const char* matching_parenthesis(const char* open) {
    int depth = 0;
    for (const char* p = open; !ends_line(*p);) {
        if (*p == '\'' || *p == '"') {
            p = after_string(p);
            continue;
        }
        if (*p == '(') ++depth;
        if (*p == ')' && --depth == 0) return p;
        ++p;
    }
    return nullptr;
}

/// Where the expression that goes on at `p` ends: at a "," or a ")" or "]"
/// outside its own parentheses, at a comment or at the line's end.
const char* expression_end(const char* p) {
    int depth = 0;
    while (!ends_line(*p)) {
        if (*p == '\'' || *p == '"') {
            p = after_string(p);
            continue;
        }
        if (*p == '(') ++depth;
        if ((*p == ')' || *p == ']') && depth-- == 0) break;
        if (*p == ',' && depth == 0) break;
        ++p;
    }
    return p;
}

std::string_view without_blanks_at_end(const char* first, const char* last) {
    while (last > first && ascii::is_blank(last[-1])) --last;
    return {first, static_cast<size_t>(last - first)};
}

/// `high` for `hi`, `low` for `lo`, in the letter case of the word as written.
std::string function_name(std::string_view word) {
    const bool upper = word.back() >= 'A' && word.back() <= 'Z';
    const bool high = word[0] == 'h' || word[0] == 'H';
    return std::string(word) + (high ? (upper ? "GH" : "gh") : (upper ? "W" : "w"));
}

}  // namespace

void warn_prefix_beyond_parentheses(Reporter& reporter, std::string_view word) {
    const char* const open = ascii::skip_blanks(word.data() + word.size());
    const char* const close = matching_parenthesis(open);
    if (close == nullptr) return;
    const char* const restStart = close + 1;
    const std::string_view rest = without_blanks_at_end(restStart, expression_end(restStart));
    if (rest.empty()) return;
    const char* const insideStart = ascii::skip_blanks(open + 1);
    const std::string inside(without_blanks_at_end(insideStart, close));
    const std::string text = std::string(word) + " applies to the whole expression; write " + function_name(word) +
                             "(" + inside + ")" + std::string(rest) + " or (" + std::string(word) + " " + inside +
                             ")" + std::string(rest);
    reporter.warn(Warning::hiPrefix, text, word.data());
}

}  // namespace tolva
