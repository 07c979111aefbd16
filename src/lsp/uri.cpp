/*
 * Converts between file URIs and paths one byte at a time, and brings file names to one absolute
 * spelling so that they can be compared as strings.
 */
#include "lsp/uri.h"

#include <cctype>
#include <filesystem>

namespace tolva::lsp {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The parameter is unsigned because isalnum is undefined for negative values other than EOF. "/"
// is kept so that folder separators survive.
bool kept_in_uri(unsigned char c) {
    return std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string path_of_uri(const std::string& uri) {
    static const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return "";
    std::string path;
    for (size_t i = scheme.size(); i < uri.size(); ++i) {
        // An incomplete or malformed escape such as "%2" or "%zz" is copied as it stands. "%20"
        // gives 2 * 16 + 0 = 32, a space.
        if (uri[i] == '%' && i + 2 < uri.size() && hex_digit(uri[i + 1]) >= 0 && hex_digit(uri[i + 2]) >= 0) {
            path += static_cast<char>(hex_digit(uri[i + 1]) * 16 + hex_digit(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

std::string uri_of_path(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Without the cast a negative char would give a negative index into `digits`.
        const auto byte = static_cast<unsigned char>(c);
        if (kept_in_uri(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 15];
        }
    }
    return uri;
}

std::string absolute_path(const std::string& name) {
    std::error_code ignored;
    // Normalising works on the text alone: "/a/./b/../c" becomes "/a/c" without resolving links.
    // On an error the result is empty.
    return std::filesystem::absolute(name, ignored).lexically_normal().string();
}

}  // namespace tolva::lsp
