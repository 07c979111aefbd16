#pragma once
// The instructions of an image that a disassembly may write as instructions:
// those whose bytes are all in the image and in one 2 KiB bank, and whose
// jump or call target the assembler accepts (it lies in the memory size).

#include <cstdint>
#include <optional>

#include "images/image.h"
#include "isa/decoder.h"

namespace tolva {

inline constexpr uint32_t bankSize = 0x800;

/// The address after `length` bytes from `address`, counted in the bank as
/// the program counter counts: its low 11 bits wrap, A11 and above stay.
uint32_t address_after(uint32_t address, uint32_t length);

class CodeReader {
  public:
    CodeReader(const Image& image, const isa::Chip& chip, uint32_t memorySize)
        : image(image), chip(chip), memorySize(memorySize) {}

    /// The instruction at the address with the memory bank selected, or
    /// nothing when the bytes there are to be written as data.
    std::optional<isa::DecodedInstruction> instruction_at(uint32_t address, isa::MemoryBank bank) const;

    /// Whether the chip selects jmp and call targets by a memory bank flip-flop.
    bool has_memory_banks() const { return chip.has(isa::Feature::memoryBanks); }

  private:
    const Image& image;
    const isa::Chip& chip;
    uint32_t memorySize;
};

}  // namespace tolva
