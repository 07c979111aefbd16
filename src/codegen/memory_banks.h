#pragma once
// The two 2 KiB memory banks of an MCS-48 program: a jmp or call takes bit 11
// of its target from the memory-bank flag that `sel mb0` and `sel mb1` set,
// and the program counter's low 11 bits wrap within the bank. These checks
// warn where the code the chip runs differs from the one written, and with
// "--select-banks" a selection is inserted before a jmp or call into the
// other bank.

#include <cstdint>

namespace tolva {

struct AssemblerOptions;
struct BankState;
struct ChipState;
class Emitter;
class ForwardReferences;
struct Location;
struct OperandState;
class Reporter;
struct StatementState;
struct ValueEntry;

/// What the bank checks see: the bank state they keep, the statement and its
/// place, the chip, "--select-banks", and where an inserted selection goes.
struct BankContext {
    BankState& banks;
    const Location& location;
    const ChipState& chip;
    const AssemblerOptions& options;
    StatementState& statement;
    Emitter& emitter;
    ForwardReferences& forwardReferences;
    /// The operand field, where a warning about a jump's target points.
    const OperandState& operands;
    Reporter& reporter;
};

/// The size of a bank, and the span of the low address bits that wrap.
inline constexpr uint32_t bankSize = 0x800;

/// The bank an address lies in: its bit 11, the bit A11 of the program counter.
constexpr uint8_t bank_of(uint32_t address) { return static_cast<uint8_t>((address >> 11) & 1u); }

/// Before a jmp or call to `target` (a program address, or undefined in pass
/// 1): with "--select-banks" emits the selection of the target's bank when it
/// differs from the statement's own, and warns when the target lies in
/// another bank than the one selected.
void select_bank_for_transfer(BankContext& context, const ValueEntry& target);

/// A `sel mb0` or `sel mb1` of the statement.
void select_bank(BankContext& context, uint8_t bank);

/// A label is defined at `address` of the current segment, or `org` moved
/// the location counter there: in the code segment the chip is taken to run
/// there in the address's own bank.
void assume_bank_at(BankContext& context, uint16_t address);

/// After the statement's handler and label: warns when its instruction
/// crosses a bank's end or is run into from the end of the bank before, and
/// puts its selection in force.
void finish_statement_banks(BankContext& context);

}  // namespace tolva
