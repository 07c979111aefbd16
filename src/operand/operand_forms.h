#pragma once
// The operand forms: which alternative of its operand class a statement matched. The grammar's
// set_form actions store one in `OperandState::operandForm`, as wide as these enums; the handlers read
// it back as the enum of their class.

#include <cstdint>

namespace tolva {

/// The <expression> class: one expression; no handler asks.
enum class ExpressionForm : int16_t {
    single = 0,
};

/// The <optexpr> class (nop, align, end, page): the expression may be left out.
enum class OptionalExpressionForm : int16_t {
    absent = 0,
    present = 1,
};

/// The <cmap> class: nothing, one byte for every character, or a start index and a list.
enum class CmapForm : int16_t {
    restoreIdentity = 0,
    fillAll = 1,
    listFromIndex = 2,
};

/// The <move> class (mov, movx, movd), as destination from source.
enum class MoveForm : int16_t {
    aFromImmediate = 0,
    aFromPsw = 1,
    aFromRegister = 2,
    aFromIndirect = 3,  ///< a,@Ri
    pswFromA = 4,
    registerFromA = 5,
    indirectFromA = 6,
    indirectFromImmediate = 7,
    aFromPort = 8,
    portFromA = 9,
    aFromIndirectA = 10,  ///< a,@a
    registerFromImmediate = 11,
    stsFromA = 12,  ///< sts,a: the status register of a UPI chip
};

/// The <select> class: the register and memory banks, and the 8022's analog inputs, in steps of 10h.
enum class BankForm : int16_t {
    registerBank0 = 0x00,
    registerBank1 = 0x10,
    memoryBank0 = 0x20,
    memoryBank1 = 0x30,
    analogInput0 = 0x40,
    analogInput1 = 0x50,
};

/// The <jump> class: a target address, or @a.
enum class JumpForm : int16_t {
    address = 0,
    indirectA = 1,
};

/// The <aluop>, <andor> and <output> classes: "[a,]" with a source, or a port with one. The
/// <output> class matches the port-with-a form.
enum class AluForm : int16_t {
    aWithRegister = 0,
    aWithIndirect = 1,  ///< [a,]@Ri
    aWithImmediate = 2,
    portWithImmediate = 3,
    portWithA = 4,
};

/// The <clrcpl> class: the bit that clr and cpl work on.
enum class BitForm : int16_t {
    accumulator = 0,
    carry = 1,
    flag0 = 2,
    flag1 = 3,
};

/// The timer operand: the <start> class, and wherever a timer name stands for a port or an
/// interrupt source it leaves its form as well.
enum class TimerForm : int16_t {
    timer = 0,      ///< t, timer
    counter = 1,    ///< cnt, c, counter
    interrupt = 2,  ///< tcnt, tcnti
};

/// Whether `operandForm`, as a parse left it, is `form`.
template <typename Form>
constexpr bool is_form(int16_t operandForm, Form form) {
    return operandForm == static_cast<int16_t>(form);
}

}  // namespace tolva
