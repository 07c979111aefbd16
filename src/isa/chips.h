#pragma once
// The chips of the family as data: one row per chip with its twins, its
// memories, its features and its instruction set.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "isa/instruction_table.h"

namespace tolva::isa {

struct Chip {
    std::string_view name;  ///< as Intel names it, e.g. "8048", "80C49"
    /// The chips that are this one with another program memory (ROM-less or
    /// EPROM), the same in everything else; unused entries are empty.
    std::array<std::string_view, 2> twins;
    /// The program memory on the named chip, in bytes.
    uint16_t programMemory;
    /// The program memory that jmp and call reach, external memory included.
    uint16_t addressSpace;
    /// The internal data memory (registers, stack and RAM), in bytes.
    uint16_t dataMemory;
    FeatureMask features;
    InstructionSet instructionSet;

    constexpr bool has(Feature feature) const { return (features & bit(feature)) != 0; }
};

/// Every chip: the 8048 line, the UPI-41 and UPI-42, the 8021 and 8022, the CMOS chips.
std::span<const Chip> chips();

/// The chip of that name or of one of its twins, in any letter case; null for none.
const Chip* find_chip(std::string_view name);

/// The chip's own spelling of `name`, which names it or one of its twins in
/// any letter case: "80C39" for "80c39".
std::string_view spelling_of(const Chip& chip, std::string_view name);

/// Whether a row is an instruction of the chip.
bool chip_has(const Chip& chip, const InstructionRow& row);

}  // namespace tolva::isa
