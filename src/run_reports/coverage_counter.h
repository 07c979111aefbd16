#pragma once
// Counts what a run executed, for a coverage report: per address, how often
// an instruction there ran and, for a conditional jump (djnz included), how
// often it jumped.

#include <array>
#include <cstdint>

#include "sim/machine.h"

namespace tolva {

class CoverageCounter final : public sim::StepObserver {
  public:
    void executed(const sim::Step& step, const sim::Registers& after) override;

    uint64_t runs_at(uint16_t address) const { return runs_[address & addressMask]; }
    /// How often the conditional jump at the address went to its target.
    uint64_t jumps_at(uint16_t address) const { return jumps_[address & addressMask]; }

  private:
    static constexpr uint16_t addressMask = 0xFFF;
    std::array<uint64_t, 4096> runs_{};
    std::array<uint64_t, 4096> jumps_{};
};

}  // namespace tolva
