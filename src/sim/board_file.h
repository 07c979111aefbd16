#pragma once
// The board file: one statement a line, `#` to the end of a line a comment,
// words in any letter case, numbers in Tolva's forms (decimal, 0x12, 12h,
// 0b1010, 1010b, $12). See BoardDescription (board.h) for each statement:
//
//   xram 256
//   wire t0 = p1.0
//   drive p1 = 0xfe
//   drive t1 = 0
//   at 1200 drive t1 = 1
//   pulse int low 3 every 53 from 49
//   expander
//   tie p4 p6
//   analog an0 = 128
//   at 500 host data 0x12
//   at 500 host command 0x34
//   at 900 host read

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sim/board.h"

namespace tolva::sim {

/// A statement of a board file that could not be read: its line (from 1) and what is wrong.
struct BoardError {
    int line;
    std::string message;
};

/// A number in one of Tolva's forms, in any letter case: digits (decimal),
/// 0x, $ (hexadecimal), 0b, % (binary), or decimal digits first
/// with a radix letter h, b, o, q or d at the end; nothing for another text or
/// a value past 64 bits.
std::optional<uint64_t> parse_board_number(std::string_view text);

/// The board that `text` describes, or the first error in it.
std::variant<BoardDescription, BoardError> parse_board(std::string_view text);

}  // namespace tolva::sim
