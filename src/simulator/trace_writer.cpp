/*
 * Turns each step of the machine into one line of the trace. The line is built up in a member
 * string, where the helpers append bytes, text and registers in that order, and goes to the stream
 * in one write. A step without an instruction is an interrupt's call and shows "-" in place of
 * bytes.
 */
#include "simulator/trace_writer.h"

#include <ostream>

#include "isa/decoder.h"
#include "sim/program_counter.h"
#include "text_format.h"

namespace tolva {

namespace {

void append_field(std::string& text, const char* name, uint8_t value) {
    text += ' ';
    text += name;
    text += '=';
    text += upper_hex(value, 2);
}

}  // namespace

// Keeps references to the stream and the names and a view of the memory, so all three must outlive
// the writer.
TraceWriter::TraceWriter(std::ostream& out, const isa::Chip& chip, std::span<const uint8_t> memory,
                         const ProgramNames& names)
    : out(out), memory(memory), names(names), showsDataBus(chip.has(isa::Feature::upiDataBus)) {}

void TraceWriter::executed(const sim::Step& step, const sim::Registers& after) {
    line = std::to_string(step.cycle);
    line += ' ';
    line += upper_hex(step.address, 3);
    line += ' ';
    append_bytes(step.address, step.instruction ? step.instruction->length : 0);
    line += ' ';
    append_text(step, after);
    append_registers(after);
    line += '\n';
    out << line;
}

void TraceWriter::append_bytes(uint16_t address, uint8_t length) {
    if (length == 0) {
        line += '-';
        return;
    }
    for (uint8_t i = 0; i < length; ++i) {
        line += upper_hex(address < memory.size() ? memory[address] : 0, 2);
        // Follows the simulator's program counter rule instead of adding 1.
        address = sim::address_after(address);
    }
}

void TraceWriter::append_text(const sim::Step& step, const sim::Registers& after) {
    if (!step.instruction) {
        // The interrupt's call, which the chip makes in place of an instruction: where it went.
        const std::string* label = names.label_at(after.pc);
        line += "interrupt ";
        line += label != nullptr ? *label : isa::hex_address(after.pc);
        return;
    }
    const isa::DecodedInstruction& instruction = *step.instruction;
    // Only an instruction with a target can show a label; otherwise the decoder's own text for the
    // operand stands.
    const std::string* label = instruction.target ? names.label_at(*instruction.target) : nullptr;
    line += label != nullptr ? isa::source_text(instruction, *label) : isa::source_text(instruction);
}

void TraceWriter::append_registers(const sim::Registers& after) {
    append_field(line, "A", after.a);
    append_field(line, "PSW", after.psw);
    // R0 to R7 are RAM bytes of the bank that PSW selects after the step: a bank starting at 24
    // shows ram[24] to ram[31]. An instruction that switches banks already shows the new one.
    const size_t bank = sim::register_bank_start(after.psw);
    static constexpr const char* registerNames[] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7"};
    for (size_t i = 0; i < 8; ++i) append_field(line, registerNames[i], after.ram[bank + i]);
    append_field(line, "T", after.timer);
    append_field(line, "P1", after.p1);
    append_field(line, "P2", after.p2);
    if (showsDataBus) {
        append_field(line, "DBB", after.dbbOut);
        append_field(line, "STS", after.sts);
    }
}

}  // namespace tolva
