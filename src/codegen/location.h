#pragma once
// Where the next byte goes: the location counter, its segment, and the
// bounds the addresses are checked against.

#include <array>
#include <cstdint>

#include "codegen/segments.h"
#include "tolva/instruction_set.h"

namespace tolva {

struct Location {
    uint16_t locationCounter = 0;
    uint8_t currentSegment = segment::code;
    /// The location counters of the code, data and bss segments while they are not current.
    std::array<uint16_t, 3> segmentCounters{};
    /// Target memory size in bytes; 0 means the full 64 KiB. Survives into pass 2.
    uint16_t memoryLimit = mcs48MemorySize;
    /// A `memsize` has set the memory size, which a `cpu` statement then leaves alone. Survives into pass 2.
    bool memorySizeSet = false;
    /// The program start address from `end`; 0xFFFF means none was given. Survives into pass 2.
    uint16_t startAddress = 0xFFFF;

    /// Every pass starts at address 0 of the code segment.
    void begin_pass() {
        currentSegment = segment::code;
        segmentCounters.fill(0);
        locationCounter = 0;
    }
};

}  // namespace tolva
