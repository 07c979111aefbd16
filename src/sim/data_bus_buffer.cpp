// The UPI chips' data bus buffer: the host writes the input buffer (DBBIN)
// and reads the output buffer (DBBOUT); IBF and OBF say which is full; F1
// tells a command (A0 = 1) from data. The host reads the status register:
// the upper nibble of `mov sts,a`, F1, F0, IBF, OBF. With `en i` a host's
// write requests the interrupt to address 3. With `en dma` the program asks
// for a transfer by setting P2.6 (DRQ); the host's next access to the data
// bus buffer answers it and clears DRQ.

#include "sim/machine.h"

namespace tolva::sim {

void Machine::host_access(const BoardDescription::HostAccess& access) {
    if (!chip_.has(isa::Feature::upiDataBus)) return;
    const uint64_t cycle = access.cycle;
    if (access.kind == BoardDescription::HostAccess::Kind::read) {
        board_.note_host_read(cycle, regs_.dbbOut);
        outputBufferFull_ = false;
    } else {
        regs_.dbbIn = access.value;
        inputBufferFull_ = true;
        regs_.f1 = access.kind == BoardDescription::HostAccess::Kind::command;
        externalRequest_ = true;
    }
    dmaRequest_ = false;
    board_.drive_port(Port::p2, p2_output(), cycle);
    reschedule();
}

// in a,dbb: the input buffer, and IBF cleared (which also drops the interrupt request).
void Machine::read_data_bus_buffer() {
    regs_.a = regs_.dbbIn;
    inputBufferFull_ = false;
    externalRequest_ = false;
    board_.drive_port(Port::p2, p2_output(), cycle_);
}

void Machine::write_data_bus_buffer() {
    regs_.dbbOut = regs_.a;
    outputBufferFull_ = true;
    board_.drive_port(Port::p2, p2_output(), cycle_);
}

void Machine::enable_flags() {
    flagsOnP2_ = true;
    board_.drive_port(Port::p2, p2_output(), cycle_);
}

void Machine::enable_dma() {
    dmaOnP2_ = true;
    dmaRequest_ = false;
    board_.drive_port(Port::p2, p2_output(), cycle_);
}

uint8_t Machine::status_register() const {
    if (!chip_.has(isa::Feature::upiDataBus)) return 0;
    return static_cast<uint8_t>(statusHigh_ | (regs_.f1 ? 0x08 : 0) | (regs_.psw & 0x20 ? 0x04 : 0) |
                                (inputBufferFull_ ? 0x02 : 0) | (outputBufferFull_ ? 0x01 : 0));
}

}  // namespace tolva::sim
