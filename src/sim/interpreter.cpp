// The interpreter: the fast path, which runs instructions back to back until
// the next event, and the switch that carries out one instruction. The
// program counter has already moved past the instruction when its case runs,
// as on the chip: movp, jmpp and the conditional jumps read the page of the
// byte after the opcode.

#include <cstdint>
#include <utility>

#include "sim/machine.h"
#include "sim/program_counter.h"

namespace tolva::sim {
namespace {

constexpr uint8_t carryFlag = psw_bits::carry;
constexpr uint8_t auxiliaryCarryFlag = psw_bits::auxiliaryCarry;
using psw_bits::alwaysOne, psw_bits::bankSelect, psw_bits::flag0;
constexpr uint8_t stackPointerBits = psw_bits::stackPointer;

uint8_t byte(unsigned value) { return static_cast<uint8_t>(value); }

}  // namespace

// The carries: bit 8 of the sum is the one out of bit 7 (CY); bit 4 of
// a ^ value ^ sum is the one out of bit 3 (AC).
void Machine::add(uint8_t value, bool withCarry) {
    const unsigned carryIn = withCarry && (regs_.psw & carryFlag) ? 1 : 0;
    const unsigned sum = regs_.a + value + carryIn;
    // Needs A as it was before the addition, so A is stored last. With A 38h and value 49h the sum
    // is 81h and this is F0h: bit 4 is set, so AC becomes 1, while bit 8 of the sum is 0 and CY
    // becomes 0.
    const unsigned carries = regs_.a ^ value ^ sum;
    regs_.psw = byte((regs_.psw & ~(carryFlag | auxiliaryCarryFlag)) | ((sum >> 1) & carryFlag) |
                     ((carries << 2) & auxiliaryCarryFlag));
    regs_.a = byte(sum);
}

// da a: 6 added to a low digit above 9 or after a carry out of it (AC), then
// 60h to a high digit above 9 or after a carry (CY); a carry out of either
// addition sets CY, and nothing clears it.
void Machine::decimal_adjust() {
    unsigned value = regs_.a;
    // `value` is wider than A, so that a carry out of bit 7 survives until the next test. After
    // 38h + 49h = 81h with AC set, the low digit 1 looks valid, yet 6 is added and gives 87h.
    if ((value & 0x0F) > 0x09 || (regs_.psw & auxiliaryCarryFlag)) value += 0x06;
    // From FAh up, the added 6 passes FFh and leaves a high digit of 0: FAh gives 100h. Only CY,
    // set here, then makes the next test add 60h, for a result of 60h in A.
    if (value > 0xFF) regs_.psw |= carryFlag;
    if ((value & 0xF0) > 0x90 || (regs_.psw & carryFlag)) {
        value += 0x60;
        regs_.psw |= carryFlag;
    }
    regs_.a = byte(value);
}

// jmp and call: A11 from the memory bank flip-flop, 0 inside an interrupt routine.
void Machine::jump(uint16_t address11) {
    const bool a11 = regs_.memoryBank && !regs_.inInterrupt;
    regs_.pc = static_cast<uint16_t>((a11 ? 0x800 : 0) | address11);
}

// The stack: eight pairs of bytes from RAM 8, the pointer in PSW's bits 0-2;
// each pair holds the return address's low byte, then PSW's upper nibble
// with the address's bits 8-11.
void Machine::push_return(uint16_t returnAddress) {
    // The pointer names the next free pair: 0 is RAM 8 and 9, 7 is RAM 22 and 23.
    const unsigned pointer = regs_.psw & stackPointerBits;
    regs_.ram[8 + 2 * pointer] = byte(returnAddress);
    regs_.ram[9 + 2 * pointer] = byte((regs_.psw & 0xF0) | ((returnAddress >> 8) & 0x0F));
    // The pointer wraps from 7 to 0, so a ninth nested call overwrites the first pair; the mask
    // also keeps the increment out of bit 3.
    regs_.psw = byte((regs_.psw & ~stackPointerBits) | ((pointer + 1) & stackPointerBits));
}

void Machine::return_from_call(bool restoresStatus) {
    // Steps back to the pair pushed last. The unsigned subtraction turns pointer 0 into 7, the
    // counterpart of the wrap in push_return.
    const unsigned pointer = (regs_.psw - 1U) & stackPointerBits;
    const uint8_t high = regs_.ram[9 + 2 * pointer];
    regs_.pc = static_cast<uint16_t>(regs_.ram[8 + 2 * pointer] | ((high & 0x0F) << 8));
    regs_.psw = byte((regs_.psw & ~stackPointerBits) | pointer);
    // A plain ret ends here: the flags and the register bank stay as the subroutine left them, and
    // an interrupt routine still counts as running.
    if (!restoresStatus) return;
    regs_.psw = byte((regs_.psw & 0x0F) | (high & 0xF0));
    // The restored BS bit alone would leave bankBase_ on the routine's bank, and reg() uses only
    // bankBase_.
    select_bank(regs_.psw & bankSelect);
    regs_.inInterrupt = false;
    // inInterrupt has to be false by now, or the pin would not be looked at. cycle_ still holds
    // this instruction's first cycle, since run_fast adds the length after the switch, so + 1 is
    // its second.
    sample_interrupt_pin(cycle_ + 1);
    // Ends the fast path after this instruction, so that the careful step can take an interrupt
    // that waited for the routine to end.
    reschedule();
}

// Changes BS and bankBase_ together. reg() adds bankBase_ to the register number without looking
// at PSW, so the two must agree: R3 is RAM 3 in bank 0 and RAM 27 in bank 1.
void Machine::select_bank(bool bank1) {
    regs_.psw = byte(bank1 ? regs_.psw | bankSelect : regs_.psw & ~bankSelect);
    bankBase_ = register_bank_start(regs_.psw);
}

// Runs instructions back to back while they end by `nextEvent_`, up to the
// run's `until` address.
void Machine::run_fast() {
    while (true) {
        const uint16_t address = regs_.pc;
        const DispatchEntry entry = table_[dispatchIndex_[address]];
        // Tested before anything changes, so a return here leaves the machine between two
        // instructions. From cycle 10 a two-cycle instruction runs if nextEvent_ is 12, not if it
        // is 11; a nextEvent_ of 0, set by reschedule() or stop(), ends the loop here.
        if (cycle_ + entry.cycles > nextEvent_) return;
        const uint8_t n = entry.number;
        uint8_t& a = regs_.a;
        // A test of the length, not an addition of it: the host predicts the
        // test, so that the next fetch need not wait for this one's dispatch.
        regs_.pc = entry.length == 2 ? address_plus(address, 2) : address_after(address);

        switch (entry.operation) {
            case Operation::unknown:
                regs_.pc = address;
                stop(StopReason::unknownOpcode);
                return;
            case Operation::untilMark:
                regs_.pc = address;  // the careful step stops there
                return;
            case Operation::addR: add(reg(n), false); break;
            case Operation::addInd: add(indirect(n), false); break;
            case Operation::addImm: add(byte_after(address), false); break;
            case Operation::addcR: add(reg(n), true); break;
            case Operation::addcInd: add(indirect(n), true); break;
            case Operation::addcImm: add(byte_after(address), true); break;
            case Operation::anlR: a &= reg(n); break;
            case Operation::anlInd: a &= indirect(n); break;
            case Operation::anlImm: a &= byte_after(address); break;
            case Operation::orlR: a |= reg(n); break;
            case Operation::orlInd: a |= indirect(n); break;
            case Operation::orlImm: a |= byte_after(address); break;
            case Operation::xrlR: a ^= reg(n); break;
            case Operation::xrlInd: a ^= indirect(n); break;
            case Operation::xrlImm: a ^= byte_after(address); break;
            case Operation::xchR: std::swap(a, reg(n)); break;
            case Operation::xchInd: std::swap(a, indirect(n)); break;
            case Operation::xchdInd: {
                uint8_t& cell = indirect(n);
                const uint8_t low = cell & 0x0F;
                cell = byte((cell & 0xF0) | (a & 0x0F));
                a = byte((a & 0xF0) | low);
                break;
            }
            case Operation::incA: ++a; break;
            case Operation::incR: ++reg(n); break;
            case Operation::incInd: ++indirect(n); break;
            case Operation::decA: --a; break;
            case Operation::decR: --reg(n); break;
            case Operation::clrA: a = 0; break;
            case Operation::cplA: a = byte(~a); break;
            case Operation::daA: decimal_adjust(); break;
            case Operation::swapA: a = byte((a << 4) | (a >> 4)); break;
            case Operation::rlA: a = byte((a << 1) | (a >> 7)); break;
            case Operation::rlcA: {
                // Bit 7 is saved before A changes, and the old CY goes into bit 0 before CY is
                // replaced: 80h with CY clear gives 00h with CY set.
                const bool carryOut = a & 0x80;
                a = byte((a << 1) | ((regs_.psw & carryFlag) ? 1 : 0));
                regs_.psw = byte(carryOut ? regs_.psw | carryFlag : regs_.psw & ~carryFlag);
                break;
            }
            case Operation::rrA: a = byte((a >> 1) | (a << 7)); break;
            case Operation::rrcA: {
                const bool carryOut = a & 0x01;
                a = byte((a >> 1) | ((regs_.psw & carryFlag) ? 0x80 : 0));
                regs_.psw = byte(carryOut ? regs_.psw | carryFlag : regs_.psw & ~carryFlag);
                break;
            }
            case Operation::clrC: regs_.psw &= byte(~carryFlag); break;
            case Operation::cplC: regs_.psw ^= carryFlag; break;
            case Operation::clrF0: regs_.psw &= byte(~flag0); break;
            case Operation::cplF0: regs_.psw ^= flag0; break;
            case Operation::clrF1: regs_.f1 = false; break;
            case Operation::cplF1: regs_.f1 = !regs_.f1; break;
            case Operation::enI: enable_external(true); break;
            case Operation::disI: enable_external(false); break;
            case Operation::enTcnti: enable_timer_interrupt(true); break;
            case Operation::disTcnti: enable_timer_interrupt(false); break;
            case Operation::selRb0: select_bank(false); break;
            case Operation::selRb1: select_bank(true); break;
            case Operation::selMb0: regs_.memoryBank = false; break;
            case Operation::selMb1: regs_.memoryBank = true; break;
            case Operation::strtT: start_timer(); break;
            case Operation::strtCnt: start_counter(); break;
            case Operation::stopTcnt: stop_timer_and_counter(); break;
            case Operation::ent0Clk: t0ClockOutput_ = true; break;
            case Operation::nop: break;
            case Operation::idl:
                // The program counter is already past idl, so the interrupt that ends the idling
                // returns to the instruction after it. reschedule() hands over to the careful
                // step, which does the waiting.
                idle_ = true;
                reschedule();
                break;
            case Operation::movAImm: a = byte_after(address); break;
            case Operation::movAR: a = reg(n); break;
            case Operation::movAInd: a = indirect(n); break;
            case Operation::movRA: reg(n) = a; break;
            case Operation::movIndA: indirect(n) = a; break;
            case Operation::movRImm: reg(n) = byte_after(address); break;
            case Operation::movIndImm: indirect(n) = byte_after(address); break;
            case Operation::movAPsw: a = byte(regs_.psw | alwaysOne); break;
            case Operation::movPswA:
                regs_.psw = byte(a | alwaysOne);
                select_bank(a & bankSelect);
                break;
            case Operation::movAT:
                // The loop does not advance T instruction by instruction, so T has to be brought
                // up to date before it is read.
                sync_timer();
                a = regs_.timer;
                break;
            case Operation::movTA: write_timer(a); break;
            // With the opcode at 0FFh and A 10h this reads 110h, not 010h.
            case Operation::movpA: a = code_[in_page_of(regs_.pc, a)]; break;
            case Operation::movp3A: a = code_[0x300 | a]; break;
            case Operation::movxAInd: a = board_.read_external(reg(n)); break;
            case Operation::movxIndA: board_.write_external(reg(n), a); break;
            case Operation::inP0: a = read_port(Port::p0, last_cycle(entry)); break;
            case Operation::inP1: a = read_port(Port::p1, last_cycle(entry)); break;
            case Operation::inP2: a = read_port(Port::p2, last_cycle(entry)); break;
            case Operation::insBus: a = board_.read_floating_port(Port::bus, last_cycle(entry)); break;
            case Operation::outlP0: write_port(Port::p0, a, last_cycle(entry)); break;
            case Operation::outlP1: write_port(Port::p1, a, last_cycle(entry)); break;
            case Operation::outlP2: write_port(Port::p2, a, last_cycle(entry)); break;
            case Operation::outlBus: write_port(Port::bus, a, last_cycle(entry)); break;
            // The port forms of anl and orl start from the output latch, not from the pins, so a
            // pin that something outside holds low does not end up as a 0 in the latch. Latch F0h
            // and operand 3Ch write 30h.
            case Operation::anlBus: write_port(Port::bus, regs_.bus & byte_after(address), last_cycle(entry)); break;
            case Operation::anlP1: write_port(Port::p1, regs_.p1 & byte_after(address), last_cycle(entry)); break;
            case Operation::anlP2: write_port(Port::p2, regs_.p2 & byte_after(address), last_cycle(entry)); break;
            case Operation::orlBus: write_port(Port::bus, regs_.bus | byte_after(address), last_cycle(entry)); break;
            case Operation::orlP1: write_port(Port::p1, regs_.p1 | byte_after(address), last_cycle(entry)); break;
            case Operation::orlP2: write_port(Port::p2, regs_.p2 | byte_after(address), last_cycle(entry)); break;
            // The first argument is the expander's operation code (0 read, 1 write, 2 OR, 3 AND);
            // n - 4 turns P4 to P7 into its ports 0 to 3.
            case Operation::movdAP: expander_transfer(0, n - 4); break;
            case Operation::movdPA: expander_transfer(1, n - 4); break;
            case Operation::orldPA: expander_transfer(2, n - 4); break;
            case Operation::anldPA: expander_transfer(3, n - 4); break;
            case Operation::inDbb: read_data_bus_buffer(); break;
            case Operation::outDbb: write_data_bus_buffer(); break;
            case Operation::movStsA: statusHigh_ = a & 0xF0; break;
            case Operation::enDma: enable_dma(); break;
            case Operation::enFlags: enable_flags(); break;
            case Operation::jobf: branch(outputBufferFull_, address); break;
            case Operation::jnibf: branch(!inputBufferFull_, address); break;
            case Operation::rad: a = board_.analog_input(analogInput_); break;
            case Operation::selAn0: analogInput_ = 0; break;
            case Operation::selAn1: analogInput_ = 1; break;
            case Operation::jmp:
                // Opcode bits 5-7 become address bits 8-10: opcode 64h followed by 25h gives 300h
                // | 25h = 325h.
                jump(static_cast<uint16_t>(((code_[address] & 0xE0) << 3) | byte_after(address)));
                // stop() does not leave the loop: the jump's cycles and the instruction are still
                // counted below, and the next pass ends at the nextEvent_ test.
                if (regs_.pc == address) stop(StopReason::jumpToItself);
                break;
            case Operation::call:
                // Has to come before jump(), which overwrites the program counter. That is already
                // past the operand, so a call at 120h pushes 122h.
                push_return(regs_.pc);
                jump(static_cast<uint16_t>(((code_[address] & 0xE0) << 3) | byte_after(address)));
                break;
            // Two lookups in the same page: from page 2 with A 10h, a byte 45h at 210h leads to
            // 245h.
            case Operation::jmppA: regs_.pc = in_page_of(regs_.pc, code_[in_page_of(regs_.pc, a)]); break;
            case Operation::ret: return_from_call(false); break;
            case Operation::retr: return_from_call(true); break;
            // Decrements before the test, so a register that starts at 0 wraps to 255 and the loop
            // runs 256 times.
            case Operation::djnz: branch(--reg(n) != 0, address); break;
            case Operation::jz: branch(a == 0, address); break;
            case Operation::jnz: branch(a != 0, address); break;
            case Operation::jc: branch(regs_.psw & carryFlag, address); break;
            case Operation::jnc: branch(!(regs_.psw & carryFlag), address); break;
            case Operation::jt0: branch(board_.read_pin(Pin::t0, last_cycle(entry)), address); break;
            case Operation::jnt0: branch(!board_.read_pin(Pin::t0, last_cycle(entry)), address); break;
            case Operation::jt1: branch(board_.read_pin(Pin::t1, last_cycle(entry)), address); break;
            case Operation::jnt1: branch(!board_.read_pin(Pin::t1, last_cycle(entry)), address); break;
            case Operation::jf0: branch(regs_.psw & flag0, address); break;
            case Operation::jf1: branch(regs_.f1, address); break;
            case Operation::jtf:
                branch(regs_.timerFlag, address);
                // Cleared after the test, so that the same overflow does not make a second jtf
                // jump.
                regs_.timerFlag = false;
                break;
            case Operation::jni: branch(!board_.read_pin(Pin::interrupt, last_cycle(entry)), address); break;
            case Operation::jb: branch((a >> n) & 1, address); break;
        }
        // Added only after the case: last_cycle(), enable_external() and return_from_call() count
        // from cycle_ as the instruction's first cycle.
        cycle_ += entry.cycles;
        ++instructions_;
    }
}

}  // namespace tolva::sim
