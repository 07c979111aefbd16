// Decoding: the row whose opcode matches a byte with its operand bits
// masked off, then the operands read back out of the bytes.

#include "isa/decoder.h"

#include <algorithm>

namespace tolva::isa {
namespace {

/// The row of the chip's instruction set whose opcode the byte is.
const InstructionRow* row_of(const Chip& chip, uint8_t opcode) {
    // Scans the table from its start and takes the first match, so a byte must match no more than
    // one row of a given chip.
    const auto rows = instruction_rows();
    const auto found = std::ranges::find_if(rows, [&](const InstructionRow& row) {
        // The chip test has to come with the opcode test, because instruction sets reuse bytes:
        // 90h is in the movx, outl p0 and mov sts rows. The mask is per row: 6Bh without its low
        // three bits is 68h, the row of add a,r%r.
        return chip_has(chip, row) && (opcode & ~operand_bits(row.field)) == row.opcode;
    });
    return found == rows.end() ? nullptr : &*found;
}

/// The address of the second byte: the program counter counts in its low
/// eleven bits, A11 stays as it is.
uint16_t second_byte_address(uint16_t address) {
    // 01FFh gives 0200h, but 07FFh gives 0000h and 0FFFh gives 0800h.
    return static_cast<uint16_t>((address & 0xF800) | ((address + 1) & 0x07FF));
}

OperandValues operands_of(const InstructionRow& row, uint8_t opcode, uint8_t second, uint16_t address) {
    OperandValues values;
    const auto low = static_cast<uint8_t>(opcode & operand_bits(row.field));
    // The page comes from the second byte, not the opcode: a djnz at 01FFh jumps within page 02h.
    const uint16_t page = second_byte_address(address) & 0xFF00;
    switch (row.field) {
        case OperandField::registerLow3:
        case OperandField::indirectLow1: values.number = low; break;
        case OperandField::expanderLow2: values.number = static_cast<uint8_t>(low + 4); break;
        case OperandField::immediate: values.immediate = second; break;
        case OperandField::registerImmediate:
        case OperandField::indirectImmediate:
            values.number = low;
            values.immediate = second;
            break;
        // For opcode E4h and second byte 34h, low is E0h, which becomes 700h, and the address is
        // 734h.
        case OperandField::longAddress: values.address = static_cast<uint16_t>((low >> 5) << 8 | second); break;
        case OperandField::pageAddress: values.address = page | second; break;
        case OperandField::registerPageAddress:
            values.number = low;
            values.address = page | second;
            break;
        case OperandField::bitPageAddress:
            // Opcode 72h keeps 60h under the mask, which is bit 3: jb3.
            values.number = static_cast<uint8_t>(low >> 5);
            values.address = page | second;
            break;
        case OperandField::none: break;
    }
    return values;
}

std::optional<uint16_t> target_of(const Chip& chip, const InstructionRow& row, const OperandValues& values,
                                  MemoryBank bank) {
    switch (row.field) {
        case OperandField::longAddress: {
            // mb1 counts only on a chip with memory banks; there 734h becomes F34h, elsewhere it
            // stays 734h.
            const bool a11 = bank == MemoryBank::mb1 && chip.has(Feature::memoryBanks);
            return static_cast<uint16_t>((a11 ? 0x800 : 0) | values.address);
        }
        case OperandField::pageAddress:
        case OperandField::registerPageAddress:
        case OperandField::bitPageAddress: return values.address;
        // Returns and jmpp land here too: they change the flow, but their bytes hold no target.
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<DecodedInstruction> decode(const Chip& chip, uint16_t address, std::span<const uint8_t> bytes,
                                         MemoryBank bank) {
    if (bytes.empty()) return std::nullopt;
    const InstructionRow* row = row_of(chip, bytes[0]);
    // The length is known only once the row is found, so this check follows the lookup. Bytes
    // beyond the instruction are ignored.
    if (row == nullptr || bytes.size() < row->length) return std::nullopt;
    DecodedInstruction instruction;
    instruction.row = row;
    instruction.length = row->length;
    instruction.cycles = row->cycles;
    // A one-byte instruction gets 0 as its second byte, since bytes may end after the opcode.
    instruction.operands = operands_of(*row, bytes[0], row->length == 2 ? bytes[1] : 0, address);
    instruction.flow = row->flow;
    instruction.target = target_of(chip, *row, instruction.operands, bank);
    return instruction;
}

}  // namespace tolva::isa
