// The instructions' results and flags, the stack, the program counter's
// wrap and the page rules of movp, jmpp and the conditional jumps, and the
// two ways a run stops by itself. Expected values worked out by hand from
// the MCS-48 user's manual.

#include <gtest/gtest.h>

#include <string>

#include "simulation.h"

namespace tolva::sim::testing {
namespace {

TEST(Instructions, SetTheAccumulatorAndTheCarries) {
    struct Case {
        const char* program;
        uint8_t a;
        uint8_t psw;  // CY, AC, bit 3
    };
    const Case cases[] = {
        {"mov a,#0f8h\n add a,#08h", 0x00, 0xC8},                    // carries out of bits 3 and 7
        {"mov a,#39h\n add a,#48h\n da a", 0x87, 0x48},               // AC from the add adjusts the low digit
        {"mov a,#99h\n add a,#01h\n da a", 0x00, 0x88},               // both digits adjusted, CY set
        {"clr c\n cpl c\n mov a,#0ffh\n addc a,#00h", 0x00, 0xC8},   // the carry in
        {"clr c\n cpl c\n mov a,#80h\n rlc a", 0x01, 0x88},          // through the carry, both ways
        {"clr c\n mov a,#01h\n rrc a", 0x00, 0x88},
        {"mov a,#81h\n rl a\n rl a", 0x06, 0x08},                     // rl leaves CY alone
        {"mov a,#12h\n swap a\n cpl a", 0xDE, 0x08},
        {"mov r0,#20h\n mov @r0,#0abh\n mov a,#12h\n xchd a,@r0", 0x1B, 0x08},
        {"mov r5,#3\n mov a,#10h\n xrl a,r5\n dec r5\n add a,r5", 0x15, 0x08},
        {"mov r1,#3fh\n mov @r1,#0feh\n inc @r1\n inc @r1\n mov a,@r1", 0x00, 0x08},  // inc sets no flag
    };
    for (const Case& c : cases) {
        Simulation sim("8048", " " + std::string(c.program) + "\ndone: jmp done\n");
        sim.run_to("done");
        EXPECT_EQ(sim.regs().a, c.a) << c.program;
        EXPECT_EQ(sim.regs().psw, c.psw) << c.program;
    }
}

TEST(Instructions, XchdSwapsOnlyTheLowDigits) {
    Simulation sim("8048", " mov r0,#20h\n mov @r0,#0abh\n mov a,#12h\n xchd a,@r0\ndone: jmp done\n");
    sim.run_to("done");
    EXPECT_EQ(sim.regs().ram[0x20], 0xA2);
}

// A call in bank 1 with the carry set pushes the return address with PSW's
// upper nibble (CY, BS) into RAM 8-9; retr takes both back, ret only the address.
TEST(Instructions, CallsPushTheReturnAddressWithTheStatus) {
    Simulation sim("8048",
                   "        sel rb1\n"
                   "        clr c\n"
                   "        cpl c\n"
                   "        call sub\n"   // at 3: returns to 5
                   "back:   jmp back\n"
                   "sub:    clr c\n"
                   "        sel rb0\n"
                   "inside: retr\n");
    sim.run_to("inside");
    EXPECT_EQ(sim.regs().ram[8], 0x05);
    EXPECT_EQ(sim.regs().ram[9], 0x90);
    EXPECT_EQ(sim.regs().psw, 0x09);  // SP 1, bank 0, no carry
    sim.run_to("back");
    EXPECT_EQ(sim.regs().psw, 0x98);  // CY and BS back, SP 0
}

TEST(Instructions, RetLeavesTheStatusAsItIs) {
    Simulation sim("8048", " clr c\n cpl c\n call sub\nback: jmp back\nsub: clr c\n ret\n");
    sim.run_to("back");
    EXPECT_EQ(sim.regs().psw, 0x08);
}

// The ninth call overwrites the first pair of the stack: the pointer wraps.
TEST(Instructions, TheStackPointerWrapsAfterEightLevels) {
    std::string source = "        mov a,#0\n        call l0\ndone:   jmp done\n";
    for (int level = 0; level < 8; ++level) {
        source += "l" + std::to_string(level) + ":     call l" + std::to_string(level + 1) + "\n";
    }
    source += "l8:     jmp l8\n";  // l7, the ninth call, is at 14h
    Simulation sim("8048", source);
    sim.run_to("l8");
    EXPECT_EQ(sim.regs().psw & 7, 1);
    EXPECT_EQ(sim.regs().ram[8], 0x16);
    EXPECT_EQ(sim.regs().ram[9], 0x00);
    EXPECT_EQ(sim.regs().ram[10], 0x08);  // the second call's pair is still there
}

TEST(Instructions, TheProgramCounterWrapsWithin2KiB) {
    // 07FFh is followed by 0000h, not 0800h.
    Simulation sim("8049",
                   "        org 0\n"
                   "        jnz wrapped\n"
                   "        jmp last\n"
                   "wrapped: jmp wrapped\n"
                   "        org 7ffh\n"
                   "last:   inc a\n");
    sim.run_to("wrapped");
    EXPECT_EQ(sim.regs().a, 1);
}

TEST(Instructions, TheSecondByteOfAJumpAtAPagesEndIsInTheNextPage) {
    // jz at 01FFh: its address byte is at 0200h, so it jumps within page 2.
    Simulation sim("8048",
                   "        org 0\n"
                   "        jmp at_end\n"
                   "        org 1ffh\n"
                   "at_end: jz target\n"
                   "        org 210h\n"
                   "target: jmp target\n");
    sim.run_to("target");
}

TEST(Instructions, MovpAndJmppReadThePageAfterTheFetch) {
    // movp at 00FFh reads page 1; jmpp at 01FFh reads and jumps within page 2.
    Simulation sim("8048",
                   "        org 0\n"
                   "        mov a,#4\n"
                   "        jmp reads\n"
                   "        org 0ffh\n"
                   "reads:  movp a,@a\n"  // A = the byte at 0104h
                   "        org 100h\n"
                   "        jmp jumps\n"
                   "        db 0, 0, 2\n"
                   "        org 1ffh\n"
                   "jumps:  jmpp @a\n"     // the byte at 0202h
                   "        org 200h\n"
                   "        db 0, 0, 40h\n"
                   "        org 240h\n"
                   "landed: jmp landed\n");
    sim.run_to("jumps");
    EXPECT_EQ(sim.regs().a, 2);
    sim.run_to("landed");
}

TEST(Instructions, Movp3ReadsPage3) {
    Simulation sim("8048", " mov a,#1\n movp3 a,@a\ndone: jmp done\n org 300h\n db 11h, 22h\n");
    sim.run_to("done");
    EXPECT_EQ(sim.regs().a, 0x22);
}

TEST(Instructions, AJumpToItselfStopsTheRun) {
    Simulation sim("8048", " nop\n mov a,#1\nhere: jmp here\n");
    const RunResult result = sim.run_for(1000);
    EXPECT_EQ(result.reason, StopReason::jumpToItself);
    EXPECT_EQ(result.cycles, 5u);  // nop 1, mov 2, the jmp itself 2
    EXPECT_EQ(result.instructions, 3u);
    EXPECT_EQ(sim.regs().pc, sim.label("here"));
}

TEST(Instructions, AByteTheChipLacksStopsTheRunAtItsAddress) {
    // 01h is idl on the CMOS chips only; 0C8h (dec r0) is no 8021 instruction.
    struct Case {
        const char* chip;
        const char* program;
        uint16_t address;
        uint64_t cycles;
    };
    const Case cases[] = {{"8048", " nop\n db 01h\n", 1, 1}, {"8021", " mov a,#1\n db 0c8h\n", 2, 2}};
    for (const Case& c : cases) {
        Simulation sim(c.chip, c.program);
        const RunResult result = sim.run_for(1000);
        EXPECT_EQ(result.reason, StopReason::unknownOpcode) << c.chip;
        EXPECT_EQ(sim.regs().pc, c.address) << c.chip;
        EXPECT_EQ(result.cycles, c.cycles) << c.chip;
    }
}

TEST(Instructions, TheCycleLimitStopsBeforeAnInstructionThatWouldPassIt) {
    Simulation sim("8048", "loop: mov a,#1\n jmp loop\n");  // 4 cycles a turn
    const RunResult result = sim.run_for(7);
    EXPECT_EQ(result.reason, StopReason::cycleLimit);
    EXPECT_EQ(result.cycles, 6u);
    EXPECT_EQ(result.instructions, 3u);
}

}  // namespace
}  // namespace tolva::sim::testing
