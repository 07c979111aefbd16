// The ports. P0, P1 and P2 are quasi-bidirectional: a read gives the latch
// AND what the board drives. The bus is a true bidirectional port: `ins`
// floats it and reads what the board drives. P2.0-3 and PROG also carry the
// 8243 expander's transfers.

#include "sim/machine.h"

namespace tolva::sim {
namespace {

uint8_t& latch_of(Registers& regs, Port port) {
    switch (port) {
        case Port::p0: return regs.p0;
        case Port::p1: return regs.p1;
        case Port::p2: return regs.p2;
        default: return regs.bus;
    }
}

}  // namespace

uint8_t Machine::read_port(Port port, uint64_t cycle) { return board_.read_port(port, cycle); }

void Machine::write_port(Port port, uint8_t level, uint64_t cycle) {
    latch_of(regs_, port) = level;
    if (port == Port::p2 && dmaOnP2_ && (level & 0x40)) dmaRequest_ = true;
    board_.drive_port(port, port == Port::p2 ? p2_output() : level, cycle);
    port_written(cycle);
}

// What the chip puts on P2: its latch, with the UPI's flags (OBF on P2.4,
// /IBF on P2.5 after `en flags`) ANDed into their bits, and after `en dma`
// DRQ on P2.6, which a 1 written to P2.6 sets.
uint8_t Machine::p2_output() const {
    uint8_t level = regs_.p2;
    if (flagsOnP2_) {
        if (!outputBufferFull_) level &= static_cast<uint8_t>(~0x10);
        if (inputBufferFull_) level &= static_cast<uint8_t>(~0x20);
    }
    if (dmaOnP2_) level = static_cast<uint8_t>((level & ~0x40) | (dmaRequest_ ? 0x40 : 0));
    return level;
}

// A pin wired or tied to a port may have changed with it: the counter
// looks at T1 and the chip at INT in this cycle, and the schedule is redone.
void Machine::port_written(uint64_t cycle) {
    if (timerMode_ == TimerMode::counter) {
        if (t1SteadyUntil_ <= cycle) count_t1_edges_to(cycle);
        const bool level = board_.read_pin(Pin::t1, cycle);
        if (t1Level_ && !level && ++regs_.timer == 0) count_overflow();
        t1Level_ = level;
        t1SteadyUntil_ = board_.pin_steady_until(Pin::t1, cycle);
    }
    sample_interrupt_pin(cycle);
    reschedule();
}

// movd, orld, anld (operations 0 to 3 of the 8243): in the first cycle the
// operation and the port on P2.0-3; in the second PROG low and the data
// nibble on P2.0-3, from the chip for a write, from the 8243 for a read;
// PROG rises as the instruction ends.
void Machine::expander_transfer(uint8_t operation, uint8_t portNumber) {
    const uint64_t first = cycle_;
    const uint64_t second = cycle_ + 1;
    const auto high = static_cast<uint8_t>(regs_.p2 & 0xF0);
    write_port(Port::p2, static_cast<uint8_t>(high | (operation << 2) | portNumber), first);
    board_.drive_prog(false, second);
    if (operation == 0) {
        write_port(Port::p2, static_cast<uint8_t>(high | 0x0F), second);
        regs_.a = board_.read_port(Port::p2, second) & 0x0F;
    } else {
        write_port(Port::p2, static_cast<uint8_t>(high | (regs_.a & 0x0F)), second);
    }
    board_.drive_prog(true, second + 1);
}

}  // namespace tolva::sim
