/*
 * Turns a debug file's content into a list of addresses with their source lines. One cursor passes
 * the header, the file names and the symbols in that order, because each part starts where the one
 * before ends. The names are kept, since the line records refer to them by number.
 */
#include "images/debug_lines.h"

#include "images/debug_file_cursor.h"

namespace tolva {

namespace {

constexpr uint8_t longRecord = 0x80;

using debug_file::ByteCursor;

bool skip_symbols(ByteCursor& cursor) {
    return debug_file::read_symbols(cursor, [](const std::string&, uint8_t, uint32_t) {});
}

// `lines` must come in empty: its emptiness tells that no record precedes.
bool read_records(ByteCursor& cursor, const std::vector<std::string>& files, std::vector<DebugLine>& lines) {
    DebugLine current;
    for (;;) {
        uint8_t first = 0;
        // Data that stops before the first record is accepted; after a record, the closing 00 is
        // required.
        if (!cursor.read(first)) return cursor.at_end() && lines.empty();
        if (first == 0) return true;
        if ((first & longRecord) != 0) {
            const size_t file = first & ~longRecord;
            uint32_t line = 0;
            uint32_t address = 0;
            if (file >= files.size() || !cursor.read_big_endian(2, line) || !cursor.read_big_endian(2, address)) {
                return false;
            }
            current = DebugLine{static_cast<uint16_t>(address), files[file], line};
        } else {
            uint8_t addressStep = 0;
            if (lines.empty() || !cursor.read(addressStep)) return false;
            current.line += first;
            current.address = static_cast<uint16_t>(current.address + addressStep);
        }
        lines.push_back(current);
    }
}

}  // namespace

bool read_debug_lines(std::string_view content, std::vector<DebugLine>& lines, std::string& error) {
    ByteCursor cursor(content);
    if (!debug_file::skip_header(content, cursor)) {
        error = "no debug-information file";
        return false;
    }
    std::vector<std::string> files;
    if (!debug_file::read_file_names(cursor, files) || !skip_symbols(cursor)) {
        error = "the debug-information file ends inside its symbols";
        return false;
    }
    if (!read_records(cursor, files, lines)) {
        error = "the debug-information file ends inside its line records or names no file of its own";
        return false;
    }
    return true;
}

}  // namespace tolva
