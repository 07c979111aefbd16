#pragma once
// The instruction table read backwards: the instruction that bytes at an
// address are to a chip, and its text in the assembler's syntax.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "isa/chips.h"
#include "isa/instruction_table.h"

namespace tolva::isa {

/// The memory bank flip-flop that `sel mb0` and `sel mb1` set: it gives the
/// A11 of the target of every `jmp` and `call` that follows.
enum class MemoryBank : uint8_t { mb0, mb1 };

/// One decoded instruction.
struct DecodedInstruction {
    const InstructionRow* row = nullptr;
    uint8_t length = 0;
    uint8_t cycles = 0;
    /// `operands.address` is the 11 bits encoded for jmp and call, the target for the page forms.
    OperandValues operands;
    ControlFlow flow = ControlFlow::fallsThrough;
    /// Where a jump, call or conditional jump goes: for jmp and call the 11
    /// bits of the instruction with A11 from the memory bank given to
    /// `decode` (A11 is 0 on chips without memory banks); for the conditional
    /// jumps and djnz the address in the page of the second byte.
    std::optional<uint16_t> target;
};

/// The instruction of the chip at `address` whose bytes start `bytes`, or
/// nothing: for a byte that is no instruction of the chip, or for a two-byte
/// instruction whose second byte `bytes` does not hold.
///
/// The second byte's address counts in the low 11 bits only, as the program
/// counter does: a conditional jump at 07FFh reaches into page 0.
std::optional<DecodedInstruction> decode(const Chip& chip, uint16_t address, std::span<const uint8_t> bytes,
                                         MemoryBank bank = MemoryBank::mb0);

/// A byte as the assembler reads it in hexadecimal: "12h", "0ffh".
std::string hex_byte(uint8_t value);

/// An address in four hexadecimal digits with an "h", a leading 0 before a letter: "0123h", "0fffh".
std::string hex_address(uint32_t address);

/// The mnemonic of the instruction, its bit number filled in: "mov", "jb3".
std::string mnemonic_text(const InstructionRow& row, const OperandValues& values);

/// The operands as the assembler reads them, with `targetText` in place of
/// the target address; an empty `targetText` writes the address as a number
/// (`0123h`). Numbers are written as `hex_byte` and `hex_address` write them: `#12h`, `#0ffh`.
std::string operand_text(const InstructionRow& row, const OperandValues& values, std::string_view targetText = {});

/// The whole statement: the mnemonic, a space and the operands, e.g.
/// "mov a,@r0", "jmp 0123h", "outl p0,a"; the mnemonic alone without operands.
std::string source_text(const InstructionRow& row, const OperandValues& values, std::string_view targetText = {});

/// The same for a decoded instruction, its target written as `targetText`
/// when given: for jmp and call the full target, A11 included.
std::string source_text(const DecodedInstruction& instruction, std::string_view targetText = {});

}  // namespace tolva::isa
