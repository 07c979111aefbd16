#pragma once
// Two observers of a run as one: each sees every instruction; either may be null.

#include "sim/machine.h"

namespace tolva {

class ObserverPair final : public sim::StepObserver {
  public:
    ObserverPair(sim::StepObserver* first, sim::StepObserver* second) : first_(first), second_(second) {}

    /// The one observer that sees what both would: null, one of them, or this pair.
    sim::StepObserver* combined() {
        if (first_ == nullptr || second_ == nullptr) return first_ != nullptr ? first_ : second_;
        return this;
    }

    void executed(const sim::Step& step, const sim::Registers& after) override {
        first_->executed(step, after);
        second_->executed(step, after);
    }

  private:
    sim::StepObserver* first_;
    sim::StepObserver* second_;
};

}  // namespace tolva
