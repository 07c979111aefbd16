#pragma once
// The board around the simulated chip: what drives its pins and ports, the
// external data memory, the 8243 expander, the analog inputs, the host of a
// UPI chip's data bus. A board file describes it (board_file.h); the machine
// asks the board for the levels it samples and tells it what it writes.
//
// This header is the contract between the simulator core (src/sim/) and its
// clients. Its names and meanings hold; the core may add members and a
// private part of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/expander.h"
#include "sim/net_schedule.h"

namespace tolva::sim {

/// The chip's ports: P0 (8021, 8022), P1, P2, the bus, the expander's P4-P7.
enum class Port : uint8_t { p0, p1, p2, bus, p4, p5, p6, p7 };

/// The chip's input pins, and PROG, the expander's strobe.
enum class Pin : uint8_t { t0, t1, interrupt, prog };

/// A port or a pin: what `drive` and `tie` name.
struct Net {
    bool isPin = false;
    Port port = Port::p1;
    Pin pin = Pin::t0;
    bool operator==(const Net&) const = default;
};

/// A board as its file describes it, before a run. The default is the bare
/// board: every port and pin pulled up (reads 1), no external data memory,
/// no expander, analog inputs at 0.
struct BoardDescription {
    /// `xram N`: external data memory of N bytes (1 to 256) for movx; 0 for none.
    uint16_t externalMemory = 0;

    /// `wire t0 = p1.0`: the pin reads the port bit's output (the chip's latch
    /// as the board sees it).
    struct Wire {
        Pin pin;
        Port port;
        uint8_t bit;
    };
    std::vector<Wire> wires;

    /// `drive NET = LEVEL` (from cycle 0) and `at CYCLE drive NET = LEVEL`: the
    /// level the outside world puts on the net from that machine cycle on
    /// (a port's 8 bits, a pin's 0 or 1); a later drive of a net replaces an earlier one.
    struct Drive {
        uint64_t fromCycle;
        Net net;
        uint8_t level;
    };
    std::vector<Drive> drives;

    /// `pulse PIN low|high WIDTH every PERIOD [from FIRST]`: the pin at the other
    /// level except WIDTH machine cycles in every PERIOD, the first at FIRST (default 50).
    struct Pulse {
        Pin pin;
        bool low;
        uint32_t width;
        uint32_t period;
        uint64_t first;
    };
    std::vector<Pulse> pulses;

    /// `expander`: an 8243 on P2.0-3 and PROG, with its ports p4 to p7.
    bool expander = false;

    /// `tie A B`: two nets wired together; each reads the AND of what both drive.
    std::vector<std::array<Net, 2>> ties;

    /// `analog an0 = V`, `analog an1 = V`: what `rad` reads after `sel an0`/`sel an1`.
    std::array<uint8_t, 2> analog{};

    /// `at CYCLE host data V`, `at CYCLE host command V`, `at CYCLE host read`: a UPI
    /// chip's host writes its input buffer (A0 = 0 for data, 1 for a command: F1 follows A0),
    /// or reads its output buffer, at that machine cycle.
    struct HostAccess {
        enum class Kind : uint8_t { data, command, read };
        uint64_t cycle;
        Kind kind;
        uint8_t value;
    };
    std::vector<HostAccess> hostAccesses;
};

/// A level that changed, for a value-change dump: the signal, the machine
/// cycle, the new level (a port's 8 bits; a pin's 0 or 1).
struct LevelChange {
    enum class Signal : uint8_t { p1, p2, bus, t0, t1, interrupt, prog };
    Signal signal;
    uint64_t cycle;
    uint8_t level;
};

/// What a UPI chip's host read from its output buffer, and when.
struct HostRead {
    uint64_t cycle;
    uint8_t value;
    bool operator==(const HostRead&) const = default;
};

class Board {
  public:
    /// The board of the description, at machine cycle 0.
    explicit Board(const BoardDescription& description);

    /// Collects the level changes of P1, P2, the bus, T0, T1, INT and PROG from
    /// now on (for --vcd), each as the chip and the board together make it.
    void record_changes(bool on);
    const std::vector<LevelChange>& changes() const;

