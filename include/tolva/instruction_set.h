#pragma once
// The two instruction sets of the family, which "--cpu" chooses between.

#include <cstdint>

namespace tolva {

enum class InstructionSet : uint8_t {
    /// The 8048 and its relatives: the external bus, external data memory and two memory banks.
    mcs48,
    /// The UPI-41 and UPI-42 peripheral interfaces: a data bus buffer with its status register
    /// in place of the bus, no external memory and no memory banks.
    upi,
};

/// The memory size of the 8048 family until a `memsize`: 4 KiB, the program memory of an 8050.
inline constexpr uint16_t mcs48MemorySize = 4096;

}  // namespace tolva
