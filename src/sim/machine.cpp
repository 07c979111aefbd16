// The run: careful steps, which see to everything that comes due between
// two instructions (the timer's overflow, the counter's input, the host's
// accesses, the interrupts, the limits and the observer), and between them
// the fast path for as long as nothing can come due.

#include "sim/machine.h"

#include <algorithm>

#include "sim/program_counter.h"

namespace tolva::sim {

Machine::Machine(const isa::Chip& chip, std::span<const uint8_t> program, Board& board)
    : chip_(chip),
      board_(board),
      ramMask_(static_cast<uint8_t>(chip.dataMemory - 1)) {
    const DispatchTable& chipTable = dispatch_table(chip);
    std::ranges::copy(chipTable, table_.begin());
    // Index 256 lies past the 256 opcodes, so no program byte can select this entry.
    table_[untilEntry] = DispatchEntry{Operation::untilMark, 1, 1, 0};
    const size_t space = std::min<size_t>(chip.addressSpace, code_.size());
    std::copy_n(program.begin(), std::min(program.size(), space), code_.begin());
    // The source is always in the part already filled: with 1024 bytes of space, address 1024
    // takes byte 0 and 2047 takes byte 1023. The copy into dispatchIndex_ has to follow, as it
    // takes its opcodes from here.
    for (size_t address = space; address < code_.size(); ++address) code_[address] = code_[address % space];
    std::ranges::copy(code_, dispatchIndex_.begin());
}

const Registers& Machine::registers() const { return regs_; }
uint64_t Machine::cycle() const { return cycle_; }
const isa::Chip& Machine::chip() const { return chip_; }

RunResult Machine::run(const RunLimits& limits, StepObserver* observer) {
    // Cycles count from reset, not from this call: cycle_ is not cleared, so a second run needs a
    // higher limit to get further.
    limit_ = limits.cycles;
    mark_until(limits.until);
    observer_ = observer;
    stopReason_.reset();
    while (!stopReason_) {
        step_carefully();
        if (!stopReason_ && observer_ == nullptr) run_fast();
    }
    publish_registers();
    board_.settle(cycle_);
    return RunResult{*stopReason_, cycle_, instructions_};
}

void Machine::mark_until(std::optional<uint16_t> address) {
    // The old mark has to give way to its opcode first; left there, it would make run_fast return
    // at that address without moving, and a later run would never get past it.
    if (until_ != noAddress) dispatchIndex_[until_] = code_[until_];
    until_ = address ? (*address & 0xFFF) : noAddress;
    if (until_ != noAddress) dispatchIndex_[until_] = untilEntry;
}

void Machine::stop(StopReason reason) {
    stopReason_ = reason;
    nextEvent_ = 0;
}

// The order decides what wins: due events first, since they can raise an interrupt; then the
// `until` address, ahead of an interrupt due there; then the interrupt, in place of the
// instruction; then idling.
void Machine::step_carefully() {
    process_due_events();
    if (regs_.pc == until_) return stop(StopReason::reachedUntil);
    if (interrupt_due()) {
        if (cycle_ + 2 > limit_) return stop(StopReason::cycleLimit);
        const Step step{cycle_, regs_.pc, std::nullopt, true};
        take_interrupt();
        if (observer_) {
            publish_registers();
            observer_->executed(step, regs_);
        }
        return schedule();
    }
    if (idle_) return idle_until_something_happens();
    const uint8_t opcode = code_[regs_.pc];
    const DispatchEntry& entry = table_[opcode];
    // An unknown opcode skips the limit test, so that the run reports it rather than the limit.
    // Ending exactly at the limit is allowed: from cycle 98 two cycles fit a limit of 100.
    if (entry.operation != Operation::unknown && cycle_ + entry.cycles > limit_) return stop(StopReason::cycleLimit);
    if (observer_) {
        const Step step = step_before(opcode);
        execute_one(entry);
        if (stopReason_ == StopReason::unknownOpcode) return;
        publish_registers();
        observer_->executed(step, regs_);
    } else {
        execute_one(entry);
        if (stopReason_ == StopReason::unknownOpcode) return;
    }
    // cycle_ has already moved past the instruction, so - 1 is its last cycle.
    sample_interrupt_pin(cycle_ - 1);
    if (!stopReason_) schedule();
}

// The fast path, held to the one instruction.
void Machine::execute_one(const DispatchEntry& entry) {
    // Exactly enough for this instruction; the next would end later, so the loop in run_fast stops
    // after one.
    nextEvent_ = cycle_ + entry.cycles;
    run_fast();
}

Step Machine::step_before(uint8_t opcode) const {
    Step step;
    step.cycle = cycle_;
    step.address = regs_.pc;
    const uint8_t bytes[2] = {opcode, code_[address_after(regs_.pc)]};
    const bool bank1 = regs_.memoryBank && !regs_.inInterrupt;
    step.instruction = isa::decode(chip_, regs_.pc, bytes, bank1 ? isa::MemoryBank::mb1 : isa::MemoryBank::mb0);
    return step;
}

// The CMOS chips' idle mode: no instructions, the timer and the pins still
// watched, until an interrupt comes (or the cycle limit).
void Machine::idle_until_something_happens() {
    const uint64_t wake = std::max(cycle_, std::min(next_event(), limit_));
    if (wake >= limit_) {
        cycle_ = limit_;
        return stop(StopReason::cycleLimit);
    }
    cycle_ = wake;
    process_due_events();
    sample_interrupt_pin(cycle_);
    // Without an interrupt, time has to move on by a cycle, or an event that stays at cycle_ could
    // hold the run here.
    if (!interrupt_due()) ++cycle_;
    schedule();
}

void Machine::process_due_events() {
    // An instruction can carry cycle_ past the overflow, hence <= and not ==.
    if (timerMode_ == TimerMode::timer && timerOverflow_ <= cycle_) {
        sync_timer();
        count_overflow();
        schedule_timer_overflow();
    }
    if (timerMode_ == TimerMode::counter && t1SteadyUntil_ <= cycle_) count_t1_edges_to(cycle_);
    const auto& accesses = board_.host_accesses();
    while (nextHostAccess_ < accesses.size() && accesses[nextHostAccess_].cycle <= cycle_) {
        host_access(accesses[nextHostAccess_++]);
    }
}

uint64_t Machine::next_event() const {
    uint64_t next = limit_;
    if (timerMode_ == TimerMode::timer) next = std::min(next, timerOverflow_);
    if (timerMode_ == TimerMode::counter) next = std::min(next, t1SteadyUntil_);
    const auto& accesses = board_.host_accesses();
    if (nextHostAccess_ < accesses.size()) next = std::min(next, accesses[nextHostAccess_].cycle);
    // An answer of cycle_ leaves no room for an instruction, so the fast path hands back to the
    // careful step at once.
    if (interrupt_due()) return cycle_;
    if (watches_interrupt_pin()) {
        if (!board_.read_pin(Pin::interrupt, cycle_)) return cycle_;
        // While INT is high, the fast path may run without sampling it until the pin could change.
        next = std::min(next, board_.pin_steady_until(Pin::interrupt, cycle_));
    }
    return next;
}

void Machine::schedule() { nextEvent_ = idle_ || stopReason_ ? 0 : next_event(); }

void Machine::publish_registers() {
    sync_timer();
    regs_.psw |= psw_bits::alwaysOne;
    regs_.sts = status_register();
}

}  // namespace tolva::sim
