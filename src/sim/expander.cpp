// The 8243's protocol: an operation and a port at PROG's fall, the data at its rise.

#include "sim/expander.h"

namespace tolva::sim {

void Expander::strobe_falls(uint8_t nibble) {
    strobing_ = true;
    operation_ = (nibble >> 2) & 3;
    port_ = nibble & 3;
    if (operation_ == read) outputs_[port_] = false;
}

void Expander::strobe_rises(uint8_t nibble) {
    if (!strobing_) return;
    strobing_ = false;
    const uint8_t data = nibble & 0x0F;
    uint8_t& latch = latches_[port_];
    switch (operation_) {
        case write: latch = data; break;
        case orIn: latch |= data; break;
        case andIn: latch &= data; break;
        default: return;
    }
    outputs_[port_] = true;
}

}  // namespace tolva::sim
