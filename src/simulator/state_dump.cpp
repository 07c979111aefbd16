/*
 * Prints the final state of a machine and its board as text, registers and flags first and memory
 * after them. The chip's features decide whether the bus, port 0 and UPI fields appear, and the
 * board decides whether expander ports and external memory do. The number of lines therefore
 * varies from one chip and board to another.
 */
#include "simulator/state_dump.h"

#include <ostream>
#include <span>
#include <string>

#include "text_format.h"

namespace tolva {

namespace {

constexpr size_t bytesPerRow = 16;

// Pads the value with zeros to `digits`: field("PC", 0x1F, 3) gives "PC=01F".
std::string field(const char* name, uint32_t value, int digits = 2) {
    return std::string(name) + "=" + upper_hex(value, digits);
}

/// Rows of 16 bytes, each after its address: "10: 00 00 ...".
void write_memory(std::ostream& out, const char* title, std::span<const uint8_t> bytes) {
    out << title << ":\n";
    for (size_t row = 0; row < bytes.size(); row += bytesPerRow) {
        out << upper_hex(static_cast<uint32_t>(row), 2) << ':';
        // The second condition ends a short last row: 20 bytes give 16 after "00:" and 4 after
        // "10:".
        for (size_t i = row; i < row + bytesPerRow && i < bytes.size(); ++i) out << ' ' << upper_hex(bytes[i], 2);
        out << '\n';
    }
}

}  // namespace

void write_state_dump(std::ostream& out, const sim::Machine& machine, const sim::Board& board, bool hasExpander) {
    const sim::Registers& registers = machine.registers();
    const isa::Chip& chip = machine.chip();
    out << field("PC", registers.pc, 3) << ' ' << field("A", registers.a) << ' ' << field("PSW", registers.psw)
        << " F1=" << registers.f1 << " MB=" << registers.memoryBank << ' ' << field("T", registers.timer)
        << " TF=" << registers.timerFlag << " IRQ=" << registers.inInterrupt << '\n';
    out << field("P1", registers.p1) << ' ' << field("P2", registers.p2);
    if (chip.has(isa::Feature::bus)) out << ' ' << field("BUS", registers.bus);
    if (chip.has(isa::Feature::port0)) out << ' ' << field("P0", registers.p0);
    out << '\n';
    if (chip.has(isa::Feature::upiDataBus)) {
        out << field("DBBIN", registers.dbbIn) << ' ' << field("DBBOUT", registers.dbbOut) << ' '
            << field("STS", registers.sts) << '\n';
    }
    if (hasExpander) {
        // An expander port is four bits wide, so one hexadecimal digit holds it.
        const auto ports = board.expander_ports();
        out << field("P4", ports[0], 1) << ' ' << field("P5", ports[1], 1) << ' ' << field("P6", ports[2], 1) << ' '
            << field("P7", ports[3], 1) << '\n';
    }
    // Only the bytes the chip has are shown; its data memory must not be larger than the register
    // file's `ram`.
    write_memory(out, "RAM", std::span(registers.ram).first(chip.dataMemory));
    if (!board.external_memory().empty()) write_memory(out, "XRAM", board.external_memory());
}

}  // namespace tolva
