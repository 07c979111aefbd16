#include "run_reports/coverage_counter.h"

namespace tolva {

// A conditional jump whose target is the next instruction counts as jumping.
void CoverageCounter::executed(const sim::Step& step, const sim::Registers& after) {
    if (!step.instruction) return;  // an interrupt's call runs no instruction of the program
    const uint16_t address = step.address & addressMask;
    ++runs_[address];
    if (step.instruction->flow != isa::ControlFlow::branches) return;
    if (after.pc == step.instruction->target) ++jumps_[address];
}

}  // namespace tolva
