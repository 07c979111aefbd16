// The interrupts. The external one (the INT pin, level-sensitive; on the UPI
// chips a host's write to the input buffer) comes before the timer's. None is
// taken inside an interrupt routine, from the interrupt's call to its retr or
// reti. The call itself takes two machine cycles in place of an instruction:
// the return address and PSW's upper nibble go onto the stack and the
// program counter to 3 (external) or 7 (timer).

#include "sim/machine.h"

namespace tolva::sim {
namespace {

constexpr uint16_t externalVector = 3;
constexpr uint16_t timerVector = 7;

}  // namespace

bool Machine::has_interrupt_pin() const { return chip_.has(isa::Feature::interruptInput); }

bool Machine::watches_interrupt_pin() const {
    return externalEnabled_ && !regs_.inInterrupt && has_interrupt_pin();
}

bool Machine::interrupt_due() const {
    if (regs_.inInterrupt) return false;
    return (externalEnabled_ && externalRequest_) || timerRequest_;
}

void Machine::take_interrupt() {
    const bool external = externalEnabled_ && externalRequest_;
    if (external) {
        externalRequest_ = false;
    } else {
        timerRequest_ = false;
    }
    push_return(regs_.pc);
    regs_.pc = external ? externalVector : timerVector;
    regs_.inInterrupt = true;
    idle_ = false;
    cycle_ += 2;
    ++instructions_;
}

// INT as the chip samples it in the last cycle of an instruction: low
// requests the external interrupt for the next instruction's place.
void Machine::sample_interrupt_pin(uint64_t cycle) {
    if (watches_interrupt_pin()) externalRequest_ = !board_.read_pin(Pin::interrupt, cycle);
}

// en i samples INT in its own (only) cycle; a host's write that came before
// it still waits on a UPI chip.
void Machine::enable_external(bool on) {
    externalEnabled_ = on;
    if (has_interrupt_pin()) externalRequest_ = false;
    sample_interrupt_pin(cycle_);
    reschedule();
}

// dis tcnti also drops a timer interrupt that is waiting.
void Machine::enable_timer_interrupt(bool on) {
    timerInterruptEnabled_ = on;
    if (!on) timerRequest_ = false;
    reschedule();
}

}  // namespace tolva::sim
