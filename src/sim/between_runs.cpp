// What a client may do to the chip between two runs: set up its registers
// and memory, act as the UPI chip's host, change what the board drives.

#include "sim/machine.h"

namespace tolva::sim {

void Machine::load_registers(const Registers& wanted) {
    regs_.pc = wanted.pc & 0xFFF;
    regs_.a = wanted.a;
    regs_.f1 = wanted.f1;
    regs_.ram = wanted.ram;
    regs_.psw = static_cast<uint8_t>(wanted.psw | 0x08);
    select_bank(wanted.psw & 0x10);
    write_timer(wanted.timer);
    publish_registers();
    reschedule();
}

uint8_t Machine::host_access_now(BoardDescription::HostAccess::Kind kind, uint8_t value) {
    const uint8_t held = regs_.dbbOut;
    host_access(BoardDescription::HostAccess{cycle_, kind, value});
    publish_registers();
    return held;
}

void Machine::board_changed() {
    if (timerMode_ == TimerMode::counter) t1SteadyUntil_ = cycle_;
    reschedule();
}

}  // namespace tolva::sim
