// The MCS-48 instruction encoders: from the parsed operands (the value stack
// and the operand form) to the row of the instruction table that the form
// names (codegen/instruction_forms.h), and from the row to the machine code
// bytes and the clock count of one instruction. Every range check runs before the first byte is emitted, so a
// refused instruction leaves no bytes behind; only a refused in-page jump keeps
// its place (see refuse_jump).

#include "codegen/encoders.h"

#include <cstdint>
#include <optional>

#include "chip_state.h"
#include "codegen/chip_hint.h"
#include "codegen/emitter.h"
#include "codegen/encoder_context.h"
#include "codegen/forward_references.h"
#include "codegen/instruction_forms.h"
#include "codegen/location.h"
#include "codegen/memory_banks.h"
#include "codegen/range_error.h"
#include "codegen/value_rules.h"
#include "operand/operand_forms.h"
#include "operand/operand_state.h"
#include "operand/register_codes.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "isa/decoder.h"
#include "isa/instruction_table.h"
#include "reporter.h"
#include "statement_state.h"
#include "tolva/instruction_set.h"

namespace tolva {
namespace {

// The largest clock count the listing shows; longer nop runs show this.
constexpr uint16_t clockCap = 99;

using instruction_forms::clocks_of;
using instruction_forms::Row;

/// The register code of a register-code entry.
RegisterCode register_code(const ValueEntry& entry) { return static_cast<RegisterCode>(entry.value); }

/// The register code on top of the stack: the last register or port operand.
RegisterCode top_code(const EncoderContext& context) { return register_code(context.values.top()); }

/// How far `code` lies from `first` in the low 8 bits: the number an opcode adds for Rr (from r0), @Ri
/// (from @r0) or an expander port (from p4).
uint8_t offset_from(RegisterCode code, RegisterCode first) { return low8(code_value(code) - code_value(first)); }

bool is_register(RegisterCode code) { return code >= RegisterCode::r0 && code <= RegisterCode::r7; }
bool is_indirect(RegisterCode code) { return code == RegisterCode::atR0 || code == RegisterCode::atR1; }
bool is_expander_port(RegisterCode code) { return code >= RegisterCode::p4 && code <= RegisterCode::p7; }
/// p1, p2 and bus, the ports of anl, orl and outl, and port 0 of the 8021 and 8022.
bool is_standard_port(RegisterCode code) {
    return (code >= RegisterCode::p1 && code <= RegisterCode::bus) || code == RegisterCode::p0;
}

bool is_upi(const EncoderContext& context) { return context.chip.instructionSet == InstructionSet::upi; }

/// Whether the chip has the port: the UPI chips have the data bus buffer in place of the bus.
bool has_port(const EncoderContext& context, RegisterCode port) {
    return port != RegisterCode::bus || !is_upi(context);
}

/// Refuses what only the 8048 family has on a UPI chip, naming it (`subject`,
/// a `noun`) in a note of the GNU form.
ErrorCode refuse_mcs48_only(EncoderContext& context, std::string_view subject, std::string_view noun) {
    Reporter& reporter = context.reporter;
    if (reporter.keeps_positions()) reporter.add_note_at_line(chip_hint(subject, noun, InstructionSet::mcs48));
    return ErrorCode::syntaxError;
}

ErrorCode refuse_bus(EncoderContext& context) { return refuse_mcs48_only(context, "'bus'", "port"); }

/// Refuses a form that the chip in force lacks, naming the chip in a note of the GNU form.
ErrorCode refuse_missing(EncoderContext& context, const isa::InstructionRow& row, const isa::OperandValues& values) {
    Reporter& reporter = context.reporter;
    if (reporter.keeps_positions()) {
        reporter.add_note_at_line(lacking_hint("'" + isa::source_text(row, values) + "'", context.chip, row.sets));
    }
    return ErrorCode::syntaxError;
}

bool chip_has(const EncoderContext& context, const isa::InstructionRow& row) {
    return isa::has_set(row, context.chip.instructionSet);
}

/// A data byte: a number must be in the byte range; an undefined value is not checked.
ErrorCode check_data_byte(EncoderContext& context, const ValueEntry& entry) {
    if (entry.type == ValueType::number && !in_byte_range(entry.value)) {
        return out_of_range(context.reporter, entry.value, -128, 255);
    }
    return ErrorCode::ok;
}

/// A jump or call target: a number must be a program address; an undefined value is not checked.
ErrorCode check_program_address(EncoderContext& context, const ValueEntry& entry) {
    if (entry.type == ValueType::number && !is_program_address(context.location.memoryLimit, entry.value)) {
        return program_address_out_of_range(context.reporter, context.location.memoryLimit, entry.value);
    }
    return ErrorCode::ok;
}

/// Emits two bytes; returns what the second emission returned.
ErrorCode emit_two(EncoderContext& context, uint8_t first, uint8_t second) {
    context.emitter.emit_byte(first);
    return context.emitter.emit_byte(second);
}

/// The entry just below the top: the first of two operands.
const ValueEntry& below_top(const EncoderContext& context) { return context.values.at(context.values.size() - 2); }

/// The row's opcode with the operand number in its field; the parser has
/// checked the number's range.
uint8_t first_byte(const isa::InstructionRow& row, uint8_t number) {
    const auto placed = static_cast<uint8_t>(row.field == isa::OperandField::bitPageAddress ? number << 5 : number);
    return static_cast<uint8_t>(row.opcode | (placed & isa::operand_bits(row.field)));
}

/// Emits the row's bytes for the operand values and takes the clock count from
/// its machine cycles. A form the mnemonic lacks (no row) is a syntax error, and so is one the chip lacks.
/// The rows given here keep their operand number in the opcode's low bits and
/// their second byte, if any, is the immediate; the parser has checked the
/// number, so no range check is repeated on this path.
ErrorCode emit_row(EncoderContext& context, Row row, const isa::OperandValues& values) {
    if (row == nullptr) return ErrorCode::syntaxError;
    if (!chip_has(context, *row)) return refuse_missing(context, *row, values);
    context.statement.cycles = clocks_of(*row);
    const uint8_t opcode = first_byte(*row, values.number);
    if (row->length == 1) return context.emitter.emit_byte(opcode);
    return emit_two(context, opcode, values.immediate);
}

/// The operand values of a register (r0-r7) or indirect register (@r0, @r1) and an immediate byte.
isa::OperandValues register_values(RegisterCode code, int32_t immediate = 0) {
    const RegisterCode first = is_indirect(code) ? RegisterCode::atR0 : RegisterCode::r0;
    return {offset_from(code, first), low8(immediate), 0};
}

/// The operand values of an expander port, p4 to p7.
isa::OperandValues expander_values(RegisterCode port) {
    return {static_cast<uint8_t>(4 + offset_from(port, RegisterCode::p4)), 0, 0};
}

/// Emits a jmp or call to `target`: bits 0 to 10 of it, for bit 11 is the
/// memory-bank flag's and not the instruction's.
ErrorCode emit_long_address(EncoderContext& context, const isa::InstructionRow& row, uint16_t target) {
    const isa::Encoding encoding = *isa::encode(row, {0, 0, static_cast<uint16_t>(target & 0x7FFu)});
    return emit_two(context, encoding.bytes[0], encoding.bytes[1]);
}

/// The operand values of an immediate byte alone.
isa::OperandValues immediate_values(int32_t immediate) { return {0, low8(immediate), 0}; }

static_assert(code_value(RegisterCode::p0) - code_value(RegisterCode::timer) + 1 == instruction_forms::portRows.size(),
              "a row pair for each port from the timer to port 0");

/// The rows that move the port to and from the accumulator; null for a code that is not a port.
const instruction_forms::PortRows* port_rows(RegisterCode port) {
    if (port < RegisterCode::timer || port > RegisterCode::p0) return nullptr;
    return &instruction_forms::portRows[static_cast<size_t>(code_value(port) - code_value(RegisterCode::timer))];
}

/// The operand values of a port: the expander ports carry their number.
isa::OperandValues port_values(RegisterCode port) {
    return is_expander_port(port) ? expander_values(port) : isa::OperandValues{};
}

/// Emits a one-byte port transfer, the port moved to the accumulator
/// (`toAccumulator`) or from it.
ErrorCode emit_port_transfer(EncoderContext& context, RegisterCode port, bool toAccumulator) {
    const instruction_forms::PortRows* rows = port_rows(port);
    if (rows == nullptr) return ErrorCode::syntaxError;
    if (!has_port(context, port)) return refuse_bus(context);
    return emit_row(context, toAccumulator ? rows->aFromPort : rows->portFromA, port_values(port));
}

}  // namespace

ErrorCode encode_implied(EncoderContext& context, uint16_t argument) {
    return emit_row(context, instruction_forms::impliedRows[argument], {});
}

ErrorCode encode_return(EncoderContext& context, uint16_t argument) {
    context.statement.transfersControl = true;
    return emit_row(context, instruction_forms::impliedRows[argument], {});
}

ErrorCode encode_nop(EncoderContext& context, uint16_t) {
    uint32_t count = 1;
    if (is_form(context.operands.operandForm, OptionalExpressionForm::present)) {
        const ValueEntry& operand = context.values.top();
        // The size must be known in pass 1, so an undefined count is an error.
        if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
        if (operand.value < -32768 || operand.value > 65535) {
            return out_of_range(context.reporter, operand.value, -32768, 65535);
        }
        const auto n = static_cast<int16_t>(low16(operand.value));
        if (n < 1) return out_of_range(context.reporter, n, 1, 32767);
        count = static_cast<uint32_t>(n);
    }
    const isa::InstructionRow& nop = *instruction_forms::nopRow;
    const uint32_t clocks = count * clocks_of(nop);
    context.statement.cycles = (count >= 100 || clocks > clockCap) ? clockCap : static_cast<uint16_t>(clocks);
    ErrorCode result = ErrorCode::ok;
    for (uint32_t i = 0; i < count && result == ErrorCode::ok; ++i) result = context.emitter.emit_byte(nop.opcode);
    return result;
}

ErrorCode encode_alu(EncoderContext& context, uint16_t argument) {
    const instruction_forms::AluRows& rows = instruction_forms::aluRows[argument];
    switch (static_cast<AluForm>(context.operands.operandForm)) {
    case AluForm::aWithRegister: return emit_row(context, rows.withRegister, register_values(top_code(context)));
    case AluForm::aWithIndirect: return emit_row(context, rows.withIndirect, register_values(top_code(context)));
    case AluForm::aWithImmediate: {
        const ValueEntry& data = context.values.top();
        if (rows.withImmediate == nullptr) return ErrorCode::syntaxError;
        if (const ErrorCode range = check_data_byte(context, data); range != ErrorCode::ok) return range;
        return emit_row(context, rows.withImmediate, immediate_values(data.value));
    }
    case AluForm::portWithImmediate: {  // anl and orl on bus, p1 and p2
        const ValueEntry& data = context.values.top();
        if (const ErrorCode range = check_data_byte(context, data); range != ErrorCode::ok) return range;
        const RegisterCode port = register_code(below_top(context));
        Row row = nullptr;
        if (port == RegisterCode::bus) row = rows.busWithImmediate;
        if (port == RegisterCode::p1) row = rows.p1WithImmediate;
        if (port == RegisterCode::p2) row = rows.p2WithImmediate;
        if (row == nullptr) return ErrorCode::syntaxError;
        if (!has_port(context, port)) return refuse_bus(context);
        return emit_row(context, row, immediate_values(data.value));
    }
    case AluForm::portWithA: {  // anld and orld on p4 to p7
        const RegisterCode port = top_code(context);
        if (!is_expander_port(port)) return ErrorCode::syntaxError;
        return emit_row(context, rows.expanderWithA, expander_values(port));
    }
    default:
        return ErrorCode::syntaxError;
    }
}

namespace {

/// The page a conditional jump at `location` stays in: that of its second byte.
uint16_t jump_page(uint16_t location) { return static_cast<uint16_t>((location + 1u) & 0xFF00u); }

/// Jumping over an unconditional jmp with the opposite condition reaches `t`
/// when the address behind the four bytes is still in the jump's page and `t`
/// is in the statement's 2 KiB bank: the jmp takes bit 11 of its target from
/// the memory-bank flag, not from the instruction.
bool long_form_fits(uint16_t location, uint16_t t, const instruction_forms::ConditionalJump& jump) {
    const auto behind = static_cast<uint16_t>(location + 4u);
    return (behind & 0xFF00u) == jump_page(location) && ((t ^ location) & 0xF800u) == 0 && jump.inverse != nullptr;
}

/// A conditional jump or djnz refused for its target still takes its two bytes,
/// the opcode and 00: the code behind it keeps its addresses, so the jump's
/// own error is the only one and the layout does not swing when pass 1 runs
/// again. Returns `error`.
ErrorCode refuse_jump(EncoderContext& context, uint8_t opcode, ErrorCode error) {
    emit_two(context, opcode, 0x00);
    return error;
}

}  // namespace

bool reaches_in_short_form(uint16_t location, uint16_t memoryLimit, int32_t target) {
    return is_program_address(memoryLimit, target) && (low16(target) & 0xFF00u) == jump_page(location);
}

ErrorCode encode_short_jump(EncoderContext& context, uint16_t argument) {
    const ValueEntry& target = context.values.top();
    const instruction_forms::ConditionalJump& jump = instruction_forms::conditionalJumps[argument];
    const uint8_t number = argument == instruction_forms::conditional_jump::djnz
                               ? offset_from(register_code(below_top(context)), RegisterCode::r0)
                               : jump.bit;
    const uint8_t opcode = first_byte(*jump.row, number);
    context.statement.cycles = clocks_of(*jump.row);
    if (const ErrorCode range = check_program_address(context, target); range != ErrorCode::ok) {
        return refuse_jump(context, opcode, range);
    }
    const auto location = context.location.locationCounter;
    ForwardReferences& forward = context.forwardReferences;
    const size_t jumpIndex = forward.next_jump();
    if (target.type == ValueType::undefined) {
        // Pass 1 guesses that a target not known yet is near: the short form,
        // pointing behind the first byte.
        forward.guessed_short_jump(location, context.location.memoryLimit, target.name);
        return emit_two(context, opcode, static_cast<uint8_t>((location + 1u) & 0xFFu));
    }
    const uint16_t t = low16(target.value);
    const bool longFits = long_form_fits(location, t, jump);
    if ((t & 0xFF00u) == jump_page(location) && !(longFits && forward.keeps_long_form(jumpIndex))) {
        return emit_two(context, opcode, static_cast<uint8_t>(t & 0xFFu));
    }
    if (!longFits) {
        return refuse_jump(context, opcode,
                           out_of_range(context.reporter, t, jump_page(location), jump_page(location) + 0xFF));
    }
    if (context.pass.passIndex == 0) forward.took_long_form(jumpIndex);
    context.statement.cycles = static_cast<uint16_t>(clocks_of(*jump.inverse) + clocks_of(*instruction_forms::jumpRow));
    const auto behind = static_cast<uint16_t>(location + 4u);
    emit_two(context, jump.inverse->opcode, static_cast<uint8_t>(behind & 0xFFu));
    return emit_long_address(context, *instruction_forms::jumpRow, t);
}

ErrorCode encode_call(EncoderContext& context, uint16_t) {
    const ValueEntry& target = context.values.top();
    uint16_t t = context.location.locationCounter;
    if (target.type != ValueType::undefined) {
        if (const ErrorCode range = check_program_address(context, target); range != ErrorCode::ok) return range;
        t = low16(target.value);
    }
    // The clocks first: selecting the target's bank adds those of its sel.
    context.statement.cycles = clocks_of(*instruction_forms::callRow);
    select_bank_for_transfer(context.banks, target);
    return emit_long_address(context, *instruction_forms::callRow, t);
}

ErrorCode encode_jmp(EncoderContext& context, uint16_t argument) {
    context.statement.transfersControl = true;
    // jmpp @a, also written jmp @a.
    if (argument == jump_variant::jmpp || is_form(context.operands.operandForm, JumpForm::indirectA)) {
        return emit_row(context, instruction_forms::jumpIndirectRow, {});
    }
    const ValueEntry& target = context.values.top();
    uint16_t t = 0;
    if (target.type != ValueType::undefined) {
        if (const ErrorCode range = check_program_address(context, target); range != ErrorCode::ok) return range;
        t = low16(target.value);
    }
    context.statement.cycles = clocks_of(*instruction_forms::jumpRow);
    select_bank_for_transfer(context.banks, target);
    return emit_long_address(context, *instruction_forms::jumpRow, t);
}

ErrorCode encode_clr_cpl(EncoderContext& context, uint16_t argument) {
    const instruction_forms::BitRows& rows =
        argument == bit_operation::cpl ? instruction_forms::cplRows : instruction_forms::clrRows;
    switch (static_cast<BitForm>(context.operands.operandForm)) {
    case BitForm::accumulator: return emit_row(context, rows.accumulator, {});
    case BitForm::carry: return emit_row(context, rows.carry, {});
    case BitForm::flag0: return emit_row(context, rows.flag0, {});
    case BitForm::flag1: return emit_row(context, rows.flag1, {});
    default: return ErrorCode::syntaxError;
    }
}

/// The rows of a source of en and dis; null for a code that is not one.
const instruction_forms::SourceRows* source_rows(const ValueEntry& source) {
    switch (register_code(source)) {
    case RegisterCode::externalInterrupt: return &instruction_forms::interruptRows;
    case RegisterCode::timerInterrupt: return &instruction_forms::timerInterruptRows;
    case RegisterCode::dmaRequest: return &instruction_forms::dmaRows;
    case RegisterCode::bufferFlags: return &instruction_forms::bufferFlagRows;
    default: return nullptr;
    }
}

/// The row of en (`enable`) or dis for a source; null when there is none.
Row source_row(const ValueEntry& source, bool enable) {
    const instruction_forms::SourceRows* rows = source_rows(source);
    if (rows == nullptr) return nullptr;
    return enable ? rows->enable : rows->disable;
}

ErrorCode encode_en_dis(EncoderContext& context, uint16_t argument) {
    // One byte per listed source, in the order written, none if any source is
    // refused. The clocks stay those of one instruction, however many there are.
    const ValueStack& sources = context.values;
    const bool enable = argument == instruction_forms::enable_disable::en;
    for (size_t i = 0; i < sources.size(); ++i) {
        const Row row = source_row(sources.at(i), enable);
        if (row == nullptr) return ErrorCode::syntaxError;
        if (!chip_has(context, *row)) return refuse_missing(context, *row, {});
    }
    for (size_t i = 0; i < sources.size(); ++i) emit_row(context, source_row(sources.at(i), enable), {});
    return ErrorCode::ok;
}

ErrorCode encode_xchd(EncoderContext& context, uint16_t) {
    return emit_row(context, instruction_forms::xchdRow, register_values(top_code(context)));
}

ErrorCode encode_in_out(EncoderContext& context, uint16_t argument) {
    const RegisterCode port = top_code(context);
    switch (argument) {
    case port_transfer::in: return emit_port_transfer(context, port, true);
    case port_transfer::ins:
        if (port != RegisterCode::bus) return ErrorCode::syntaxError;
        return emit_port_transfer(context, port, true);
    case port_transfer::outl:
        if (!is_standard_port(port)) return ErrorCode::syntaxError;
        return emit_port_transfer(context, port, false);
    case port_transfer::out: return emit_port_transfer(context, port, false);
    default: return ErrorCode::syntaxError;
    }
}

ErrorCode encode_inc_dec(EncoderContext& context, uint16_t argument) {
    const RegisterCode code = top_code(context);
    const instruction_forms::StepRows& rows =
        argument == inc_dec::inc ? instruction_forms::incRows : instruction_forms::decRows;
    if (code == RegisterCode::accumulator) return emit_row(context, rows.accumulator, {});
    if (is_register(code)) return emit_row(context, rows.withRegister, register_values(code));
    if (is_indirect(code)) return emit_row(context, rows.withIndirect, register_values(code));  // no dec @Ri
    return ErrorCode::syntaxError;
}

ErrorCode encode_mov(EncoderContext& context, uint16_t argument) {
    // a,psw, psw,a and a,@a leave no entry.
    const ValueEntry* operand = context.values.empty() ? nullptr : &context.values.top();
    const auto form = static_cast<MoveForm>(context.operands.operandForm);
    const instruction_forms::MoveRows& rows = instruction_forms::moveRows;

    if (argument == move_variant::movx) {  // external data memory through @r0 or @r1
        if (form != MoveForm::aFromIndirect && form != MoveForm::indirectFromA) return ErrorCode::syntaxError;
        const Row row = form == MoveForm::aFromIndirect ? rows.aFromExternal : rows.externalFromA;
        return emit_row(context, row, register_values(top_code(context)));
    }
    if (argument == move_variant::movd) {  // the expander ports p4 to p7
        if (form != MoveForm::aFromPort && form != MoveForm::portFromA) return ErrorCode::syntaxError;
        const RegisterCode port = top_code(context);
        if (!is_expander_port(port)) return ErrorCode::syntaxError;
        return emit_port_transfer(context, port, form == MoveForm::aFromPort);
    }
    if (argument != move_variant::mov) return ErrorCode::syntaxError;

    switch (form) {
    case MoveForm::aFromImmediate:
        if (const ErrorCode range = check_data_byte(context, *operand); range != ErrorCode::ok) return range;
        return emit_row(context, rows.aFromImmediate, immediate_values(operand->value));
    case MoveForm::aFromPsw: return emit_row(context, rows.aFromPsw, {});
    case MoveForm::aFromRegister: return emit_row(context, rows.aFromRegister, register_values(top_code(context)));
    case MoveForm::aFromIndirect: return emit_row(context, rows.aFromIndirect, register_values(top_code(context)));
    case MoveForm::pswFromA: return emit_row(context, rows.pswFromA, {});
    case MoveForm::registerFromA: return emit_row(context, rows.registerFromA, register_values(top_code(context)));
    case MoveForm::indirectFromA: return emit_row(context, rows.indirectFromA, register_values(top_code(context)));
    case MoveForm::indirectFromImmediate:
    case MoveForm::registerFromImmediate: {
        if (const ErrorCode range = check_data_byte(context, *operand); range != ErrorCode::ok) return range;
        const Row row =
            form == MoveForm::indirectFromImmediate ? rows.indirectFromImmediate : rows.registerFromImmediate;
        return emit_row(context, row, register_values(register_code(below_top(context)), operand->value));
    }
    case MoveForm::aFromPort: return emit_port_transfer(context, top_code(context), true);
    case MoveForm::portFromA: return emit_port_transfer(context, top_code(context), false);
    case MoveForm::aFromIndirectA: return emit_row(context, rows.aFromProgramPage, {});
    case MoveForm::stsFromA: return emit_row(context, rows.stsFromA, {});
    default: return ErrorCode::syntaxError;
    }
}

ErrorCode encode_sel(EncoderContext& context, uint16_t) {
    // The forms step by 10h from rb0 to an1, the order of the rows.
    const auto bank = static_cast<BankForm>(context.operands.operandForm);
    const auto index = static_cast<size_t>(bank) >> 4;
    if (index >= instruction_forms::selectRows.size()) return ErrorCode::syntaxError;
    const bool memoryBank = bank == BankForm::memoryBank0 || bank == BankForm::memoryBank1;
    // The UPI chips have no memory banks.
    if (memoryBank && is_upi(context)) {
        return refuse_mcs48_only(context, bank == BankForm::memoryBank0 ? "'sel mb0'" : "'sel mb1'", "instruction");
    }
    const isa::InstructionRow& row = *instruction_forms::selectRows[index];
    if (!chip_has(context, row)) return refuse_missing(context, row, {});
    if (memoryBank) select_bank(context.banks, bank == BankForm::memoryBank1 ? 1 : 0);
    return emit_row(context, &row, {});
}

ErrorCode encode_strt(EncoderContext& context, uint16_t) {
    switch (static_cast<TimerForm>(context.operands.operandForm)) {
    case TimerForm::timer: return emit_row(context, instruction_forms::startTimerRow, {});
    case TimerForm::counter: return emit_row(context, instruction_forms::startCounterRow, {});
    default: return ErrorCode::syntaxError;  // there is no start for tcnti
    }
}

}  // namespace tolva
