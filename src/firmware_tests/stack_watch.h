#pragma once
// Follows the stack level over a run, for `expect stack`: the level is the
// number of return addresses on the stack (the stack pointer, PSW's low 3
// bits, counted on past 7 as the eighth push wraps it to 0), and the deepest
// level the run reached is kept. It passes every instruction on to the
// watcher of the test run, when there is one.

#include <cstdint>

#include "sim/machine.h"

namespace tolva::firmware_tests {

class StackWatch : public sim::StepObserver {
  public:
    explicit StackWatch(sim::StepObserver* next) : next_(next) {}

    /// A run starts at the level of the stack pointer `psw` holds.
    void start(uint8_t psw) {
        level_ = deepest_ = psw & 7U;
        pointer_ = psw & 7U;
    }
    unsigned deepest() const { return deepest_; }
    unsigned level() const { return level_; }

    void executed(const sim::Step& step, const sim::Registers& after) override {
        const unsigned pointer = after.psw & 7U;
        const unsigned change = (pointer - pointer_) & 7U;
        if (change == 1) {
            ++level_;
        } else if (change == 7) {
            level_ = level_ > 0 ? level_ - 1 : 7;
        } else if (change != 0) {
            level_ = pointer;  // mov psw,a set it
        }
        pointer_ = pointer;
        if (level_ > deepest_) deepest_ = level_;
        if (next_ != nullptr) next_->executed(step, after);
    }

  private:
    sim::StepObserver* next_;
    unsigned pointer_ = 0;
    unsigned level_ = 0;
    unsigned deepest_ = 0;
};

}  // namespace tolva::firmware_tests
