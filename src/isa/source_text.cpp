// The text of an instruction in the assembler's syntax, from the
// placeholders of its row.

#include <cstdio>

#include "isa/decoder.h"

namespace tolva::isa {
namespace {

/// A number as the assembler reads it: hexadecimal, a leading 0 so that it
/// starts with a digit, at least `digits` digits and an `h`.
std::string hexadecimal(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0%0*xh", digits, value);
    return text;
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
            case 'd': text += hexadecimal(values.immediate, 2); break;
            case 't': text += targetText.empty() ? hexadecimal(values.address, 3) : std::string(targetText); break;
            default: text += std::to_string(values.number); break;  // %r, %i, %p, %b
        }
    }
    return text;
}

}  // namespace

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
