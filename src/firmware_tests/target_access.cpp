/*
 * Reads and writes the places that a test statement names. Both directions split targets the same
 * way: a register of the current bank, a stretch of RAM or xram cells, or a single plain value,
 * with shared helpers for addresses and bounds. The fields inside PSW are described once, by mask
 * and shift, and reading, writing, the width check and the display all use that description. A
 * write works on a copy of the registers and loads it at the end, so a returned error leaves the
 * machine unchanged.
 */
#include "firmware_tests/target_access.h"

#include <cstdio>

namespace tolva::firmware_tests {

namespace {

using Kind = Target::Kind;


/// The bits of PSW that a flag or the stack pointer is, and the shift to its low bit.
struct PswField {
    uint8_t mask;
    unsigned shift;
};

// Nothing is returned for a target that is not a part of PSW, and also for PSW as a whole, which
// is handled as a plain byte.
std::optional<PswField> psw_field(Kind kind) {
    switch (kind) {
    case Kind::carry: return PswField{sim::psw_bits::carry, 7};
    case Kind::auxCarry: return PswField{sim::psw_bits::auxiliaryCarry, 6};
    case Kind::f0: return PswField{sim::psw_bits::flag0, 5};
    case Kind::bankSelect: return PswField{sim::psw_bits::bankSelect, 4};
    case Kind::stackPointer: return PswField{sim::psw_bits::stackPointer, 0};
    default: return std::nullopt;
    }
}

uint64_t width_limit(Kind kind) {
    // The mask moved down to bit 0 is the largest value the field can hold: 7 for the three-bit
    // stack pointer.
    if (const auto field = psw_field(kind)) return field->mask >> field->shift;
    if (kind == Kind::f1) return 1;
    if (kind == Kind::pc) return 0xFFF;
    return 0xFF;
}

// R0 to R7 are cells of RAM, and PSW decides where they start. A register target therefore follows
// the bank selected at the moment of the access.
unsigned bank_base(const sim::Registers& registers) { return sim::register_bank_start(registers.psw); }

/// The addresses of a ram[...] or xram[...] target, first to last; empty when the range runs backwards.
std::vector<uint64_t> cell_addresses(const Target& target, const OperandValues& values) {
    const uint64_t first = values.of(target.address);
    const uint64_t last = target.last ? values.of(*target.last) : first;
    std::vector<uint64_t> addresses;
    // At most 257 addresses are collected, so a huge last address cannot make the list grow
    // without end. The last one kept is then 256 or more, which memory_error still rejects for a
    // memory of up to 256 bytes.
    for (uint64_t address = first; address <= last && address < first + 257; ++address) addresses.push_back(address);
    return addresses;
}

std::optional<std::string> memory_error(const Target& target, const OperandValues& values,
                                        const std::vector<uint64_t>& addresses, size_t size) {
    if (addresses.empty()) return target_name(target, values) + ": the range runs backwards";
    // The addresses ascend, so checking the last one covers the whole range.
    if (addresses.back() >= size) {
        return target.text + "[" + shown(Kind::a, addresses.back()) + "]: past the " + std::to_string(size) +
               " bytes of " + (target.kind == Kind::ram ? "the chip's RAM" : "the board's xram");
    }
    return std::nullopt;
}

uint64_t read_plain(Kind kind, const sim::Registers& registers, const LastRun& last) {
    if (const auto field = psw_field(kind)) return (registers.psw & field->mask) >> field->shift;
    switch (kind) {
    case Kind::a: return registers.a;
    case Kind::psw: return registers.psw;
    case Kind::f1: return registers.f1 ? 1 : 0;
    case Kind::timer: return registers.timer;
    case Kind::p1: return registers.p1;
    case Kind::p2: return registers.p2;
    case Kind::bus: return registers.bus;
    case Kind::pc: return registers.pc;
    case Kind::cycles: return last.cycles;
    case Kind::stack: return last.deepest;
    case Kind::dbb: return registers.dbbOut;
    case Kind::sts: return registers.sts;
    // Left for the register and memory kinds, which read_target handles before it gets here.
    default: return 0;
    }
}

void write_plain(Kind kind, uint64_t value, sim::Registers& registers) {
    const auto byte = static_cast<uint8_t>(value);
    if (const auto field = psw_field(kind)) {
        // The field is cleared before the new bits go in, and the other bits stay: sp = 5 turns a
        // PSW of 0x82 into 0x85. The value must already fit the field, as write_target checks, or
        // it would spill into neighbouring bits.
        registers.psw = static_cast<uint8_t>((registers.psw & ~field->mask) | (value << field->shift));
        return;
    }
    switch (kind) {
    case Kind::a: registers.a = byte; break;
    case Kind::psw: registers.psw = byte; break;
    case Kind::f1: registers.f1 = value != 0; break;
    case Kind::timer: registers.timer = byte; break;
    case Kind::pc: registers.pc = static_cast<uint16_t>(value); break;
    // Ports, counts and the host's registers have no case and stay unchanged; the parser's
    // is_settable refuses them earlier.
    default: break;
    }
}

}  // namespace

std::optional<std::string> read_target(const Target& target, const OperandValues& values, const sim::Machine& machine,
                                       const sim::Board& board, const LastRun& last, std::vector<uint64_t>& cells) {
    const sim::Registers& registers = machine.registers();
    cells.clear();
    if (target.kind == Kind::reg) {
        cells.push_back(registers.ram[bank_base(registers) + target.reg]);
    } else if (target.kind == Kind::ram || target.kind == Kind::xram) {
        const std::vector<uint64_t> addresses = cell_addresses(target, values);
        const bool ram = target.kind == Kind::ram;
        const size_t size = ram ? machine.chip().dataMemory : board.external_memory().size();
        if (auto error = memory_error(target, values, addresses, size)) return error;
        for (const uint64_t address : addresses) {
            cells.push_back(ram ? registers.ram[address] : board.external_memory()[address]);
        }
    } else {
        cells.push_back(read_plain(target.kind, registers, last));
    }
    return std::nullopt;
}

std::optional<std::string> write_target(const Target& target, const OperandValues& values,
                                        const std::vector<uint64_t>& wanted, sim::Machine& machine,
                                        sim::Board& board) {
    // The whole list is checked before anything is changed, so a 256 among the values for RAM
    // bytes stops the statement with no cell written.
    for (const uint64_t value : wanted) {
        if (value > width_limit(target.kind)) {
            return "set " + target.text + ": " + std::to_string(value) + " does not fit";
        }
    }
    sim::Registers registers = machine.registers();
    if (target.kind == Kind::reg) {
        registers.ram[bank_base(registers) + target.reg] = static_cast<uint8_t>(wanted[0]);
    } else if (target.kind == Kind::ram || target.kind == Kind::xram) {
        const std::vector<uint64_t> addresses = cell_addresses(target, values);
        const bool ram = target.kind == Kind::ram;
        const size_t size = ram ? machine.chip().dataMemory : board.external_memory().size();
        if (auto error = memory_error(target, values, addresses, size)) return error;
        // Each cell needs its own value: ram[0x20..0x22] with two values is reported as 3 cells, 2
        // values.
        if (addresses.size() != wanted.size()) {
            return "set " + target_name(target, values) + ": " + std::to_string(addresses.size()) + " cells, " +
                   std::to_string(wanted.size()) + " values";
        }
        for (size_t i = 0; i < addresses.size(); ++i) {
            const auto value = static_cast<uint8_t>(wanted[i]);
            // An xram cell changes on the board at once, outside the register copy. This is why
            // the range and count checks come first: no error is returned after this point.
            if (ram) registers.ram[addresses[i]] = value;
            else board.write_external(static_cast<uint8_t>(addresses[i]), value);
        }
    } else {
        // Needs at least one value in the list, which the parser's read_values provides.
        write_plain(target.kind, wanted[0], registers);
    }
    machine.load_registers(registers);
    return std::nullopt;
}

std::string target_name(const Target& target, const OperandValues& values) {
    if (target.kind != Kind::ram && target.kind != Kind::xram) return target.text;
    // The address is shown by value even when the test wrote a name: a symbol equal to 32 appears
    // as 0x20.
    std::string name = target.text + "[" + shown(Kind::a, values.of(target.address));
    if (target.last) name += ".." + shown(Kind::a, values.of(*target.last));
    return name + "]";
}

std::string shown(Kind kind, uint64_t value) {
    if (kind == Kind::cycles || kind == Kind::stack || psw_field(kind) || kind == Kind::f1) return std::to_string(value);
    char text[24];
    // The digits are a minimum width: 5 is shown as 0x05, or as 0x005 for pc. A full 64-bit value
    // takes 18 characters and the terminator, which fits the buffer.
    std::snprintf(text, sizeof text, kind == Kind::pc ? "0x%03llX" : "0x%02llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace tolva::firmware_tests
