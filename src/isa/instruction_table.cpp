// The bits the operand fields of the family's instructions fill, and the
// encoder that fills a row with its operands.

#include "isa/instruction_table.h"

#include "isa/instruction_rows.h"

namespace tolva::isa {
namespace {

using F = OperandField;

/// The largest operand number a field takes, and its smallest.
struct NumberRange {
    uint8_t first;
    uint8_t last;
};

// Nothing means that the field holds no number, and encode then ignores values.number.
constexpr std::optional<NumberRange> number_range(OperandField field) {
    switch (field) {
        case F::registerLow3:
        case F::registerImmediate:
        case F::registerPageAddress:
        case F::bitPageAddress: return NumberRange{0, 7};
        case F::indirectLow1:
        case F::indirectImmediate: return NumberRange{0, 1};
        case F::expanderLow2: return NumberRange{4, 7};
        default: return std::nullopt;
    }
}

}  // namespace

std::span<const InstructionRow> instruction_rows() { return familyRows; }

// The decoder masks with these bits while encode places operands with its own shifts, so a new
// field needs both changed alike.
uint8_t operand_bits(OperandField field) {
    switch (field) {
        case F::registerLow3:
        case F::registerImmediate:
        case F::registerPageAddress: return 0x07;
        case F::indirectLow1:
        case F::indirectImmediate: return 0x01;
        case F::expanderLow2: return 0x03;
        case F::longAddress:
        case F::bitPageAddress: return 0xE0;
        default: return 0x00;
    }
}

std::optional<Encoding> encode(const InstructionRow& row, const OperandValues& values) {
    Encoding encoding;
    encoding.length = row.length;
    encoding.bytes[0] = row.opcode;
    if (const auto range = number_range(row.field)) {
        // Checked before the subtraction, which would wrap for a port below 4.
        if (values.number < range->first || values.number > range->last) return std::nullopt;
        const uint8_t number = values.number - range->first;
        // Port 6 becomes 2 and turns 0Ch into 0Eh; bit 3 becomes 60h and turns 12h into 72h.
        encoding.bytes[0] |= row.field == F::bitPageAddress ? static_cast<uint8_t>(number << 5) : number;
    }
    switch (row.field) {
        case F::immediate:
        case F::registerImmediate:
        case F::indirectImmediate: encoding.bytes[1] = values.immediate; break;
        case F::longAddress:
            // Only eleven bits fit. 734h puts E0h into the opcode, making a jmp E4h, and 34h into
            // the second byte.
            if (values.address > 0x7FF) return std::nullopt;
            encoding.bytes[0] |= static_cast<uint8_t>((values.address >> 8) << 5);
            encoding.bytes[1] = static_cast<uint8_t>(values.address);
            break;
        case F::pageAddress:
        case F::registerPageAddress:
        // Only the low byte is kept: 0234h and 0534h both give 34h. The caller must make sure that
        // the target lies in the second byte's page.
        case F::bitPageAddress: encoding.bytes[1] = static_cast<uint8_t>(values.address); break;
        default: break;
    }
    return encoding;
}

}  // namespace tolva::isa
