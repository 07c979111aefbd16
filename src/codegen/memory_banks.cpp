#include "codegen/memory_banks.h"

#include <cstdint>
#include <string>

#include "chip_state.h"
#include "codegen/bank_state.h"
#include "codegen/emitter.h"
#include "codegen/forward_references.h"
#include "codegen/instruction_forms.h"
#include "codegen/location.h"
#include "operand/operand_state.h"
#include "operand/value_stack.h"
#include "reporter.h"
#include "statement_state.h"
#include "symbols/symbol_table.h"
#include "text_format.h"
#include "tolva/assembler_options.h"
#include "tolva/warnings.h"

namespace tolva {
namespace {

/// `sel mb0` and `sel mb1`.
constexpr const isa::InstructionRow& selectBank0 = *instruction_forms::selectRows[2];
constexpr const isa::InstructionRow& selectBank1 = *instruction_forms::selectRows[3];

/// The chips without `sel mb0` and `sel mb1` (the UPI chips, the 8021 and 8022) have no memory-bank flag.
bool has_bank_flag(const BankContext& context) { return isa::has_set(selectBank0, context.chip.instructionSet); }

/// Memory banks matter on chips with a bank flag and more than one bank's worth of memory.
bool has_memory_banks(const BankContext& context) {
    const uint16_t limit = context.location.memoryLimit;
    return has_bank_flag(context) && (limit == 0 || limit > bankSize);
}

BankSelection selection_of(uint8_t bank) { return bank == 0 ? BankSelection::bank0 : BankSelection::bank1; }
uint8_t bank_selected(BankSelection selection) { return selection == BankSelection::bank1 ? 1 : 0; }

/// The bank in force at the statement's next instruction: its own selection,
/// else its label's bank, else the one the statements before left.
uint8_t bank_in_force(const BankContext& context) {
    const BankState& banks = context.banks;
    if (banks.statementSelection != BankSelection::none) return bank_selected(banks.statementSelection);
    const StatementState& statement = context.statement;
    if (!statement.labelName.empty() && context.location.currentSegment == segment::code) {
        return bank_of(context.location.locationCounter);
    }
    return banks.assumedBank;
}

/// An address as the listing writes it, with the suffix h: "0900h".
std::string hex_address(uint32_t address) {
    std::string text;
    append_hex(text, address, 4);
    return text + 'h';
}

/// What a warning calls a jump's target: the name when the operand is one name alone, else its value.
std::string target_text(const ValueEntry& target) {
    if (target.name != nullptr) return target.name->name;
    return hex_address(static_cast<uint16_t>(target.value));
}

void warn_other_bank(BankContext& context, const ValueEntry& target, uint8_t targetBank, uint8_t selected) {
    const std::string bank = std::to_string(targetBank);
    context.reporter.warn(Warning::bank,
                          "'" + target_text(target) + "' is in bank " + bank + " but bank " +
                              std::to_string(selected) + " is selected here (sel mb" + bank + ")",
                          context.operands.operandField);
}

}  // namespace

void select_bank_for_transfer(BankContext& context, const ValueEntry& target) {
    const uint16_t location = context.location.locationCounter;
    const bool selecting = context.options.selectBanks && has_bank_flag(context);
    if (target.type == ValueType::undefined) {
        // Pass 1 guesses that a target not known yet lies in the statement's bank.
        if (selecting) context.forwardReferences.guessed_same_bank(location, target.name);
        return;
    }
    const uint8_t targetBank = bank_of(static_cast<uint16_t>(target.value));
    if (selecting && targetBank != bank_of(location)) {
        const isa::InstructionRow& select = targetBank == 0 ? selectBank0 : selectBank1;
        context.emitter.emit_byte(select.opcode);
        context.statement.cycles = static_cast<uint16_t>(context.statement.cycles + instruction_forms::clocks_of(select));
        select_bank(context, targetBank);
    }
    if (!has_memory_banks(context)) return;
    const uint8_t selected = bank_in_force(context);
    if (targetBank != selected) warn_other_bank(context, target, targetBank, selected);
}

void select_bank(BankContext& context, uint8_t bank) { context.banks.statementSelection = selection_of(bank); }

void assume_bank_at(BankContext& context, uint16_t address) {
    if (context.location.currentSegment == segment::code) context.banks.assumedBank = bank_of(address);
}

namespace {

/// The middle of both wrap warnings.
constexpr const char* goesOn = " runs past the end of its bank: it goes on at ";

/// Whether the code before ran on into `address`, the start of a bank, which
/// lies in memory (else the instruction there has its error already).
bool is_run_into(const BankState& banks, uint16_t address, uint16_t limit) {
    const bool inMemory = limit == 0 || address < limit;
    return address % bankSize == 0 && address != 0 && banks.runsOn && banks.codeEnd == address && inMemory;
}

/// The end of the bank that `count` bytes from `address` run past, or 0. At
/// the end of the 64 KiB the addresses wrap as they do everywhere.
uint32_t bank_end_crossed(uint16_t address, uint16_t count) {
    const uint32_t bankEnd = address - address % bankSize + bankSize;
    return address + uint32_t{count} > bankEnd && bankEnd <= UINT16_MAX ? bankEnd : 0;
}

/// The program counter's low 11 bits wrap: past the end of a bank the chip
/// goes on at the bank's start. Warns at an instruction whose bytes run past
/// a bank's end, or which the code before runs into at a bank's start.
void check_bank_wrap(BankContext& context) {
    BankState& banks = context.banks;
    const StatementState& statement = context.statement;
    const uint16_t address = context.location.locationCounter;
    if (!statement.machineInstruction) {
        banks.runsOn = false;  // data is not run
        return;
    }
    if (is_run_into(banks, address, context.location.memoryLimit)) {
        context.reporter.warn(Warning::bankWrap,
                              "the code before " + hex_address(address) + goesOn + hex_address(address - bankSize) +
                                  ", not here",
                              nullptr);
    } else if (const uint32_t bankEnd = bank_end_crossed(address, statement.bytesEmitted); bankEnd != 0) {
        context.reporter.warn(Warning::bankWrap,
                              "code at " + hex_address(address) + goesOn + hex_address(bankEnd - bankSize) + ", not " +
                                  hex_address(bankEnd),
                              nullptr);
    }
    banks.codeEnd = static_cast<uint16_t>(address + statement.bytesEmitted);
    banks.runsOn = !statement.transfersControl;
}

}  // namespace

void finish_statement_banks(BankContext& context) {
    BankState& banks = context.banks;
    const bool placedCode = context.statement.bytesEmitted != 0 && context.location.currentSegment == segment::code;
    if (placedCode) check_bank_wrap(context);
    if (banks.statementSelection != BankSelection::none) {
        banks.assumedBank = bank_selected(banks.statementSelection);
        banks.statementSelection = BankSelection::none;
    }
}

}  // namespace tolva
