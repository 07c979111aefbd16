#pragma once
// Reads the line records of a debug-information file that `tolva -g` wrote
// (docs/manual.md, chapter 13): after the symbols, in the order of the
// addresses, a record for each source line that placed bytes in the code
// segment (a macro expansion at the line of its call): a long record of five
// bytes (80h plus the file number, the line, the address) or a short one of
// two (the increase of the line and of the address since the record before),
// up to a 00.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolva {

struct DebugLine {
    uint16_t address = 0;
    std::string file;  ///< as the assembler opened it
    uint32_t line = 0;
};

/// The file's line records, none for a file that stops after its symbols
/// (an assembly whose first pass failed). False, with `error` set, when the
/// file is no debug file, ends inside a record or names a file it has not.
bool read_debug_lines(std::string_view content, std::vector<DebugLine>& lines, std::string& error);

}  // namespace tolva
