#pragma once
// ASCII character classes and case conversions: source text, names and
// options are compared and converted byte by byte, whatever the host's locale.

namespace tolva::ascii {

constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(char c) { return is_upper(c) || is_lower(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
/// A space or a tab, the blanks between the fields of a line.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
/// The first character at or after `p` that is no blank.
constexpr const char* skip_blanks(const char* p) {
    while (is_blank(*p)) ++p;
    return p;
}
/// A blank or one of the line and page controls, as C's isspace has them.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

/// The value of a hexadecimal digit, either case; -1 for any other character.
constexpr int hex_digit_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace tolva::ascii
