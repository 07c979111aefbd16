#pragma once
// The value-change dump (IEEE 1364) of a run: P1, P2, the bus, T0, T1, INT
// and PROG over time, as GTKWave and other waveform viewers read it. A
// machine cycle is 15 oscillator periods; the time unit is 1 ns.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>

#include "sim/board.h"

namespace tolva {

/// Each signal's level at reset, in the order of LevelChange::Signal.
using SignalLevels = std::array<uint8_t, 7>;

/// The levels of a bare board at reset: the ports and pins all high.
SignalLevels reset_levels();

/// Writes the header, the levels at reset (with the changes of cycle 0
/// applied), every change at its time, and a last time stamp at `endCycle`.
/// `clock` is the oscillator in Hz (not 0).
void write_vcd(std::ostream& out, const SignalLevels& atReset, std::span<const sim::LevelChange> changes,
               uint64_t endCycle, uint64_t clock);

/// The time of the start of a machine cycle in nanoseconds, rounded down.
uint64_t cycle_time(uint64_t cycle, uint64_t clock);

}  // namespace tolva
