#pragma once
// Reads back the code labels of a debug-information file that `tolva -g`
// wrote (docs/manual.md, chapter 13): the header, whose size its third and
// fourth bytes give, the four bytes of the processor family, the source file
// names up to a 00, then the symbols up to a 00, each a length byte, the name,
// a flags byte and a value of 2 bytes, or 4 when bit 7 of the flags is set.
// The line records after them are not needed and not read.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tolva {

/// The code labels of the file by address: the symbols whose flags mark a
/// code label (bits 4 to 6 zero) and whose value is an address, the first
/// name of an address kept. False, with `error` set, when the file is no
/// debug file or ends inside its symbols.
bool read_debug_names(std::string_view content, std::map<uint16_t, std::string>& names, std::string& error);

}  // namespace tolva
