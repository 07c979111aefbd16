#pragma once
// The instruction sets of the family. Each chip has one, which "--cpu" and the
// `cpu` statement choose; the chips of a set (an 8048 and its ROM-less and
// EPROM twins, say) run the same instructions.

#include <array>
#include <cstdint>

namespace tolva {

enum class InstructionSet : uint8_t {
    /// The 8048 and its relatives: the external bus, external data memory and two memory banks.
    mcs48,
    /// The UPI-41 and UPI-42 peripheral interfaces: a data bus buffer with its status register
    /// in place of the bus, no external memory and no memory banks.
    upi,
    /// The 80C48, 80C49 and 80C50: the 8048 set and `idl`.
    cmos,
    /// The 8021: port 0 and a reduced set, without interrupts, banks or bus.
    i8021,
    /// The 8022: the 8021 set with T0, interrupts and the A/D converter.
    i8022,
};

/// Every instruction set, in the order of their values.
inline constexpr std::array<InstructionSet, 5> instructionSets = {
    InstructionSet::mcs48, InstructionSet::upi, InstructionSet::cmos, InstructionSet::i8021, InstructionSet::i8022,
};

/// The memory size of the 8048 family until a `memsize`: 4 KiB, the program memory of an 8050.
inline constexpr uint16_t mcs48MemorySize = 4096;

}  // namespace tolva
