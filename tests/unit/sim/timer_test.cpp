// The timer, its prescaler and the event counter, worked out cycle by cycle:
// `strt t` clears the prescaler, and T counts once at the end of every 32nd
// cycle after it; the counter counts T1's falling edges.

#include <gtest/gtest.h>

#include <string>

#include "simulation.h"

namespace tolva::sim::testing {
namespace {

TEST(Timer, CountsOnceEvery32CyclesAfterStrtT) {
    // mov a,#0 (cycles 0-1), mov t,a (2), strt t (3): the prescaler counts from cycle 4,
    // and mov a,t runs in cycle 4 + N.
    struct Case {
        int nopsBefore;
        uint8_t timer;
    };
    const Case cases[] = {{0, 0}, {31, 0}, {32, 1}, {63, 1}, {64, 2}};
    for (const Case& c : cases) {
        Simulation sim("8048", "        mov a,#0\n        mov t,a\n        strt t\n" + nops(c.nopsBefore) +
                                   "        mov a,t\ndone:   jmp done\n");
        sim.run_to("done");
        EXPECT_EQ(sim.regs().a, c.timer) << c.nopsBefore << " nops";
    }
}

TEST(Timer, StrtTClearsThePrescaler) {
    // 20 cycles into the first count, strt t starts the 32 over: mov a,t 31 cycles later still reads 0.
    Simulation sim("8048", "        strt t\n" + nops(20) + "        strt t\n" + nops(31) + "        mov a,t\ndone: jmp done\n");
    sim.run_to("done");
    EXPECT_EQ(sim.regs().a, 0);
}

TEST(Timer, StrtTKeepsTheCount) {
    // strt t (0) counts from 1: T is 1 from cycle 33; strt t again at 41 leaves it 1.
    Simulation sim("8048", "        strt t\n" + nops(40) + "        strt t\n" + nops(10) + "        mov a,t\ndone: jmp done\n");
    sim.run_to("done");
    EXPECT_EQ(sim.regs().a, 1);
}

TEST(Timer, OverflowSetsTheFlagThatJtfTestsAndClears) {
    // From FFh, the overflow comes 32 cycles after strt t (cycle 3, counting from 4): cycle 36.
    Simulation sim("8048",
                   "        mov a,#0ffh\n"
                   "        mov t,a\n"
                   "        strt t\n" +
                       nops(33) +  // cycles 4-36
                       "        jtf set\n"
                       "        jmp done\n"
                       "set:    jtf done\n"  // cleared by the first jtf: falls through
                       "        mov a,t\n"
                       "done:   jmp done\n");
    sim.run_to("done");
    EXPECT_FALSE(sim.regs().timerFlag);
    EXPECT_EQ(sim.regs().a, 0);
    EXPECT_EQ(sim.machine.cycle(), 3 + 1 + 33 + 2 + 2 + 1u);
}

TEST(Timer, TheCounterCountsFallingEdgesOfT1) {
    BoardDescription board;
    board.wires.push_back({Pin::t1, Port::p1, 1});
    Simulation sim("8048",
                   "        strt cnt\n"
                   "        anl p1,#0fdh\n"  // falls: 1
                   "        orl p1,#02h\n"   // rises: no count
                   "        anl p1,#0fdh\n"  // falls: 2
                   "        mov r2,a\n"
                   "        mov a,t\n"
                   "        mov r2,a\n"
                   "        stop tcnt\n"
                   "        orl p1,#02h\n"
                   "        anl p1,#0fdh\n"  // stopped: no count
                   "        mov a,t\n"
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[2], 2);
    EXPECT_EQ(sim.regs().a, 2);
}

TEST(Timer, TheCounterCountsABoardsPulsesOnT1) {
    // T1 low 2 cycles in every 10 from cycle 20: falls at 20, 30 and 40 before mov a,t in cycle 45.
    BoardDescription board;
    board.pulses.push_back({Pin::t1, true, 2, 10, 20});
    Simulation sim("8048", "        strt cnt\n" + nops(44) + "        mov a,t\ndone:   jmp done\n", board);
    sim.run_to("done");
    EXPECT_EQ(sim.regs().a, 3);
}

TEST(Timer, TheCounterOverflowsIntoTheTimerInterrupt) {
    BoardDescription board;
    board.wires.push_back({Pin::t1, Port::p1, 1});
    Simulation sim("8048",
                   "        jmp main\n"
                   "        org 7\n"
                   "counted: jmp counted\n"
                   "main:   mov a,#0ffh\n"
                   "        mov t,a\n"
                   "        en tcnti\n"
                   "        strt cnt\n"
                   "        anl p1,#0fdh\n"
                   "late:   nop\n",
                   board);
    const RunResult result = sim.run_for(1000);
    EXPECT_EQ(result.reason, StopReason::jumpToItself);
    EXPECT_EQ(sim.regs().pc, sim.label("counted"));
    EXPECT_EQ(sim.regs().ram[8], sim.label("late"));
    EXPECT_TRUE(sim.regs().timerFlag);
}

}  // namespace
}  // namespace tolva::sim::testing
