#pragma once
// The register codes: the values of the register-code entries that the grammar's push_code actions
// place on the value stack for register, port and interrupt operands, and that the encoders read.

#include <cstdint>

namespace tolva {

/// A register-code entry's value. Wide as an entry's value, so that any entry reads as one.
enum class RegisterCode : int32_t {
    accumulator = -1,  ///< "a" as the operand of inc and dec
    r0 = 0,
    r1 = 1,
    r2 = 2,
    r3 = 3,
    r4 = 4,
    r5 = 5,
    r6 = 6,
    r7 = 7,
    atR0 = 8,  ///< @r0
    atR1 = 9,  ///< @r1
    // Ports.
    timer = 10,  ///< a timer name as a port: t, cnt, tcnt and their synonyms
    p1 = 11,
    p2 = 12,
    bus = 13,  ///< also p3
    p4 = 14,
    p5 = 15,
    p6 = 16,
    p7 = 17,
    dbb = 18,  ///< the data bus buffer of a UPI chip
    p0 = 19,   ///< port 0 of the 8021 and 8022
    // Sources of en and dis: the low byte is the offset of each one's opcode from the row's argument.
    // The grammar holds a code in a signed byte, so the offsets 0xe0 and 0xf0 are negative here.
    externalInterrupt = 0x00,   ///< i, ext
    timerInterrupt = 0x20,      ///< a timer name
    dmaRequest = 0xE0 - 0x100,  ///< dma: en only, on a UPI chip
    bufferFlags = 0xF0 - 0x100, ///< flags: en only, on a UPI chip
};

/// The value of a register-code entry for `code`.
constexpr int32_t code_value(RegisterCode code) { return static_cast<int32_t>(code); }

}  // namespace tolva
