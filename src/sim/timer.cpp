// The timer and the event counter. In timer mode a prescaler divides the
// machine cycles by 32: `strt t` clears it, and T counts up once at the end
// of every 32nd cycle after it. The count is kept as the cycle the prescaler
// started from, so that the fast path does nothing for the timer until it
// overflows. In counter mode T counts the falling edges of T1. Either
// overflow (FFh to 00h) sets the timer flag and, with `en tcnti`, requests
// the timer interrupt.

#include "sim/machine.h"

namespace tolva::sim {
namespace {

constexpr uint64_t prescale = 32;

}  // namespace

void Machine::sync_timer() {
    if (timerMode_ != TimerMode::timer) return;
    const uint64_t ticks = (cycle_ - prescalerStart_) / prescale;
    regs_.timer = static_cast<uint8_t>(regs_.timer + ticks);
    prescalerStart_ += ticks * prescale;
}

void Machine::schedule_timer_overflow() {
    timerOverflow_ = prescalerStart_ + prescale * (256U - regs_.timer);
    reschedule();
}

// strt t: T keeps its count; the prescaler starts from 0 once the instruction is over.
void Machine::start_timer() {
    sync_timer();
    timerMode_ = TimerMode::timer;
    prescalerStart_ = cycle_ + 1;
    schedule_timer_overflow();
}

void Machine::start_counter() {
    sync_timer();
    timerMode_ = TimerMode::counter;
    t1Level_ = board_.read_pin(Pin::t1, cycle_);
    t1SteadyUntil_ = board_.pin_steady_until(Pin::t1, cycle_);
    reschedule();
}

void Machine::stop_timer_and_counter() {
    sync_timer();
    timerMode_ = TimerMode::stopped;
    reschedule();
}

void Machine::write_timer(uint8_t value) {
    sync_timer();
    regs_.timer = value;
    if (timerMode_ == TimerMode::timer) schedule_timer_overflow();
}

void Machine::count_overflow() {
    regs_.timerFlag = true;
    if (timerInterruptEnabled_) timerRequest_ = true;
}

// Walks T1's level from the counter's last look up to `cycle`, counting
// every fall from 1 to 0.
void Machine::count_t1_edges_to(uint64_t cycle) {
    uint64_t at = t1SteadyUntil_;
    while (at <= cycle) {
        const bool level = board_.read_pin(Pin::t1, at);
        if (t1Level_ && !level) {
            if (++regs_.timer == 0) count_overflow();
        }
        t1Level_ = level;
        at = board_.pin_steady_until(Pin::t1, at);
    }
    t1SteadyUntil_ = at;
}

}  // namespace tolva::sim
