/*
 * Charges machine cycles to routines while a program runs. A shadow call stack, one frame per
 * level, follows the executed steps: calls and interrupts push a frame, returns pop one, and an
 * instruction of another routine replaces the top frame. Own cycles add up per instruction, while
 * a pass is measured from a frame's start to its end. start() resets the shadow stack but keeps
 * the totals, so several runs add up in one profile; finish() must close each run, or the passes
 * still open are lost.
 */
#include "run_reports/cycle_profile.h"

#include <algorithm>
#include <iterator>

#include "isa/decoder.h"

namespace tolva {

namespace {

constexpr size_t addressSpace = 4096;
constexpr uint8_t interruptCallCycles = 2;

}  // namespace

CycleProfile::CycleProfile(const std::map<uint16_t, std::string>& labels) : routineAt_(addressSpace, 0) {
    // The entry at 0 gives code before the first label a routine, so the table below has an answer
    // for every address.
    if (labels.empty() || labels.begin()->first != 0) routines_.push_back(RoutineProfile{isa::hex_address(0), 0});
    for (const auto& [address, name] : labels) {
        if (address < addressSpace) routines_.push_back(RoutineProfile{name, address});
    }
    // The map hands out labels in ascending order, so one sweep suffices: with labels at 0 and
    // 10h, addresses 0 to 0Fh get index 0 and the rest index 1.
    size_t routine = 0;
    for (size_t address = 0; address < addressSpace; ++address) {
        while (routine + 1 < routines_.size() && routines_[routine + 1].address <= address) ++routine;
        routineAt_[address] = static_cast<int>(routine);
    }
    start("");
}

void CycleProfile::start(const std::string& runName) {
    runName_ = runName;
    // The single idle frame stands for level 0; frames_ is never left empty, so back() stays
    // valid.
    frames_.assign(1, Frame{});
    level_ = 0;
    stackPointer_ = 0;
}

void CycleProfile::executed(const sim::Step& step, const sim::Registers& after) {
    const isa::ControlFlow flow = step.instruction ? step.instruction->flow : isa::ControlFlow::calls;
    // Comes before the step's own effect, so that the frame of the outside call lies beneath
    // whatever this step pushes.
    if (called_from_outside(flow, after.psw)) push(routine_at(step.address), step.cycle);
    if (step.interrupt) {
        const int vector = routine_at(after.pc);
        routines_[static_cast<size_t>(vector)].cycles += interruptCallCycles;
        push(vector, step.cycle);
        return;
    }
    const int routine = routine_at(step.address);
    const uint64_t end = step.cycle + step.instruction->cycles;
    enter(routine, step.cycle);
    routines_[static_cast<size_t>(routine)].cycles += step.instruction->cycles;
    // The call's own cycles belong to the caller; the callee's pass starts after them. A return's
    // cycles still count in the pass it ends.
    if (flow == isa::ControlFlow::calls) push(routine_at(after.pc), end);
    if (flow == isa::ControlFlow::returns) pop(end);
}

// A test's call pushes a return address before the run: the stack pointer
// is one further on than the instruction (or the interrupt's call) moved it.
bool CycleProfile::called_from_outside(isa::ControlFlow flow, uint8_t psw) {
    const unsigned pointer = psw & 7U;
    // 7 is -1 modulo 8. A call that wraps the pointer from 7 to 0 gives (0 - 7 - 1) & 7 = 0, no
    // outside call; a plain instruction that finds 1 where 0 was stored gives 1.
    const unsigned moved = flow == isa::ControlFlow::calls ? 1U : flow == isa::ControlFlow::returns ? 7U : 0U;
    const bool outside = ((pointer - stackPointer_ - moved) & 7U) == 1U;
    stackPointer_ = static_cast<uint8_t>(pointer);
    return outside;
}

void CycleProfile::finish(uint64_t cycle) {
    for (const Frame& frame : frames_) end_pass(frame, cycle);
    frames_.assign(1, Frame{});
}

std::vector<RoutineProfile> CycleProfile::routines_by_cycles() const {
    std::vector<RoutineProfile> ran;
    std::copy_if(routines_.begin(), routines_.end(), std::back_inserter(ran),
                 [](const RoutineProfile& routine) { return routine.cycles > 0; });
    // Stability keeps the address order of routines_ on equal cycles.
    std::stable_sort(ran.begin(), ran.end(),
                     [](const RoutineProfile& a, const RoutineProfile& b) { return a.cycles > b.cycles; });
    return ran;
}

// An instruction of another routine than the one running at this level ends that one's pass.
void CycleProfile::enter(int routine, uint64_t cycle) {
    Frame& top = frames_.back();
    if (top.routine == routine) return;
    end_pass(top, cycle);
    // Replaces the frame in place: a jump or running on changes the routine but neither the level
    // nor the call count.
    top = Frame{routine, cycle};
}

void CycleProfile::end_pass(const Frame& frame, uint64_t cycle) {
    if (frame.routine == noRoutine) return;
    uint64_t& worst = routines_[static_cast<size_t>(frame.routine)].worstPass;
    worst = std::max(worst, cycle - frame.passStart);
}

void CycleProfile::push(int routine, uint64_t passStart) {
    ++routines_[static_cast<size_t>(routine)].calls;
    // Only the frames are bounded; level_ goes on counting, so it can exceed the frames kept.
    if (frames_.size() == keptFrames) frames_.erase(frames_.begin());
    frames_.push_back(Frame{routine, passStart});
    ++level_;
    note_level();
}

void CycleProfile::pop(uint64_t cycle) {
    end_pass(frames_.back(), cycle);
    // The caller's frame keeps its passStart, so its pass simply continues. The last frame turns
    // idle instead of being removed.
    if (frames_.size() > 1) {
        frames_.pop_back();
    } else {
        frames_.back() = Frame{};
    }
    if (level_ > 0) --level_;
}

void CycleProfile::note_level() {
    // Strictly deeper only, so the chain and run name stay those of the first time a depth was
    // reached.
    if (level_ <= deepest_) return;
    deepest_ = level_;
    deepestRun_ = runName_;
    deepestChain_.clear();
    for (const Frame& frame : frames_) {
        if (frame.routine != noRoutine) deepestChain_.push_back(routines_[static_cast<size_t>(frame.routine)].name);
    }
}

}  // namespace tolva
