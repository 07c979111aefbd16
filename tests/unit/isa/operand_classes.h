#pragma once
// The operand values the table's tests put into every row: each register,
// port and bit, and immediates and addresses at their edges.

#include <vector>

#include "isa/instruction_table.h"

namespace tolva::isa::testing {

/// The values a row of that field is tested with, for an instruction at
/// `address` (which must leave both bytes in one page): page addresses lie in
/// the instruction's page.
inline std::vector<OperandValues> operand_classes(OperandField field, uint16_t address) {
    const uint8_t edges[] = {0x00, 0x5A, 0xFF};
    const auto page = static_cast<uint16_t>(address & 0xFF00);
    std::vector<OperandValues> values;
    auto numbers = [&](uint8_t first, uint8_t last, auto fill) {
        for (uint8_t number = first; number <= last; ++number) {
            OperandValues value;
            value.number = number;
            fill(value, edges[number % 3]);
            values.push_back(value);
        }
    };
    auto nothing = [](OperandValues&, uint8_t) {};
    auto immediate = [](OperandValues& value, uint8_t edge) { value.immediate = edge; };
    auto in_page = [page](OperandValues& value, uint8_t edge) { value.address = page | edge; };
    switch (field) {
        case OperandField::none: values.push_back({}); break;
        case OperandField::registerLow3: numbers(0, 7, nothing); break;
        case OperandField::indirectLow1: numbers(0, 1, nothing); break;
        case OperandField::expanderLow2: numbers(4, 7, nothing); break;
        case OperandField::registerImmediate: numbers(0, 7, immediate); break;
        case OperandField::indirectImmediate: numbers(0, 1, immediate); break;
        case OperandField::registerPageAddress:
        case OperandField::bitPageAddress: numbers(0, 7, in_page); break;
        case OperandField::immediate:
            for (uint8_t edge : edges) values.push_back({.immediate = edge});
            break;
        case OperandField::pageAddress:
            for (uint8_t edge : edges) values.push_back({.address = static_cast<uint16_t>(page | edge)});
            break;
        case OperandField::longAddress:
            for (uint16_t target : {0x000, 0x123, 0x7FF}) values.push_back({.address = target});
            break;
    }
    return values;
}

}  // namespace tolva::isa::testing
