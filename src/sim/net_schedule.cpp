// Drives and pulses over time.

#include "sim/net_schedule.h"

#include <algorithm>

namespace tolva::sim {

void NetSchedule::add_drive(uint64_t fromCycle, uint8_t level) {
    // upper_bound lands behind any drives of the same cycle, so the insertion keeps drives_ sorted
    // and puts the later added one last, where level() finds it with std::prev.
    const auto after = std::ranges::upper_bound(drives_, fromCycle, {}, &Drive::fromCycle);
    drives_.insert(after, Drive{fromCycle, level});
}

void NetSchedule::add_pulse(const PulseShape& shape, uint8_t idle, uint8_t pulsed) {
    pulses_.push_back(PulseTrain{shape, idle, pulsed});
}

bool NetSchedule::in_pulse(const PulseTrain& train, uint64_t cycle) {
    const PulseShape& shape = train.shape;
    if (cycle < shape.first || shape.width == 0 || shape.period == 0) return false;
    // With first 100, period 10 and width 3, cycle 112 gives 12 % 10 = 2, inside the pulse; cycle
    // 113 gives 3, outside.
    return (cycle - shape.first) % shape.period < shape.width;
}

uint64_t NetSchedule::next_edge(const PulseTrain& train, uint64_t cycle) {
    const PulseShape& shape = train.shape;
    if (shape.width == 0 || shape.period == 0) return never;
    if (cycle < shape.first) return shape.first;
    // A pulse as wide as its period runs into the next one, so nothing changes after its first
    // cycle.
    if (shape.width >= shape.period) return never;
    // With the numbers of in_pulse, cycle 112 gives start 110 and the edge 113; cycle 113 gives
    // the next start, 120.
    const uint64_t start = cycle - (cycle - shape.first) % shape.period;
    return cycle < start + shape.width ? start + shape.width : start + shape.period;
}

uint8_t NetSchedule::level(uint64_t cycle) const {
    uint8_t result = released_;
    const auto after = std::ranges::upper_bound(drives_, cycle, {}, &Drive::fromCycle);
    if (after != drives_.begin()) result = std::prev(after)->level;
    // A 0 bit from the drive or from any train wins over the 1s of the others.
    for (const PulseTrain& train : pulses_) result &= in_pulse(train, cycle) ? train.pulsed : train.idle;
    return result;
}

uint64_t NetSchedule::next_change(uint64_t cycle) const {
    uint64_t next = never;
    const auto after = std::ranges::upper_bound(drives_, cycle, {}, &Drive::fromCycle);
    if (after != drives_.end()) next = after->fromCycle;
    for (const PulseTrain& train : pulses_) next = std::min(next, next_edge(train, cycle));
    return next;
}

}  // namespace tolva::sim
