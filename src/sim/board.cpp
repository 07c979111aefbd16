// The board's nets: every port and pin is a net that the chip, the board
// file's drives and pulses, the 8243 and the nets tied to it drive together;
// a net reads the AND of its drivers (open collectors and pull-ups).

#include "sim/board.h"

#include <algorithm>

namespace tolva::sim {
namespace {

// Bits 1 to 7 are set in both values, so a pin ANDed with a port can pull down bit 0 only.
constexpr uint8_t pinHigh = 0xFF;
constexpr uint8_t pinLow = 0xFE;

constexpr unsigned net_index(Port port) { return static_cast<unsigned>(port); }
// Nets 0 to 7 are the ports and 8 to 11 the pins, in enum order; netCount, is_pin() and the tie
// masks below depend on this numbering.
constexpr unsigned net_index(Pin pin) { return 8 + static_cast<unsigned>(pin); }
constexpr unsigned net_index(const Net& net) { return net.isPin ? net_index(net.pin) : net_index(net.port); }
constexpr bool is_pin(unsigned net) { return net >= 8; }
// Expander port n is net expanderNet + n, which needs p4 to p7 to stay consecutive in Port.
constexpr unsigned expanderNet = net_index(Port::p4);

/// The nets a value-change dump shows, in the order of LevelChange::Signal.
constexpr unsigned signalNets[] = {net_index(Port::p1), net_index(Port::p2), net_index(Port::bus),
                                   net_index(Pin::t0),  net_index(Pin::t1),  net_index(Pin::interrupt),
                                   net_index(Pin::prog)};

uint8_t pin_byte(bool high) { return high ? pinHigh : pinLow; }

}  // namespace

Board::Board(const BoardDescription& description)
    : schedules_(netCount, NetSchedule(0xFF)),
      wires_(description.wires),
      externalMemory_(std::min<uint16_t>(description.externalMemory, 256), 0),
      analog_(description.analog),
      hostAccesses_(description.hostAccesses) {
    chipDrives_.fill(0xFF);
    for (const BoardDescription::Drive& drive : description.drives) add_drive(drive);
    for (const BoardDescription::Pulse& pulse : description.pulses) {
        const PulseShape shape{pulse.width, pulse.period, pulse.first};
        schedules_[net_index(pulse.pin)].add_pulse(shape, pin_byte(pulse.low), pin_byte(!pulse.low));
    }
    // One bit per net: members[net] is the set of nets tied to it, at first itself alone.
    std::array<uint16_t, netCount> members{};
    for (unsigned net = 0; net < netCount; ++net) members[net] = static_cast<uint16_t>(1U << net);
    for (const auto& tie : description.ties) {
        // Writing the union back to each of its members makes ties transitive, whatever their
        // order. Tying P1 (net 1) to T0 (net 8) gives both 102h; tying T0 to P2 (net 2) then gives
        // all three 106h.
        const auto joined = static_cast<uint16_t>(members[net_index(tie[0])] | members[net_index(tie[1])]);
        for (unsigned net = 0; net < netCount; ++net) {
            if (joined & (1U << net)) members[net] = joined;
        }
    }
    for (unsigned net = 0; net < netCount; ++net) {
        for (unsigned other = 0; other < netCount; ++other) {
            if (members[net] & (1U << other)) groups_[net].push_back(other);
        }
    }
    if (description.expander) expander_.emplace();
    // Stable, so accesses in the same cycle keep the order of the description.
    std::ranges::stable_sort(hostAccesses_, {}, &BoardDescription::HostAccess::cycle);
}

void Board::add_drive(const BoardDescription::Drive& drive) {
    const unsigned net = net_index(drive.net);
    // A pin takes any nonzero level as high; a port's byte goes in unchanged.
    schedules_[net].add_drive(drive.fromCycle, is_pin(net) ? pin_byte(drive.level != 0) : drive.level);
}

uint8_t Board::driver_of(unsigned net) const {
    // P2 has two drivers here, the chip's latch and the expander's answer. The answer is FFh when
    // idle, which leaves the latch as it is.
    return net == net_index(Port::p2) ? static_cast<uint8_t>(chipDrives_[net] & expanderOnP2_) : chipDrives_[net];
}

uint8_t Board::group_level(unsigned net, uint64_t cycle, bool ownDriverOff) const {
    uint8_t level = 0xFF;
    for (const unsigned member : groups_[net]) {
        level &= schedules_[member].level(cycle);
        // Switches off only the chip's output on the net asked for. With the bus latch at 00h tied
        // to P1 at F0h and nothing else driving, a floating read of the bus gives F0h.
        if (member != net || !ownDriverOff) level &= driver_of(member);
    }
    return level;
}

// Adds the wires to the group's level. A wire works one way: the pin follows the port bit, but the
// port never sees the pin.
uint8_t Board::net_level(unsigned net, uint64_t cycle, bool ownDriverOff) const {
    uint8_t level = group_level(net, cycle, ownDriverOff);
    for (const BoardDescription::Wire& wire : wires_) {
        if (!std::ranges::count(groups_[net], net_index(wire.pin))) continue;
        // Asks group_level() and not net_level(), so wires are followed one step and cannot
        // recurse. With the port at 04h, bit 2 makes the pin high and bit 0 makes it low.
        const bool high = (group_level(net_index(wire.port), cycle, false) >> wire.bit) & 1;
        level &= pin_byte(high);
    }
    return level;
}

uint64_t Board::group_steady_until(unsigned net, uint64_t cycle) const {
    uint64_t until = never;
    for (const unsigned member : groups_[net]) until = std::min(until, schedules_[member].next_change(cycle));
    return until;
}

// Has to look at the same sources as net_level(), the wired ports included; otherwise a caller
// would hold on to a pin level past a scheduled change of its port.
uint64_t Board::steady_until(unsigned net, uint64_t cycle) const {
    uint64_t until = group_steady_until(net, cycle);
    for (const BoardDescription::Wire& wire : wires_) {
        if (std::ranges::count(groups_[net], net_index(wire.pin))) {
            until = std::min(until, group_steady_until(net_index(wire.port), cycle));
        }
    }
    return until;
}

uint8_t Board::read_port(Port port, uint64_t cycle) const { return net_level(net_index(port), cycle, false); }

uint8_t Board::read_floating_port(Port port, uint64_t cycle) const { return net_level(net_index(port), cycle, true); }

bool Board::read_pin(Pin pin, uint64_t cycle) const { return net_level(net_index(pin), cycle, false) & 1; }

uint64_t Board::pin_steady_until(Pin pin, uint64_t cycle) const { return steady_until(net_index(pin), cycle); }

void Board::drive_port(Port port, uint8_t level, uint64_t cycle) {
    // The board's own changes up to this cycle are recorded while the old latch still drives;
    // after the write they would be computed with the new level. The same order holds in
    // drive_prog().
    if (recording_) record_up_to(cycle);
    chipDrives_[net_index(port)] = level;
    if (recording_) record_differences(cycle);
}

void Board::drive_prog(bool high, uint64_t cycle) {
    if (recording_) record_up_to(cycle);
    chipDrives_[net_index(Pin::prog)] = pin_byte(high);
    if (expander_) {
        // Sampled before the expander's outputs change, so on a rising edge the nibble still
        // includes an answer it is holding on P2.
        const auto nibble = static_cast<uint8_t>(net_level(net_index(Port::p2), cycle, false) & 0x0F);
        if (high) {
            expander_->strobe_rises(nibble);
            expanderOnP2_ = 0xFF;
        } else {
            expander_->strobe_falls(nibble);
            // Refreshed before the read below, so that the pins sampled there already reflect what
            // the falling strobe changed.
            drive_expander_ports();
            if (expander_->reading()) {
                const uint8_t pins = net_level(expanderNet + expander_->port_read(), cycle, false);
                // The set upper nibble leaves P2.4-7 to the chip: pins at A5h put F5h on P2 until
                // PROG rises.
                expanderOnP2_ = static_cast<uint8_t>(0xF0 | (pins & 0x0F));
            }
        }
        drive_expander_ports();
    }
    if (recording_) record_differences(cycle);
}

// Requires an expander, as expander_ is dereferenced unchecked. Its ports are four bits wide, so
// the upper half of each net stays high.
void Board::drive_expander_ports() {
    for (unsigned port = 0; port < 4; ++port) {
        chipDrives_[expanderNet + port] = static_cast<uint8_t>(0xF0 | expander_->drive_of(port));
    }
}

uint8_t Board::read_external(uint8_t address) const {
    return address < externalMemory_.size() ? externalMemory_[address] : 0xFF;
}

void Board::write_external(uint8_t address, uint8_t value) {
    if (address < externalMemory_.size()) externalMemory_[address] = value;
}

const std::vector<uint8_t>& Board::external_memory() const { return externalMemory_; }

std::array<uint8_t, 4> Board::expander_ports() const {
    // Without an expander the four values are 0.
    return expander_ ? expander_->latches() : std::array<uint8_t, 4>{};
}

// Recording for the value-change dump.

void Board::record_changes(bool on) {
    recording_ = on;
    if (!on) return;
    // Each signal's current level goes in as a first entry, which gives the dump a starting value.
    // Turning recording off keeps the changes collected so far.
    for (unsigned signal = 0; signal < signalCount; ++signal) {
        recordedLevels_[signal] = signal_level(signal, recordedUpTo_);
        changes_.push_back(LevelChange{static_cast<LevelChange::Signal>(signal), recordedUpTo_, recordedLevels_[signal]});
    }
}

const std::vector<LevelChange>& Board::changes() const { return changes_; }

void Board::settle(uint64_t cycle) {
    if (recording_) record_up_to(cycle);
}

uint8_t Board::signal_level(unsigned signal, uint64_t cycle) const {
    // The signal number indexes signalNets and is also cast to LevelChange::Signal, so the two
    // orders must agree.
    const unsigned net = signalNets[signal];
    const uint8_t level = net_level(net, cycle, false);
    return is_pin(net) ? (level & 1) : level;
}

// Steps from one possible change to the next instead of cycle by cycle. From 0 up to cycle 55,
// with changes due at 50 and 60, it records at 50, sees 60 lie beyond, and stops with
// recordedUpTo_ at 55. A change due exactly at the given cycle is still recorded.
void Board::record_up_to(uint64_t cycle) {
    while (true) {
        uint64_t next = never;
        for (const unsigned net : signalNets) next = std::min(next, steady_until(net, recordedUpTo_));
        if (next > cycle) break;
        recordedUpTo_ = next;
        record_differences(next);
    }
    // Never moves backwards, so a cycle that was already covered is not recorded again.
    recordedUpTo_ = std::max(recordedUpTo_, cycle);
}

void Board::record_differences(uint64_t cycle) {
    // Checks every signal because one write can move several nets through ties and wires.
    for (unsigned signal = 0; signal < signalCount; ++signal) {
        const uint8_t level = signal_level(signal, cycle);
        // A due change may leave the level as it was, for instance while another driver holds the
        // net low; only real differences are stored.
        if (level == recordedLevels_[signal]) continue;
        recordedLevels_[signal] = level;
        changes_.push_back(LevelChange{static_cast<LevelChange::Signal>(signal), cycle, level});
    }
}

}  // namespace tolva::sim
