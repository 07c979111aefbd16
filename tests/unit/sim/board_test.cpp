// The ports as the board sees them and the chip reads them: quasi-
// bidirectional P1 and P2, the bus, drives from a cycle on, wires and ties,
// external data memory, the 8243 expander, and the level changes a
// value-change dump records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation.h"

namespace tolva::sim::testing {
namespace {

// The flag picks which of the two members after it counts: the port here, the pin in pin_net. The
// other one still needs a value, so t0 here and p1 below are fillers.
Net port_net(Port port) { return Net{false, port, Pin::t0}; }
Net pin_net(Pin pin) { return Net{true, Port::p1, pin}; }

// A port reads as its latch ANDed with what the board drives, so a pin is high only when both
// sides leave it high. The program parks each reading in a register, which lets one run check P1,
// P2 and the bus; ram[1] to ram[3] are r1 to r3.
TEST(Board, PortsReadTheLatchAndWhatTheBoardDrives) {
    BoardDescription board;
    board.drives = {{0, port_net(Port::p1), 0xF0}, {0, port_net(Port::p2), 0x0F}, {0, port_net(Port::bus), 0x5A}};
    Simulation sim("8048",
                   "        mov a,#3ch\n"
                   "        outl p1,a\n"
                   "        in a,p1\n"        // 3Ch AND F0h
                   "        mov r1,a\n"
                   "        in a,p2\n"        // FFh AND 0Fh
                   "        mov r2,a\n"
                   "        clr a\n"
                   "        outl bus,a\n"
                   "        ins a,bus\n"      // the bus floats: the board's 5Ah alone
                   "        mov r3,a\n"
                   "        anl p2,#0f3h\n"
                   "        in a,p2\n"
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[1], 0x30);
    EXPECT_EQ(sim.regs().ram[2], 0x0F);
    EXPECT_EQ(sim.regs().ram[3], 0x5A);
    EXPECT_EQ(sim.regs().a, 0x03);
    // The anl worked on the latch, not on the pin levels: FFh AND F3h leaves F3h. Had it gone
    // through the pins, which the board holds at 0Fh, the latch would now be 03h, the value that
    // only the reading in a should have.
    EXPECT_EQ(sim.regs().p2, 0xF3);
    EXPECT_EQ(sim.regs().bus, 0x00);
}

TEST(Board, AnInputIsSampledInTheInstructionsLastCycle) {
    // P1 driven to 00h from cycle 10; in a,p1 (two cycles) reads it in its second.
    struct Case {
        int nopsBefore;
        uint8_t read;
    };
    // With 8 nops in cycles 0-7 the in takes cycles 8-9 and samples at 9, one cycle before the
    // drive starts, so it reads FFh. With 9 nops it takes cycles 9-10 and samples at 10, just as
    // P1 goes to 00h. Sampling in the first cycle would give FFh both times.
    for (const Case c : {Case{8, 0xFF}, Case{9, 0x00}}) {
        BoardDescription board;
        board.drives = {{10, port_net(Port::p1), 0x00}};
        Simulation sim("8048", nops(c.nopsBefore) + "        in a,p1\ndone:   jmp done\n", board);
        sim.run_to("done");
        EXPECT_EQ(sim.regs().a, c.read) << c.nopsBefore;
    }
}

// A wrong level on T0 parks the program at high or low, so it arrives at done only if both
// conditional jumps fall through: jt0 while P1.0 is 0, then jnt0 once orl has set P1.0 and the
// wire has carried the 1 across.
TEST(Board, WiresAndTiesCarryOnePortToAnother) {
    BoardDescription board;
    board.wires = {{Pin::t0, Port::p1, 0}};
    // P2's latch is never written and stays FFh, so the F0h read from P2 can only have come over
    // the tie.
    board.ties = {{port_net(Port::p1), port_net(Port::p2)}};
    Simulation sim("8048",
                   "        mov a,#0f0h\n"
                   "        outl p1,a\n"
                   "        in a,p2\n"        // P2's latch FFh AND P1's F0h
                   "        mov r2,a\n"
                   "        jt0 high\n"       // T0 follows P1.0, now 0
                   "        orl p1,#01h\n"
                   "        jnt0 low\n"
                   "done:   jmp done\n"
                   "high:   jmp high\n"
                   "low:    jmp low\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 0xF0);
}

TEST(Board, PulsesHoldAPinExceptWidthCyclesOfEachPeriod) {
    // low 3 of every 53 from 49: low in 49-51, 102-104, ...
    BoardDescription board;
    // In order: the pin, the pulse level (true for low), the width 3, the period 53 and the first
    // cycle 49. The second pulse begins at 49 + 53 = 102 and, being 3 wide, is over at 105.
    board.pulses = {{Pin::interrupt, true, 3, 53, 49}};
    const Board pulsed(board);
    // The cycles sit on both sides of each edge of two pulses, so a width, period or start that is
    // off by one fails at least one of them. A Board answers for any cycle by itself here, with no
    // program running.
    const std::vector<std::pair<uint64_t, bool>> levels = {{0, true},    {48, true},  {49, false}, {51, false},
                                                           {52, true},   {101, true}, {102, false}, {104, false},
                                                           {105, true}};
    for (const auto& [cycle, high] : levels) EXPECT_EQ(pulsed.read_pin(Pin::interrupt, cycle), high) << cycle;
    // The result is the first cycle at which the level differs, not the last steady one. It holds
    // from either level: high at 10 lasts until 49, low at 49 until 52, and high at 60, between
    // two pulses, until 102.
    EXPECT_EQ(pulsed.pin_steady_until(Pin::interrupt, 10), 49u);
    EXPECT_EQ(pulsed.pin_steady_until(Pin::interrupt, 49), 52u);
    EXPECT_EQ(pulsed.pin_steady_until(Pin::interrupt, 60), 102u);
}

TEST(Board, MovxReachesTheExternalDataMemory) {
    BoardDescription board;
    // 32 bytes cover the addresses 00h to 1Fh, so the write to 10h lands inside and the one to 40h
    // outside. The clr a before the reads makes sure that the 77h in r2 comes from the memory and
    // not from a left as it was.
    board.externalMemory = 32;
    Simulation sim("8048",
                   "        mov r0,#10h\n"
                   "        mov a,#77h\n"
                   "        movx @r0,a\n"
                   "        mov r1,#40h\n"
                   "        movx @r1,a\n"   // past the end: kept nowhere
                   "        clr a\n"
                   "        movx a,@r0\n"
                   "        mov r2,a\n"
                   "        movx a,@r1\n"   // reads FFh
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 0x77);
    // FFh also shows that addresses do not wrap: 40h modulo 32 is 0, and a wrapped write would
    // have been read back as 77h.
    EXPECT_EQ(sim.regs().a, 0xFF);
    EXPECT_EQ(sim.board.external_memory().size(), 32u);
    EXPECT_EQ(sim.board.external_memory()[0x10], 0x77);
}

TEST(Board, TheExpanderWritesOrsAndAndsItsPortsAndReadsTheirPins) {
    BoardDescription board;
    board.expander = true;
    // The tie lets the program read P4's output back through P6, a port it never writes, while P7
    // gets its level from the board.
    board.ties = {{port_net(Port::p4), port_net(Port::p6)}};
    board.drives = {{0, port_net(Port::p7), 0x09}};
    Simulation sim("8048",
                   "        mov a,#5\n"
                   "        movd p4,a\n"
                   "        mov a,#3\n"
                   "        movd p5,a\n"
                   "        mov a,#4\n"
                   "        orld p5,a\n"      // 7
                   "        mov a,#0eh\n"
                   "        anld p5,a\n"      // 6
                   "        movd a,p6\n"      // P6 an input, tied to P4's 5
                   "        mov r2,a\n"
                   "        movd a,p7\n"      // the board's 9
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 0x05);
    EXPECT_EQ(sim.regs().a, 0x09);
    // These are the values written to P4 to P7, not the pin levels. P6 and P7 stay 0 although
    // their pins read 5 and 9, and P5 went from 3 to 3 OR 4 = 7, then 7 AND 0Eh = 6.
    EXPECT_EQ(sim.board.expander_ports(), (std::array<uint8_t, 4>{5, 6, 0, 0}));
}

TEST(Board, MovdPutsTheOperationOnP2AndStrobesProg) {
    // movd p5,a at cycles 2-3: operation 01 and port 01 on P2.0-3 in cycle 2; PROG low
    // and the data on P2.0-3 in cycle 3; PROG high again at 4.
    BoardDescription board;
    board.expander = true;
    Simulation sim("8048", "        mov a,#0ah\n        movd p5,a\ndone:   jmp done\n", board);
    // Recording has to be on before the run, as the changes are read only after it.
    sim.board.record_changes(true);
    sim.run_to("done");
    std::vector<LevelChange> p2AndProg;
    for (const LevelChange& change : sim.board.changes()) {
        // Changes stamped with cycle 0 are left out so that only those made while the program runs
        // remain, and other signals are dropped because the comparison goes entry by entry.
        if (change.cycle > 0 && (change.signal == LevelChange::Signal::p2 || change.signal == LevelChange::Signal::prog)) {
            p2AndProg.push_back(change);
        }
    }
    using S = LevelChange::Signal;
    // The upper half of P2 stays Fh from its latch, so the nibble 0101 (operation 01, port 01)
    // shows as F5h and the data Ah as FAh. The order inside cycle 3 counts too: PROG falls before
    // the data appears.
    const std::vector<std::tuple<S, uint64_t, uint8_t>> expected = {
        {S::p2, 2, 0xF5}, {S::prog, 3, 0}, {S::p2, 3, 0xFA}, {S::prog, 4, 1}};
    // An assertion and not an expectation, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(p2AndProg.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(p2AndProg[index].signal, std::get<0>(expected[index])) << index;
        EXPECT_EQ(p2AndProg[index].cycle, std::get<1>(expected[index])) << index;
        EXPECT_EQ(p2AndProg[index].level, std::get<2>(expected[index])) << index;
    }
}

TEST(Board, RecordsTheLevelsOfThePinsAsTheBoardDrivesThem) {
    BoardDescription board;
    board.pulses = {{Pin::interrupt, true, 3, 53, 49}};
    board.drives = {{20, pin_net(Pin::t1), 0}};
    Board recorded(board);
    recorded.record_changes(true);
    // No program runs here: settle alone takes the board to cycle 110 and makes it record the
    // edges on the way. The pulse after the second would start at 49 + 2 x 53 = 155, past the end,
    // so the list stops with the rise at 105.
    recorded.settle(110);
    using S = LevelChange::Signal;
    std::vector<std::tuple<S, uint64_t, uint8_t>> pins;
    for (const LevelChange& change : recorded.changes()) {
        if (change.cycle > 0) pins.emplace_back(change.signal, change.cycle, change.level);
    }
    const std::vector<std::tuple<S, uint64_t, uint8_t>> expected = {
        {S::t1, 20, 0}, {S::interrupt, 49, 0}, {S::interrupt, 52, 1}, {S::interrupt, 102, 0}, {S::interrupt, 105, 1}};
    EXPECT_EQ(pins, expected);
}

}  // namespace
}  // namespace tolva::sim::testing
