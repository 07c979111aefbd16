// The interrupts: when a request is taken, in which order, what the call
// pushes and where it goes; the bank flip-flop around an interrupt; the INT
// pin as the chip samples it. Cycles worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulation.h"

namespace tolva::sim::testing {
namespace {

BoardDescription::Drive drive_int(uint64_t cycle, uint8_t level) {
    return {cycle, Net{true, Port::p1, Pin::interrupt}, level};
}

std::vector<StepRecorder::Record> interrupt_calls(const StepRecorder& recorder) {
    std::vector<StepRecorder::Record> calls;
    std::ranges::copy_if(recorder.records, std::back_inserter(calls),
                         [](const StepRecorder::Record& record) { return record.step.interrupt; });
    return calls;
}

TEST(Interrupts, TheTimerInterruptCallsLocation7WhenTheTimerOverflows) {
    // mov a,#0feh (2-3), mov t,a (4), en tcnti (5), strt t (6): counting from 7, FEh overflows
    // at 7 + 64 = 71, and the call takes the place of the 65th nop (at 15h + 64).
    Simulation sim("8048",
                   "        jmp main\n"
                   "        org 7\n"
                   "handler: mov a,t\n"
                   "        jmp handler\n"
                   "        org 10h\n"
                   "main:   mov a,#0feh\n"
                   "        mov t,a\n"
                   "        en tcnti\n"
                   "        strt t\n" +
                       nops(80));
    StepRecorder recorder;
    sim.run_to("handler", &recorder);
    const auto calls = interrupt_calls(recorder);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].step.cycle, 71u);
    EXPECT_EQ(calls[0].step.address, 0x55);
    EXPECT_EQ(calls[0].after.pc, 7);
    EXPECT_TRUE(calls[0].after.inInterrupt);
    EXPECT_EQ(sim.machine.cycle(), 73u);
    EXPECT_EQ(sim.regs().ram[8], 0x55);
    EXPECT_EQ(sim.regs().psw & 7, 1);
}

TEST(Interrupts, TheExternalOneGoesFirstAndNoneIsTakenInsideARoutine) {
    // The prescaler counts from 10, so FFh overflows at 42; INT is low from 41, so the nop
    // of cycle 41 sees it: both wait at 42. The external routine (call 42-43, jmp 44-45,
    // mov 46-47, inc 48, retr 49-50) lets INT go at 47, and the timer's call follows at 51.
    BoardDescription board;
    board.drives = {drive_int(41, 0), drive_int(47, 1)};
    Simulation sim("8048",
                   "        jmp main\n"
                   "        org 3\n"
                   "        jmp external\n"
                   "        org 7\n"
                   "        jmp timer\n"
                   "        org 10h\n"
                   "main:   mov r0,#20h\n"
                   "        mov a,#0ffh\n"
                   "        mov t,a\n"
                   "        en i\n"
                   "        en tcnti\n"
                   "        strt t\n" +
                       nops(60) +
                       "external: mov @r0,#3\n"
                       "        inc r0\n"
                       "        retr\n"
                       "timer:  mov @r0,#7\n"
                       "        inc r0\n"
                       "        retr\n",
                   board);
    StepRecorder recorder;
    sim.run_for(70, &recorder);
    const auto calls = interrupt_calls(recorder);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].step.cycle, 42u);
    EXPECT_EQ(calls[0].after.pc, 3);
    EXPECT_EQ(calls[1].step.cycle, 51u);
    EXPECT_EQ(calls[1].after.pc, 7);
    EXPECT_EQ(sim.regs().ram[0x20], 3);
    EXPECT_EQ(sim.regs().ram[0x21], 7);
}

TEST(Interrupts, TheExternalInterruptFollowsTheLevelOfInt) {
    // INT held low: the routine is called again as soon as its retr is done.
    BoardDescription board;
    board.drives = {drive_int(0, 0)};
    Simulation sim("8048",
                   "        jmp main\n"
                   "        org 3\n"
                   "        inc r2\n"
                   "        retr\n"
                   "main:   en i\n" +
                       nops(40),
                   board);
    StepRecorder recorder;
    sim.run_for(30, &recorder);
    // en i (2) sees INT low: calls at 3, 8, 13, ... each call 2, inc 1, retr 2.
    const auto calls = interrupt_calls(recorder);
    ASSERT_GE(calls.size(), 5u);
    for (size_t index = 0; index < calls.size(); ++index) EXPECT_EQ(calls[index].step.cycle, 3 + 5 * index);
    EXPECT_EQ(calls[0].step.address, sim.label("main") + 1);
}

