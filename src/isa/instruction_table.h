#pragma once
// The instruction table of the whole family: one row per instruction form,
// with its opcode, how its operands fill the opcode and the second byte, its
// length, its machine cycles and the instruction sets that have it. The
// decoder reads it from the bytes to the form, the encoder the other way.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tolva/instruction_set.h"

namespace tolva::isa {

/// Oscillator periods in one machine cycle, on every chip of the family: the listing's clocks.
inline constexpr uint16_t clocksPerCycle = 15;

/// A set of instruction sets, one bit each.
using InstructionSetMask = uint8_t;
constexpr InstructionSetMask mask_of(InstructionSet set) {
    return static_cast<InstructionSetMask>(1U << static_cast<unsigned>(set));
}

inline constexpr InstructionSetMask everyInstructionSet = [] {
    InstructionSetMask mask = 0;
    for (const InstructionSet set : instructionSets) mask |= mask_of(set);
    return mask;
}();

/// What a chip has, one bit each; a row that needs a feature exists only on
/// the chips that have it.
enum class Feature : uint16_t {
    none = 0,
    bus = 1U << 0,                  ///< the bus port: ins, outl, anl and orl on `bus`
    externalDataMemory = 1U << 1,   ///< movx
    expander = 1U << 2,             ///< the 8243 expander ports p4 to p7: movd, anld, orld
    registerBanks = 1U << 3,        ///< sel rb0, sel rb1
    userFlags = 1U << 4,            ///< F0 and F1: clr, cpl, jf0, jf1
    t0ClockOutput = 1U << 5,        ///< ent0 clk
    conditionalBitJumps = 1U << 6,  ///< jb0 to jb7
    accumulatorPsw = 1U << 7,       ///< mov a,psw and mov psw,a
    interrupts = 1U << 8,           ///< en/dis i, en/dis tcnti and the return from an interrupt
    upiDataBus = 1U << 9,           ///< the UPI's data bus buffer, its status register and flags
    analogToDigital = 1U << 10,     ///< rad, sel an0, sel an1
    cmosIdle = 1U << 11,            ///< idl
    memoryBanks = 1U << 12,         ///< sel mb0, sel mb1: A11 of jmp and call
    interruptInput = 1U << 13,      ///< the INT pin that jni tests
    t0Input = 1U << 14,             ///< jt0 and jnt0
    port0 = 1U << 15,               ///< in a,p0 and outl p0,a
};
using FeatureMask = uint16_t;
constexpr FeatureMask bit(Feature feature) { return static_cast<FeatureMask>(feature); }

/// How the operands fill the instruction's bytes.
enum class OperandField : uint8_t {
    none,                  ///< the opcode alone, or operands that are part of the form (`a`, `bus`, `p1`)
    registerLow3,          ///< r0 to r7 in bits 0-2 of the opcode
    indirectLow1,          ///< @r0 or @r1 in bit 0 of the opcode
    expanderLow2,          ///< p4 to p7: the port minus 4 in bits 0-1 of the opcode
    immediate,             ///< an 8-bit value in the second byte
    registerImmediate,     ///< r0 to r7 in bits 0-2, an 8-bit value in the second byte
    indirectImmediate,     ///< @r0 or @r1 in bit 0, an 8-bit value in the second byte
    longAddress,           ///< an 11-bit address: bits 8-10 in bits 5-7 of the opcode, bits 0-7 in the second byte
    pageAddress,           ///< the low 8 bits of an address in the page of the second byte
    registerPageAddress,   ///< r0 to r7 in bits 0-2, a page address in the second byte (djnz)
    bitPageAddress,        ///< bit 0 to 7 in bits 5-7 of the opcode, a page address in the second byte (jbN)
};

/// Where execution goes after the instruction.
enum class ControlFlow : uint8_t {
    fallsThrough,  ///< to the next instruction
    jumps,         ///< to the target only
    calls,         ///< to the target, and back to the next instruction on its return
    branches,      ///< conditional: to the target or to the next instruction
    returns,       ///< to the address on the stack
    jumpsIndirect, ///< `jmpp @a`: to an address read from the current page
    stops,         ///< nowhere: no instruction of the family does, but a caller may mark data with it
};

/// One instruction form.
///
/// The text is in the assembler's syntax. In `mnemonic` and `operands`, `%r`
/// stands for the register number (0-7), `%i` for the indirect register (0-1),
/// `%p` for the expander port (4-7), `%b` for the bit number (0-7), `%d` for
/// the immediate value and `%t` for the target address.
struct InstructionRow {
    std::string_view mnemonic;  ///< e.g. "mov", "jb%b"
    std::string_view operands;  ///< e.g. "a,@r%i", "r%r,#%d", "%t", "" for none
    uint8_t opcode;             ///< with every operand field zero
    OperandField field;
    uint8_t length;             ///< bytes, 1 or 2
    uint8_t cycles;             ///< machine cycles, 15 oscillator clocks each
    InstructionSetMask sets;         ///< the instruction sets that have the form
    Feature needs;              ///< the chip feature the form belongs to, or none
    ControlFlow flow;
};

/// The operand values of one instruction; only those its field uses count.
struct OperandValues {
    /// The register (0-7), indirect register (0-1), expander port (4-7) or bit (0-7).
    uint8_t number = 0;
    /// The immediate byte.
    uint8_t immediate = 0;
    /// The target: an 11-bit address for jmp and call, a full address for a
    /// page address (its page is not encoded).
    uint16_t address = 0;
    bool operator==(const OperandValues&) const = default;
};

/// The bytes of one instruction.
struct Encoding {
    uint8_t bytes[2] = {0, 0};
    uint8_t length = 0;
};

/// Every row, of every instruction set.
std::span<const InstructionRow> instruction_rows();

/// The bits of the opcode that its operand field leaves to the operands.
uint8_t operand_bits(OperandField field);

/// Whether a row belongs to an instruction set.
constexpr bool has_set(const InstructionRow& row, InstructionSet set) { return (row.sets & mask_of(set)) != 0; }

/// The row's bytes for those operand values. The values outside the field's
/// range (register 8, port 3, ...) give nothing.
std::optional<Encoding> encode(const InstructionRow& row, const OperandValues& values);

}  // namespace tolva::isa
