#pragma once
// The cycle profile of the runs of one program: per routine (the code from
// a label up to the next label) the calls that entered it, the machine
// cycles of its own instructions, and its worst single pass; and the
// deepest stack level with the chain of routines that reached it.
//
// A pass of a routine runs from the instruction that enters it (by a call,
// an interrupt, a jump or by running on into it) to the one that leaves it
// (its return, or a jump or run on into another routine); the routines it
// calls and the interrupts taken meanwhile count in the pass. A call is a
// `call`, an interrupt's call to its vector, or a test's `call`: the stack
// pointer rising by one at an instruction that pushes nothing.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "isa/instruction_table.h"
#include "sim/machine.h"

namespace tolva {

struct RoutineProfile {
    std::string name;
    uint16_t address = 0;
    uint64_t calls = 0;
    uint64_t cycles = 0;     ///< of the routine's own instructions
    uint64_t worstPass = 0;  ///< the longest pass, callees included
};

class CycleProfile final : public sim::StepObserver {
  public:
    /// The routines start at the code labels (and at 0 when no label is there).
    explicit CycleProfile(const std::map<uint16_t, std::string>& labels);

    /// A run from reset, of the test `runName` (empty for a plain run).
    void start(const std::string& runName);
    void executed(const sim::Step& step, const sim::Registers& after) override;
    /// The run is over at `cycle`: the passes in progress end there.
    void finish(uint64_t cycle);

    /// The routines that ran, the most cycles first (by address on a tie).
    std::vector<RoutineProfile> routines_by_cycles() const;
    unsigned deepest_level() const { return deepest_; }
    /// The routines at each level when the deepest level was first reached, outermost first.
    const std::vector<std::string>& deepest_chain() const { return deepestChain_; }
    /// The test in which it was reached (empty for a plain run).
    const std::string& deepest_run() const { return deepestRun_; }

  private:
    static constexpr int noRoutine = -1;
    /// The routines active at one stack level: the one running there and the start of its pass.
    struct Frame {
        int routine = noRoutine;
        uint64_t passStart = 0;
    };
    static constexpr size_t keptFrames = 9;  ///< levels 0 to 8: deeper calls wrap the chip's stack

    int routine_at(uint16_t address) const { return routineAt_[address & 0xFFF]; }
    bool called_from_outside(isa::ControlFlow flow, uint8_t psw);
    void enter(int routine, uint64_t cycle);
    void end_pass(const Frame& frame, uint64_t cycle);
    void push(int routine, uint64_t passStart);
    void pop(uint64_t cycle);
    void note_level();

    std::vector<RoutineProfile> routines_;
    std::vector<int> routineAt_;  ///< per address of the 12-bit space
    std::vector<Frame> frames_;
    unsigned level_ = 0;
    uint8_t stackPointer_ = 0;
    std::string runName_;
    unsigned deepest_ = 0;
    std::vector<std::string> deepestChain_;
    std::string deepestRun_;
};

}  // namespace tolva
