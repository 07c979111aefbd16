/*
 * Collects code labels by address from a debug file's symbols, stopping before the line records.
 * The file names are read only to bring the cursor to the first symbol.
 */
#include "images/debug_names.h"

#include "images/debug_file_cursor.h"

namespace tolva {

namespace {

constexpr uint8_t symbolKindBits = 0x70;

using debug_file::ByteCursor;

bool read_code_labels(ByteCursor& cursor, std::map<uint16_t, std::string>& names) {
    return debug_file::read_symbols(cursor, [&names](const std::string& name, uint8_t flags, uint32_t value) {
        // The low four flag bits play no part: flags 01h pass, while 10h and 80h do not.
        const bool codeLabel = (flags & symbolKindBits) == 0 && (flags & debug_file::wideValue) == 0;
        // `emplace` leaves an existing entry alone, so entries already in the caller's map also
        // win.
        if (codeLabel) names.emplace(static_cast<uint16_t>(value), name);
    });
}

}  // namespace

bool read_debug_names(std::string_view content, std::map<uint16_t, std::string>& names, std::string& error) {
    ByteCursor cursor(content);
    if (!debug_file::skip_header(content, cursor)) {
        error = "no debug-information file";
        return false;
    }
    std::vector<std::string> files;
    if (!debug_file::read_file_names(cursor, files) || !read_code_labels(cursor, names)) {
        error = "the debug-information file ends inside its symbols";
        return false;
    }
    return true;
}

}  // namespace tolva
