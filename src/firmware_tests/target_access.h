#pragma once
// The registers, flags and memories that `set` and `expect` name: their
// values on the chip and its board, their widths, and how a message shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware_tests/operand_values.h"
#include "firmware_tests/test_file.h"
#include "sim/board.h"
#include "sim/machine.h"

namespace tolva::firmware_tests {

/// What the test knows of its last run or call.
struct LastRun {
    uint64_t cycles = 0;
    unsigned deepest = 0;
};

/// The values of the target's cells (one, or one per cell of a range), or
/// the failure that a range past the chip's memory is.
std::optional<std::string> read_target(const Target& target, const OperandValues& values, const sim::Machine& machine,
                                       const sim::Board& board, const LastRun& last, std::vector<uint64_t>& cells);

/// Sets the target's cells to `wanted`, or the failure: a value too wide, a cell past the memory.
std::optional<std::string> write_target(const Target& target, const OperandValues& values,
                                        const std::vector<uint64_t>& wanted, sim::Machine& machine, sim::Board& board);

/// The target as a message names it: `a`, `ram[0x20]`, `ram[0x20..0x22]`.
std::string target_name(const Target& target, const OperandValues& values);

/// A value as a message shows it: bytes and addresses in hex, counts and flags in decimal.
std::string shown(Target::Kind kind, uint64_t value);

}  // namespace tolva::firmware_tests
