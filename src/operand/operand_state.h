#pragma once
// What the operand parse found beside its values on the ValueStack.

#include <cstdint>

namespace tolva {

struct OperandState {
    /// The operand alternative the last parse matched (operand/operand_forms.h).
    int16_t operandForm = 0;
    /// Where the statement's operand field starts in the line buffer, for
    /// diagnostics that concern the operand but come after its parse.
    const char* operandField = nullptr;

    void begin_pass() {
        operandForm = 0;
        operandField = nullptr;
    }
};

}  // namespace tolva
