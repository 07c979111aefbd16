#pragma once
// What the outside world puts on one net of the board over time: the drives
// of the board file (each from its machine cycle on) and the pulses on a pin.
// A pure function of the machine cycle, so that the chip can ask for the
// level of any cycle it samples.

#include <cstdint>
#include <limits>
#include <vector>


namespace tolva::sim {

/// A cycle that never comes: "no further change".
inline constexpr uint64_t never = std::numeric_limits<uint64_t>::max();

/// A pulse train: WIDTH cycles of every PERIOD, the first from cycle FIRST.
struct PulseShape {
    uint32_t width;
    uint32_t period;
    uint64_t first;
};

class NetSchedule {
  public:
    /// `released` is the level of a net nothing drives: the pull-ups' 1s.
    explicit NetSchedule(uint8_t released) : released_(released) {}

    /// Adds a drive from `fromCycle` on; of two drives from the same cycle the later added wins.
    void add_drive(uint64_t fromCycle, uint8_t level);
    /// Adds a pulse: `idle` is the net's byte outside the pulse, `pulsed` its byte during the WIDTH cycles.
    void add_pulse(const PulseShape& shape, uint8_t idle, uint8_t pulsed);

    /// The level in machine cycle `cycle`: the drive in force AND every pulse.
    uint8_t level(uint64_t cycle) const;
    /// The first cycle after `cycle` whose level may differ, or `never`.
    uint64_t next_change(uint64_t cycle) const;
    bool empty() const { return drives_.empty() && pulses_.empty(); }

  private:
    struct Drive {
        uint64_t fromCycle;
        uint8_t level;
    };
    struct PulseTrain {
        PulseShape shape;
        uint8_t idle;
        uint8_t pulsed;
    };
    static bool in_pulse(const PulseTrain& train, uint64_t cycle);
    static uint64_t next_edge(const PulseTrain& train, uint64_t cycle);

    uint8_t released_;
    std::vector<Drive> drives_;  ///< sorted by cycle
    std::vector<PulseTrain> pulses_;
};

}  // namespace tolva::sim
