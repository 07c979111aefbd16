// The text of an instruction in the assembler's syntax, from the
// placeholders of its row.

#include <cstdio>

#include "isa/decoder.h"

namespace tolva::isa {
namespace {

/// Hexadecimal digits and an "h", with a leading 0 where the number would start with a letter.
std::string hexadecimal(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*xh", digits, value);
    return text[0] >= 'a' ? "0" + std::string(text) : std::string(text);
}

/// The template with its placeholders replaced by the values.
std::string filled(std::string_view pattern, const OperandValues& values, std::string_view targetText) {
    std::string text;
    for (size_t index = 0; index < pattern.size(); ++index) {
        if (pattern[index] != '%' || index + 1 == pattern.size()) {
            text += pattern[index];
            continue;
        }
        switch (pattern[++index]) {
            case 'd': text += hex_byte(values.immediate); break;
            case 't': text += targetText.empty() ? hex_address(values.address) : std::string(targetText); break;
            default: text += std::to_string(values.number); break;  // %r, %i, %p, %b
        }
    }
    return text;
}

}  // namespace

std::string hex_byte(uint8_t value) { return hexadecimal(value, 2); }

std::string hex_address(uint32_t address) { return hexadecimal(address, 4); }

std::string mnemonic_text(const InstructionRow& row, const OperandValues& values) {
    return filled(row.mnemonic, values, {});
}

std::string operand_text(const InstructionRow& row, const OperandValues& values, std::string_view targetText) {
    return filled(row.operands, values, targetText);
}

std::string source_text(const InstructionRow& row, const OperandValues& values, std::string_view targetText) {
    std::string text = mnemonic_text(row, values);
    if (!row.operands.empty()) text += ' ' + operand_text(row, values, targetText);
    return text;
}

std::string source_text(const DecodedInstruction& instruction, std::string_view targetText) {
    OperandValues values = instruction.operands;
    if (instruction.target) values.address = *instruction.target;
    return source_text(*instruction.row, values, targetText);
}

}  // namespace tolva::isa
