#include "disassembler/code_reader.h"

#include <array>
#include <span>

namespace tolva {

uint32_t address_after(uint32_t address, uint32_t length) {
    return (address & ~(bankSize - 1)) | ((address + length) & (bankSize - 1));
}

std::optional<isa::DecodedInstruction> CodeReader::instruction_at(uint32_t address, isa::MemoryBank bank) const {
    if (!image.has(address)) return std::nullopt;
    std::array<uint8_t, 2> bytes{image.bytes[address], 0};
    size_t available = 1;
    // A second byte past the bank's end is read from the bank's start: the
    // assembler cannot place such an instruction, so it stays data.
    const bool secondInBank = ((address + 1) & (bankSize - 1)) != 0;
    if (secondInBank && image.has(address + 1)) {
        bytes[1] = image.bytes[address + 1];
        available = 2;
    }
    auto instruction =
        isa::decode(chip, static_cast<uint16_t>(address), std::span<const uint8_t>(bytes.data(), available), bank);
    if (!instruction) return std::nullopt;
    if (instruction->target && *instruction->target >= memorySize) return std::nullopt;
    return instruction;
}

}  // namespace tolva