    /// The external data memory (empty without `xram`) and the expander's
    /// ports P4-P7 (low nibbles), for a dump.
    const std::vector<uint8_t>& external_memory() const;
    std::array<uint8_t, 4> expander_ports() const;

    /// What the host of a UPI chip read, in the order of its reads.
    const std::vector<HostRead>& host_reads() const { return hostReads_; }

    // The chip's side. Levels are bytes: a port's 8 bits; a pin's level in bit 0
    // (a pin tied to a port joins the port's bit 0).

    /// The port's level in `cycle`, the chip's own latch driving it (a
    /// quasi-bidirectional read: the latch AND what the board drives).
    uint8_t read_port(Port port, uint64_t cycle) const;
    /// The port's level with the chip's outputs off: the bus as `ins` reads it.
    uint8_t read_floating_port(Port port, uint64_t cycle) const;
    bool read_pin(Pin pin, uint64_t cycle) const;
    /// The first cycle after `cycle` at which the pin's level may change,
    /// as long as the chip writes nothing.
    uint64_t pin_steady_until(Pin pin, uint64_t cycle) const;

    /// The chip's output on a port (its latch, with the UPI's flags where
    /// they replace latch bits) from `cycle` on.
    void drive_port(Port port, uint8_t level, uint64_t cycle);
    /// The chip's PROG output from `cycle` on; the expander acts on its edges.
    void drive_prog(bool high, uint64_t cycle);

    /// A drive added after the start, as `at CYCLE drive` would have given it.
    void add_drive(const BoardDescription::Drive& drive);

    /// movx: the external data memory; an address past its end reads FFh and keeps nothing.
    uint8_t read_external(uint8_t address) const;
    void write_external(uint8_t address, uint8_t value);

    /// The 8022's analog input 0 or 1.
    uint8_t analog_input(unsigned input) const { return analog_[input & 1]; }

    /// The UPI host's accesses, in the order of their cycles.
    const std::vector<BoardDescription::HostAccess>& host_accesses() const { return hostAccesses_; }
    /// The host read `value` from the output buffer in `cycle`.
    void note_host_read(uint64_t cycle, uint8_t value) { hostReads_.push_back(HostRead{cycle, value}); }

    /// Records the board's own level changes up to `cycle` (while recording);
    /// the machine calls it at the end of every run.
    void settle(uint64_t cycle);

  private:
    static constexpr unsigned netCount = 12;
    static constexpr unsigned signalCount = 7;

    uint8_t net_level(unsigned net, uint64_t cycle, bool ownDriverOff) const;
    uint8_t group_level(unsigned net, uint64_t cycle, bool ownDriverOff) const;
    uint8_t driver_of(unsigned net) const;
    uint64_t steady_until(unsigned net, uint64_t cycle) const;
    uint64_t group_steady_until(unsigned net, uint64_t cycle) const;
    uint8_t signal_level(unsigned signal, uint64_t cycle) const;
    void record_up_to(uint64_t cycle);
    void record_differences(uint64_t cycle);
    void drive_expander_ports();

    std::vector<NetSchedule> schedules_;
    std::array<std::vector<unsigned>, netCount> groups_;  ///< each net's tie group, itself included
    std::vector<BoardDescription::Wire> wires_;
    std::array<uint8_t, netCount> chipDrives_;           ///< the chip's outputs, the 8243's on P4-P7
    uint8_t expanderOnP2_ = 0xFF;                        ///< the 8243's answer to a read, on P2.0-3
    std::optional<Expander> expander_;
    std::vector<uint8_t> externalMemory_;
    std::array<uint8_t, 2> analog_;
    std::vector<BoardDescription::HostAccess> hostAccesses_;
    std::vector<HostRead> hostReads_;

    bool recording_ = false;
    uint64_t recordedUpTo_ = 0;
    std::array<uint8_t, signalCount> recordedLevels_{};
    std::vector<LevelChange> changes_;
};

}  // namespace tolva::sim
