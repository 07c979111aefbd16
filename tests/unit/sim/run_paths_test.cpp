// A run with an observer takes a careful step for every instruction, one
// without runs the fast path between events: both must end in the same
// state, cycle for cycle, and a run cut in two must end as the whole one.

#include <gtest/gtest.h>

#include <string>

#include "simulation.h"

namespace tolva::sim::testing {
namespace {

// Timer interrupts, INT pulses, the counter on a wired T1, port writes and
// table reads all at once.
const char* const busy =
    "        jmp main\n"
    "        org 3\n"
    "        jmp external\n"
    "        org 7\n"
    "        sel rb1\n"
    "        inc r7\n"
    "        mov a,#0f0h\n"
    "        mov t,a\n"
    "        retr\n"
    "external: sel rb1\n"
    "        inc r6\n"
    "        in a,p1\n"
    "        xrl a,#02h\n"
    "        outl p1,a\n"
    "        retr\n"
    "main:   mov a,#0f0h\n"
    "        mov t,a\n"
    "        strt t\n"
    "        en tcnti\n"
    "        en i\n"
    "loop:   mov r1,#8\n"
    "inner:  mov a,r1\n"
    "        movp a,@a\n"
    "        add a,r2\n"
    "        mov r2,a\n"
    "        djnz r1,inner\n"
    "        jt1 loop\n"
    "        jmp loop\n";

BoardDescription busy_board() {
    BoardDescription board;
    board.wires = {{Pin::t1, Port::p1, 1}};
    board.pulses = {{Pin::interrupt, true, 3, 53, 49}};
    return board;
}

void expect_same(const Registers& left, const Registers& right) {
    EXPECT_EQ(left.pc, right.pc);
    EXPECT_EQ(left.a, right.a);
    EXPECT_EQ(left.psw, right.psw);
    EXPECT_EQ(left.timer, right.timer);
    EXPECT_EQ(left.timerFlag, right.timerFlag);
    EXPECT_EQ(left.p1, right.p1);
    EXPECT_EQ(left.inInterrupt, right.inInterrupt);
    EXPECT_EQ(left.ram, right.ram);
}

TEST(RunPaths, TheObservedRunEndsAsTheFastOne) {
    for (const uint64_t cycles : {1000u, 5000u, 20011u}) {
        Simulation fast("8048", busy, busy_board());
        Simulation observed("8048", busy, busy_board());
        StepRecorder recorder;
        const RunResult fastResult = fast.run_for(cycles);
        const RunResult observedResult = observed.run_for(cycles, &recorder);
        EXPECT_EQ(fastResult.cycles, observedResult.cycles) << cycles;
        EXPECT_EQ(fastResult.instructions, observedResult.instructions) << cycles;
        EXPECT_EQ(recorder.records.size(), observedResult.instructions);
        expect_same(fast.regs(), observed.regs());
        EXPECT_GT(fast.regs().ram[31] + fast.regs().ram[30], 0) << "no interrupt in " << cycles << " cycles";
    }
}

TEST(RunPaths, ARunCutInTwoEndsAsTheWholeOne) {
    Simulation whole("8048", busy, busy_board());
    Simulation cut("8048", busy, busy_board());
    whole.run_for(9000);
    cut.run_for(4321);
    const RunResult result = cut.run_for(9000);
    EXPECT_EQ(result.cycles, whole.machine.cycle());
    expect_same(whole.regs(), cut.regs());
}

}  // namespace
}  // namespace tolva::sim::testing
