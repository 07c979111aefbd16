#pragma once
// The 8243 input/output expander on the board: four 4-bit ports, P4 to P7,
// reached through P2.0-3 and PROG. At PROG's fall it takes the operation and
// the port from P2.0-3; for a read it drives the port's pins onto P2.0-3
// while PROG is low; at PROG's rise it takes the data of a write, an OR or
// an AND from P2.0-3.

#include <array>
#include <cstdint>

namespace tolva::sim {

class Expander {
  public:
    /// PROG fell with `nibble` on P2.0-3: bits 2-3 the operation, bits 0-1 the port.
    void strobe_falls(uint8_t nibble);
    /// PROG rose with `nibble` on P2.0-3.
    void strobe_rises(uint8_t nibble);

    /// Whether the expander is answering a read (driving P2.0-3), and the port it reads.
    bool reading() const { return strobing_ && operation_ == read; }
    uint8_t port_read() const { return port_; }

    /// What the expander drives on port 0-3 (P4-P7): its latch after a write,
    /// nothing (1s) after a read, which makes the port an input.
    uint8_t drive_of(unsigned port) const { return outputs_[port] ? latches_[port] : 0x0F; }
    /// The latches, for a dump.
    const std::array<uint8_t, 4>& latches() const { return latches_; }

  private:
    static constexpr uint8_t read = 0, write = 1, orIn = 2, andIn = 3;
    std::array<uint8_t, 4> latches_{};
    std::array<bool, 4> outputs_{};
    bool strobing_ = false;
    uint8_t operation_ = read;
    uint8_t port_ = 0;
};

}  // namespace tolva::sim
