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
};

}  // namespace tolva::sim