TEST(Interrupts, IntIsSampledInTheLastCycleOfAnInstruction) {
    // INT low in cycle 5 alone: mov a,#1 (4-5) sees it, so the call follows it at 6.
    // Low in cycle 4 alone, it is missed.
    struct Case {
        uint64_t lowFrom;
        bool taken;
    };
    for (const Case c : {Case{5, true}, Case{4, false}}) {
        BoardDescription board;
        board.drives = {drive_int(c.lowFrom, 0), drive_int(c.lowFrom + 1, 1)};
        Simulation sim("8048",
                       "        jmp main\n"
                       "        org 3\n"
                       "called: jmp called\n"
                       "main:   en i\n"      // 2
                       "        nop\n"       // 3
                       "        mov a,#1\n"  // 4-5
                       "        mov a,#2\n"  // 6-7
                       "done:   jmp done\n",
                       board);
        const RunResult result = sim.run_for(100);
        EXPECT_EQ(result.reason, StopReason::jumpToItself);
        EXPECT_EQ(sim.regs().pc, c.taken ? sim.label("called") : sim.label("done")) << c.lowFrom;
        if (c.taken) {
            EXPECT_EQ(sim.regs().ram[8], sim.label("main") + 4);
        }
    }
}

TEST(Interrupts, JniTestsTheIntPin) {
    BoardDescription board;
    board.drives = {drive_int(10, 0)};
    Simulation sim("8048",
                   "wait:   jni low\n"
                   "        jmp wait\n"
                   "low:    mov a,#1\n"
                   "done:   jmp done\n",
                   board);
    sim.run_to("done");
    // jni at 8-9 sees INT high, the one at 12-13 low.
    EXPECT_EQ(sim.machine.cycle(), 16u);
}

// An interrupt arrives in a routine in bank 1 (sel mb1, call): the call to 3
// and the routine's jumps stay in bank 0 (A11 is 0 until retr), the return
// goes back to bank 1, and after it jmp takes A11 from the flip-flop again.
TEST(Interrupts, ARoutineInBank0ServesAnInterruptDuringACallInBank1) {
    // en i (2), sel mb1 (3), call (4-5); far's nop in cycle 8 sees INT low: the call at 9.
    BoardDescription board;
    board.drives = {drive_int(8, 0), drive_int(12, 1)};
    Simulation sim("8049",
                   "        jmp main\n"
                   "        org 3\n"
                   "        jmp handler\n"
                   "        org 10h\n"
                   "main:   en i\n"
                   "        sel mb1\n"
                   "        call far\n"
                   "back:   sel mb0\n"
                   "stay:   jmp stay\n"
                   "handler: mov r5,#1\n"
                   "        jmp inbank0\n"
                   "inbank0: retr\n"
                   "        org 900h\n"
                   "far:    nop\n"
                   "        nop\n"
                   "        nop\n"
                   "        nop\n"
                   "        jmp inbank1\n"
                   "inbank1: ret\n",
                   board);
    sim.run_to("inbank0");
    EXPECT_EQ(sim.regs().ram[10], 0x03);  // the interrupt's return address, 0903h
    EXPECT_EQ(sim.regs().ram[11] & 0x0F, 0x09);
    EXPECT_TRUE(sim.regs().memoryBank);
    sim.run_to("inbank1");
    EXPECT_FALSE(sim.regs().inInterrupt);
    const RunResult result = sim.run_for(1000);
    EXPECT_EQ(result.reason, StopReason::jumpToItself);
    EXPECT_EQ(sim.regs().pc, sim.label("stay"));
}

TEST(Interrupts, DisTcntiDropsAWaitingTimerInterrupt) {
    // en i (7) sees INT low; the overflow comes inside the external routine, at 39,
    // and dis tcnti there drops it.
    BoardDescription board;
    board.drives = {drive_int(7, 0), drive_int(8, 1)};
    Simulation sim("8048",
                   "        jmp main\n"
                   "        org 3\n"
                   "        jmp external\n"
                   "        org 7\n"
                   "timer:  jmp timer\n"
                   "main:   mov a,#0ffh\n"
                   "        mov t,a\n"
                   "        en tcnti\n"
                   "        strt t\n"
                   "        en i\n" +
                       nops(10) +
                       "done:   jmp done\n"
                       "external: jtf overflowed\n"
                       "        jmp external\n"
                       "overflowed: dis tcnti\n"
                       "        retr\n",
                   board);
    const RunResult result = sim.run_for(1000);
    EXPECT_EQ(result.reason, StopReason::jumpToItself);
    EXPECT_EQ(sim.regs().pc, sim.label("done"));
}

}  // namespace
}  // namespace tolva::sim::testing
