// What sets the chips apart: the UPI's data bus buffer and its host, the
// 8022's A/D converter and port 0, reti, and the CMOS chips' idle mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation.h"

namespace tolva::sim::testing {
namespace {

using Kind = BoardDescription::HostAccess::Kind;

// The host's accesses are 40 cycles apart, which leaves the program time to take one byte and wait
// for the next. F1 tells the two writes apart: data leaves it clear, a command sets it. Mistaking
// the data for a command would jump to done and never pass command.
TEST(Upi, TheHostWritesDataAndCommandsAndReadsTheOutputBuffer) {
    BoardDescription board;
    board.hostAccesses = {{20, Kind::data, 0x12}, {60, Kind::command, 0x34}, {100, Kind::read, 0}};
    Simulation sim("8042",
                   "first:  jnibf first\n"
                   "        in a,dbb\n"
                   "        mov r2,a\n"
                   "        jf1 done\n"         // data: F1 clear
                   "second: jnibf second\n"
                   "        in a,dbb\n"
                   "        mov r3,a\n"
                   "        jf1 command\n"
                   "        jmp done\n"
                   "command: mov a,#0a0h\n"
                   "        mov sts,a\n"
                   "        mov a,#56h\n"
                   "        out dbb,a\n"
                   "full:   jobf full\n"        // until the host has read it
                   "done:   jmp done\n",
                   board);
    sim.run_to("command");
    EXPECT_EQ(sim.regs().ram[2], 0x12);
    EXPECT_EQ(sim.regs().ram[3], 0x34);
    sim.run_to("done");
    // The program can leave the jobf loop only once the host's read at cycle 100 has emptied the
    // output buffer, so an earlier arrival would mean that OBF was cleared too soon or never set.
    EXPECT_GE(sim.machine.cycle(), 100u);
    EXPECT_EQ(sim.board.host_reads(), (std::vector<HostRead>{{100, 0x56}}));
    // A0h came from mov sts,a, which sets the upper four bits alone; the 08h is F1, still set by
    // the host's command.
    EXPECT_EQ(sim.regs().sts, 0xA8);  // the user nibble, F1; IBF and OBF clear
    // Reading the buffer clears OBF but leaves the byte in place.
    EXPECT_EQ(sim.regs().dbbOut, 0x56);
}

// The program never polls IBF: only the interrupt can bring it to address 3, as jmp main skips the
// handler. The main loop consists of two jumps because a jump to itself is a reason for a run to
// stop.
TEST(Upi, AHostsWriteRequestsTheInterruptToAddress3) {
    BoardDescription board;
    board.hostAccesses = {{30, Kind::data, 0x99}};
    Simulation sim("8041",
                   "        jmp main\n"
                   "        org 3\n"
                   "        in a,dbb\n"
                   "        mov r7,a\n"
                   "served: retr\n"
                   "main:   en i\n"
                   "wait:   jmp wait1\n"
                   "wait1:  jmp wait\n",
                   board);
    StepRecorder recorder;
    sim.run_to("served", &recorder);
    EXPECT_EQ(sim.regs().ram[7], 0x99);
    ASSERT_FALSE(recorder.records.empty());
    EXPECT_TRUE(std::ranges::any_of(recorder.records, [](const StepRecorder::Record& r) { return r.step.interrupt; }));
    EXPECT_EQ(sim.regs().sts & 0x02, 0);  // IBF cleared by in a,dbb
}

// The flags are ANDed with P2's latch, FFh throughout. OBF 0 pulls bit 4 low: EFh. After out dbb
// both bits are high: FFh. The host's write at 40 sets IBF, which pulls bit 5 low: DFh; bit 4
// stays high as the host never reads the buffer.
TEST(Upi, EnFlagsPutsObfAndNotIbfOnP2) {
    BoardDescription board;
    board.hostAccesses = {{40, Kind::data, 0x01}};
    Simulation sim("8042",
                   "        en flags\n"
                   "        in a,p2\n"          // OBF 0 on P2.4, /IBF 1 on P2.5
                   "        mov r2,a\n"
                   "        out dbb,a\n"
                   "        in a,p2\n"          // OBF 1
                   "        mov r3,a\n"
                   "wait:   jnibf wait\n"
                   "        in a,p2\n"          // IBF 1: P2.5 low
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 0xEF);
    EXPECT_EQ(sim.regs().ram[3], 0xFF);
    EXPECT_EQ(sim.regs().a, 0xDF);
}

// DRQ is bit 6 of P2, so BFh means no request and FFh a pending one. The spin alone takes 20 x 2 =
// 40 cycles, which puts the last reading after the host's access at cycle 40. That access
// withdraws the request without any further instruction of the program.
TEST(Upi, EnDmaPutsDrqOnP26UntilTheHostsAccess) {
    BoardDescription board;
    board.hostAccesses = {{40, Kind::read, 0}};
    Simulation sim("8042",
                   "        en dma\n"
                   "        in a,p2\n"          // DRQ low
                   "        mov r2,a\n"
                   "        orl p2,#40h\n"      // asks for a transfer
                   "        in a,p2\n"
                   "        mov r3,a\n"
                   "wait:   mov r4,#20\n"
                   "spin:   djnz r4,spin\n"
                   "        in a,p2\n"          // the host's access answered it
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 0xBF);
    EXPECT_EQ(sim.regs().ram[3], 0xFF);
    EXPECT_EQ(sim.regs().a, 0xBF);
}

TEST(SmallChips, The8022ReadsItsAnalogInputsAndPort0) {
    BoardDescription board;
    // Input 0 is 69h and input 1 is 96h. The program converts input 1 first, so a converter that
    // ignored sel and went through the list in order would swap the two results.
    board.analog = {0x69, 0x96};
    board.drives = {{0, Net{false, Port::p0, Pin::t0}, 0x0F}};
    Simulation sim("8022",
                   "        sel an1\n"
                   "        rad\n"
                   "        mov r2,a\n"
                   "        sel an0\n"
                   "        rad\n"
                   "        mov r3,a\n"
                   "        mov a,#0ffh\n"
                   "        outl p0,a\n"
                   "        in a,p0\n"
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 0x96);
    EXPECT_EQ(sim.regs().ram[3], 0x69);
    EXPECT_EQ(sim.regs().a, 0x0F);
    // The board's 0Fh affects the reading only; the latch keeps the FFh that outl wrote.
    EXPECT_EQ(sim.regs().p0, 0xFF);
}

// Loaded with FFh, the timer overflows at its first count, so the wait is short. The handler
// changes r2 alone, which the main loop polls, and r2 must start at 0 for the loop to wait at all.
TEST(SmallChips, The8022ReturnsFromItsTimerInterruptWithReti) {
    Simulation sim("8022",
                   "        jmp main\n"
                   "        org 7\n"
                   "        inc r2\n"
                   "        reti\n"
                   "main:   mov a,#0ffh\n"
                   "        mov t,a\n"
                   "        en tcnti\n"
                   "        strt t\n"
                   "loop:   mov a,r2\n"
                   "        jz loop\n"
                   "done:   jmp done\n");
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 1);
    // The program would get to done even if reti only returned, so this flag is what shows that it
    // also ended the interrupt.
    EXPECT_FALSE(sim.regs().inInterrupt);
}

TEST(SmallChips, IdlWaitsForAnInterrupt) {
    // strt t at 5 counts from 6: FFh overflows at 38, which ends the idling that idl began at 8.
    Simulation sim("80C48",
                   "        jmp main\n"
                   "        org 7\n"
                   "woken:  retr\n"
                   "main:   mov a,#0ffh\n"  // 2-3
                   "        mov t,a\n"      // 4
                   "        strt t\n"       // 5
                   "        en tcnti\n"     // 6
                   "        idl\n"          // 7
                   "after:  jmp after\n");
    StepRecorder recorder;
    const RunResult result = sim.run_for(1000, &recorder);
    EXPECT_EQ(result.reason, StopReason::jumpToItself);
    // The idle cycles add no records. The six instructions up to idl have the indices 0 to 5,
    // which puts the interrupt's call at 6.
    ASSERT_EQ(recorder.records.size(), 9u);  // six instructions, the call, retr, jmp
    EXPECT_TRUE(recorder.records[6].step.interrupt);
    EXPECT_EQ(recorder.records[6].step.cycle, 38u);
    // The record of an interrupt carries the address it returns to: the instruction after idl, so
    // retr does not start the idling again.
    EXPECT_EQ(recorder.records[6].step.address, sim.label("after"));
}

// With no interrupt enabled nothing ends the idling, and the jmp is never reached; otherwise the
// run would stop with jumpToItself. Idle cycles count towards the limit of 500 but not as
// instructions, which leaves the nop and the idl.
TEST(SmallChips, IdlWithoutInterruptsRunsToTheCycleLimit) {
    Simulation sim("80C49", "        nop\n        idl\n        jmp $\n");
    const RunResult result = sim.run_for(500);
    EXPECT_EQ(result.reason, StopReason::cycleLimit);
    EXPECT_EQ(result.cycles, 500u);
    EXPECT_EQ(result.instructions, 2u);
}

}  // namespace
}  // namespace tolva::sim::testing
