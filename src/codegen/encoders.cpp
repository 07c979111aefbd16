// The MCS-48 instruction encoders: from the parsed operands (the value stack
// and the operand form) to the machine code bytes and the clock count of one
// instruction. Every range check runs before the first byte is emitted, so a
// refused instruction leaves no bytes behind.

#include <cstdint>
#include <optional>

#include "assembly.h"
#include "codegen/emitter.h"
#include "codegen/value_rules.h"
#include "statement/handlers.h"

namespace tolva {
namespace {

// Register codes the grammar pushes for register operands.
constexpr int32_t accumulatorCode = -1;  // "a" as the operand of inc and dec
constexpr int32_t lastRegister = 7;      // r0 to r7 are 0 to 7
constexpr int32_t indirectR0 = 8;        // @r0; @r1 is 9
constexpr int32_t indirectR1 = 9;

// Port codes the grammar pushes for port operands.
constexpr int32_t timerPort = 10;
constexpr int32_t port1 = 11;
constexpr int32_t port2 = 12;
constexpr int32_t busPort = 13;  // p3 and bus
constexpr int32_t port4 = 14;
constexpr int32_t port7 = 17;

// Execution times in oscillator clock periods, 15 per machine cycle.
constexpr uint16_t oneCycle = 15;
constexpr uint16_t twoCycles = 30;
constexpr uint16_t fourCycles = 60;
// The largest clock count the listing shows; longer nop runs show this.
constexpr uint16_t clockCap = 99;

// The base opcodes of the ALU rows, which select the immediate and port forms.
constexpr uint16_t aluAdd = 0x60;
constexpr uint16_t aluAddc = 0x70;
constexpr uint16_t aluAnl = 0x50;
constexpr uint16_t aluOrl = 0x40;
constexpr uint16_t aluXrl = 0xD0;

bool is_register(int32_t code) { return code >= 0 && code <= lastRegister; }
bool is_indirect(int32_t code) { return code == indirectR0 || code == indirectR1; }
bool is_expander_port(int32_t code) { return code >= port4 && code <= port7; }

/// A data byte: a number must be in the byte range; an undefined value is not checked.
ErrorCode check_data_byte(const ValueEntry& entry) {
    if (entry.type == ValueType::number && !in_byte_range(entry.value)) return ErrorCode::valueOutOfRange;
    return ErrorCode::ok;
}

/// A jump or call target: a number must be a program address; an undefined value is not checked.
ErrorCode check_program_address(const Assembly& as, const ValueEntry& entry) {
    if (entry.type == ValueType::number && !is_program_address(as.memoryLimit, entry.value)) {
        return ErrorCode::valueOutOfRange;
    }
    return ErrorCode::ok;
}

/// The first byte of a two-byte jmp or call (`base` 0x04 or 0x14): bits 8 to 10
/// of the target in the top three bits. Bit 11 is the bank bit and is not encoded.
uint8_t page_opcode(uint16_t target, uint8_t base) {
    return static_cast<uint8_t>((((target >> 8) & 0x07u) << 5) | base);
}

/// Emits two bytes; returns what the second emission returned.
ErrorCode emit_two(Assembly& as, uint8_t first, uint8_t second) {
    emit_byte(as, first);
    return emit_byte(as, second);
}

/// The entry just below the top: the first of two operands.
const ValueEntry& below_top(const Assembly& as) { return as.values.at(as.values.size() - 2); }

/// The opcode that moves a port into the accumulator ("in a,port", "mov a,port").
std::optional<uint8_t> port_to_a_opcode(int32_t port) {
    switch (port) {
    case timerPort: return 0x42;
    case port1: return 0x09;
    case port2: return 0x0A;
    case busPort: return 0x08;
    default: break;
    }
    if (is_expander_port(port)) return static_cast<uint8_t>(port - 2);  // 0x0C..0x0F
    return std::nullopt;
}

/// The opcode that moves the accumulator to a port ("out port,a", "mov port,a").
std::optional<uint8_t> a_to_port_opcode(int32_t port) {
    switch (port) {
    case timerPort: return 0x62;
    case port1: return 0x39;
    case port2: return 0x3A;
    case busPort: return 0x02;
    default: break;
    }
    if (is_expander_port(port)) return static_cast<uint8_t>(port + 0x2E);  // 0x3C..0x3F
    return std::nullopt;
}

/// The opcode of "op a,#data" for an ALU group; xch has none.
std::optional<uint8_t> alu_immediate_opcode(uint16_t base) {
    switch (base) {
    case aluAdd: return 0x03;
    case aluAddc: return 0x13;
    case aluOrl: return 0x43;
    case aluAnl: return 0x53;
    case aluXrl: return 0xD3;
    default: return std::nullopt;
    }
}

/// The conditional jump with the opposite condition, for the eight conditions that have one.
std::optional<uint8_t> inverted_condition(uint8_t opcode) {
    switch (opcode) {
    case 0xC6:  // jz and jnz
    case 0x96: return static_cast<uint8_t>(0x15C - opcode);
    case 0xF6:  // jc and jnc
    case 0xE6:
    case 0x36:  // jt0 and jnt0
    case 0x26:
    case 0x56:  // jt1 and jnt1
    case 0x46: return static_cast<uint8_t>(opcode ^ 0x10u);
    default: return std::nullopt;
    }
}

/// Emits a one-byte port transfer and sets the clocks: one cycle for the timer, else `portClocks`.
ErrorCode emit_port_transfer(Assembly& as, std::optional<uint8_t> opcode, int32_t port, uint16_t portClocks) {
    if (!opcode) return ErrorCode::syntaxError;
    as.statement.cycles = port == timerPort ? oneCycle : portClocks;
    return emit_byte(as, *opcode);
}

}  // namespace

ErrorCode encode_implied(Assembly& as, uint16_t argument) {
    return emit_byte(as, argument);
}

ErrorCode encode_nop(Assembly& as, uint16_t argument) {
    uint32_t count = 1;
    if (as.operandForm == 1) {
        const ValueEntry& operand = as.values.top();
        // The size must be known in pass 1, so an undefined count is an error.
        if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
        if (operand.value < -32768 || operand.value > 65535) return ErrorCode::valueOutOfRange;
        const auto n = static_cast<int16_t>(low16(operand.value));
        if (n < 1) return ErrorCode::valueOutOfRange;
        count = static_cast<uint32_t>(n);
    }
    const uint32_t clocks = count * as.statement.cycles;
    as.statement.cycles = (count >= 100 || clocks > clockCap) ? clockCap : static_cast<uint16_t>(clocks);
    ErrorCode result = ErrorCode::ok;
    for (uint32_t i = 0; i < count && result == ErrorCode::ok; ++i) result = emit_byte(as, argument);
    return result;
}

ErrorCode encode_alu(Assembly& as, uint16_t argument) {
    switch (as.operandForm) {
    case 0:  // [a,]Rr
        return emit_byte(as, argument + 8u + low8(as.values.top().value));
    case 1:  // [a,]@Ri
        return emit_byte(as, argument + low8(as.values.top().value - indirectR0));
    case 2: {  // [a,]#data; xch has no immediate form
        const ValueEntry& data = as.values.top();
        const std::optional<uint8_t> opcode = alu_immediate_opcode(argument);
        if (!opcode) return ErrorCode::syntaxError;
        if (const ErrorCode range = check_data_byte(data); range != ErrorCode::ok) return range;
        as.statement.cycles = twoCycles;
        return emit_two(as, *opcode, low8(data.value));
    }
    case 3: {  // port,#data: anl and orl on bus, p1 and p2
        const ValueEntry& data = as.values.top();
        if (const ErrorCode range = check_data_byte(data); range != ErrorCode::ok) return range;
        const int32_t port = below_top(as).value;
        if (port < port1 || port > busPort || (argument != aluAnl && argument != aluOrl)) {
            return ErrorCode::syntaxError;
        }
        const uint8_t base = argument == aluAnl ? 0x98 : 0x88;
        const auto offset = static_cast<uint8_t>(port == busPort ? 0 : port - port1 + 1);
        as.statement.cycles = twoCycles;
        return emit_two(as, static_cast<uint8_t>(base + offset), low8(data.value));
    }
    case 4: {  // port,a: anld and orld on p4 to p7
        const int32_t port = as.values.top().value;
        if (!is_expander_port(port) || (argument != aluAnl && argument != aluOrl)) return ErrorCode::syntaxError;
        const uint8_t base = argument == aluAnl ? 0x9C : 0x8C;
        as.statement.cycles = twoCycles;
        return emit_byte(as, base + low8(port - port4));
    }
    default:
        return ErrorCode::syntaxError;
    }
}

ErrorCode encode_short_jump(Assembly& as, uint16_t argument) {
    const ValueEntry& target = as.values.top();
    if (const ErrorCode range = check_program_address(as, target); range != ErrorCode::ok) return range;

    const uint8_t opcode = argument == short_jump::djnz ? static_cast<uint8_t>(0xE8u + low8(below_top(as).value))
                                                        : static_cast<uint8_t>(argument);
    const auto location = as.locationCounter;
    // An undefined target (pass 1) points behind the first byte, so the short form is chosen.
    const uint16_t t = target.type == ValueType::undefined ? static_cast<uint16_t>(location + 1u) : low16(target.value);

    // The jump stays in the page of its second byte.
    const auto page = static_cast<uint16_t>((location + 1u) & 0xFF00u);
    if ((t & 0xFF00u) == page) return emit_two(as, opcode, static_cast<uint8_t>(t & 0xFFu));

    // Out of reach: jump over an unconditional jmp with the opposite condition,
    // provided the address behind the four bytes is still in the same page.
    // The jmp takes bit 11 of its target from the memory-bank flag, not from
    // the instruction, so the target must lie in the statement's 2 KiB bank.
    const auto behind = static_cast<uint16_t>(location + 4u);
    if ((behind & 0xFF00u) != page) return ErrorCode::valueOutOfRange;
    if (((t ^ location) & 0xF800u) != 0) return ErrorCode::valueOutOfRange;
    const std::optional<uint8_t> inverted = inverted_condition(opcode);
    if (!inverted) return ErrorCode::valueOutOfRange;
    as.statement.cycles = fourCycles;
    emit_two(as, *inverted, static_cast<uint8_t>(behind & 0xFFu));
    return emit_two(as, page_opcode(t, 0x04), static_cast<uint8_t>(t & 0xFFu));
}

ErrorCode encode_call(Assembly& as, uint16_t) {
    const ValueEntry& target = as.values.top();
    uint16_t t = as.locationCounter;
    if (target.type != ValueType::undefined) {
        if (const ErrorCode range = check_program_address(as, target); range != ErrorCode::ok) return range;
        t = low16(target.value);
    }
    return emit_two(as, page_opcode(t, 0x14), static_cast<uint8_t>(t & 0xFFu));
}

ErrorCode encode_jmp(Assembly& as, uint16_t argument) {
    if (argument == jump_variant::jmpp || as.operandForm == 1) return emit_byte(as, 0xB3);  // jmpp @a
    const ValueEntry& target = as.values.top();
    uint16_t t = 0;
    if (target.type != ValueType::undefined) {
        if (const ErrorCode range = check_program_address(as, target); range != ErrorCode::ok) return range;
        t = low16(target.value);
    }
    return emit_two(as, page_opcode(t, 0x04), static_cast<uint8_t>(t & 0xFFu));
}

ErrorCode encode_clr_cpl(Assembly& as, uint16_t argument) {
    // clr a, clr c, clr f0, clr f1; cpl adds 0x10 to each.
    static constexpr uint8_t clearOpcodes[] = {0x27, 0x97, 0x85, 0xA5};
    if (as.operandForm < 0 || as.operandForm > 3) return ErrorCode::syntaxError;
    return emit_byte(as, argument + clearOpcodes[as.operandForm]);
}

ErrorCode encode_en_dis(Assembly& as, uint16_t argument) {
    // One byte per listed source, in the order written: code 0 the external
    // interrupt, code 32 the timer/counter interrupt.
    for (size_t i = 0; i < as.values.size(); ++i) emit_byte(as, argument + low8(as.values.at(i).value));
    return ErrorCode::ok;
}

ErrorCode encode_xchd(Assembly& as, uint16_t) {
    return emit_byte(as, 0x28u + low8(as.values.top().value));  // 0x30 + i
}

ErrorCode encode_in_out(Assembly& as, uint16_t argument) {
    const int32_t port = as.values.top().value;
    std::optional<uint8_t> opcode;
    switch (argument) {
    case port_transfer::in: opcode = port_to_a_opcode(port); break;
    case port_transfer::ins:
        if (port == busPort) opcode = port_to_a_opcode(port);
        break;
    case port_transfer::outl:
        if (port >= port1 && port <= busPort) opcode = a_to_port_opcode(port);
        break;
    case port_transfer::out: opcode = a_to_port_opcode(port); break;
    default: break;
    }
    return emit_port_transfer(as, opcode, port, as.statement.cycles);
}

ErrorCode encode_inc_dec(Assembly& as, uint16_t argument) {
    const int32_t code = as.values.top().value;
    const bool inc = argument == inc_dec::inc;
    if (code == accumulatorCode) return emit_byte(as, inc ? 0x17 : 0x07);
    if (is_register(code)) return emit_byte(as, (inc ? 0x18u : 0xC8u) + low8(code));
    if (is_indirect(code) && inc) return emit_byte(as, 0x10u + low8(code - indirectR0));
    return ErrorCode::syntaxError;  // there is no dec @Ri
}

ErrorCode encode_mov(Assembly& as, uint16_t argument) {
    const ValueEntry* operand = as.values.empty() ? nullptr : &as.values.top();
    const int16_t form = as.operandForm;

    if (argument == move_variant::movx) {  // external data memory through @r0 or @r1
        if (form == 3) return emit_byte(as, 0x80u + low8(operand->value - indirectR0));
        if (form == 6) return emit_byte(as, 0x90u + low8(operand->value - indirectR0));
        return ErrorCode::syntaxError;
    }
    if (argument == move_variant::movd) {  // the expander ports p4 to p7
        if ((form != 8 && form != 9) || !is_expander_port(operand->value)) return ErrorCode::syntaxError;
        const int32_t port = operand->value;
        return emit_byte(as, form == 8 ? *port_to_a_opcode(port) : *a_to_port_opcode(port));
    }
    if (argument != move_variant::mov) return ErrorCode::syntaxError;

    switch (form) {
    case 0:  // a,#data
        if (const ErrorCode range = check_data_byte(*operand); range != ErrorCode::ok) return range;
        as.statement.cycles = twoCycles;
        return emit_two(as, 0x23, low8(operand->value));
    case 1: return emit_byte(as, 0xC7);                                   // a,psw
    case 2: return emit_byte(as, 0xF8u + low8(operand->value));           // a,Rr
    case 3: return emit_byte(as, 0xF0u + low8(operand->value - indirectR0));  // a,@Ri
    case 4: return emit_byte(as, 0xD7);                                   // psw,a
    case 5: return emit_byte(as, 0xA8u + low8(operand->value));           // Rr,a
    case 6: return emit_byte(as, 0xA0u + low8(operand->value - indirectR0));  // @Ri,a
    case 7:    // @Ri,#data
    case 11: {  // Rr,#data
        if (const ErrorCode range = check_data_byte(*operand); range != ErrorCode::ok) return range;
        const int32_t code = below_top(as).value;
        const uint8_t opcode = form == 7 ? static_cast<uint8_t>(0xB0u + low8(code - indirectR0))
                                         : static_cast<uint8_t>(0xB8u + low8(code));
        as.statement.cycles = twoCycles;
        return emit_two(as, opcode, low8(operand->value));
    }
    case 8: return emit_port_transfer(as, port_to_a_opcode(operand->value), operand->value, twoCycles);  // a,port
    case 9: return emit_port_transfer(as, a_to_port_opcode(operand->value), operand->value, twoCycles);  // port,a
    case 10:  // a,@a: move from the current program memory page
        as.statement.cycles = twoCycles;
        return emit_byte(as, 0xA3);
    default: return ErrorCode::syntaxError;
    }
}

ErrorCode encode_sel(Assembly& as, uint16_t) {
    // The form is the bank's bits: 0 rb0, 16 rb1, 32 mb0, 48 mb1.
    const int16_t form = as.operandForm;
    if (form != 0 && form != 16 && form != 32 && form != 48) return ErrorCode::syntaxError;
    return emit_byte(as, 0xC5u | static_cast<uint32_t>(form));
}

ErrorCode encode_strt(Assembly& as, uint16_t) {
    switch (as.operandForm) {
    case 0: return emit_byte(as, 0x55);  // strt t
    case 1: return emit_byte(as, 0x45);  // strt cnt
    default: return ErrorCode::syntaxError;  // there is no start for tcnti
    }
}

}  // namespace tolva
