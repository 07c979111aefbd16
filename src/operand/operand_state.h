#pragma once
// What the operand parse found beside its values on the ValueStack.

#include <cstdint>

namespace tolva {

struct OperandState {
    /// The operand alternative the last parse matched (operand/operand_forms.h).
    int16_t operandForm = 0;

    void begin_pass() { operandForm = 0; }
};

}  // namespace tolva
