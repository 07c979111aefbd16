// Decoding by hand-picked bytes: what sets the chips apart, the targets of
// jumps at the edges of pages and banks, and the text of the operands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "isa/chips.h"
#include "isa/decoder.h"

namespace tolva::isa {
namespace {

// Looks up the chip by name and decodes at address 0 in bank 0 unless told otherwise. An unknown
// name throws instead of giving an empty result, because tests that expect a refusal would
// otherwise pass on a misspelled chip.
std::optional<DecodedInstruction> decoded(const char* chipName, std::vector<uint8_t> bytes, uint16_t address = 0,
                                          MemoryBank bank = MemoryBank::mb0) {
    const Chip* chip = find_chip(chipName);
    if (chip == nullptr) throw std::runtime_error("no chip");
    return decode(*chip, address, bytes, bank);
}

TEST(Decoder, GivesEachChipItsOwnInstructions) {
    struct Case {
        const char* chip;
        std::vector<uint8_t> bytes;
        const char* text;
        uint8_t cycles;
        ControlFlow flow;
    };
    // Many rows pair the same byte on two chips, so a table that ignored the chip would fail one
    // of them. For call and jmp the top three bits of the first byte are address bits 8 to 10: 34h
    // gives 1 and with 56h the target 0156h, E4h gives 7 and with FFh 07ffh. In the same way B2h
    // holds bit number 5, hence jb5. Immediate values get a leading zero only before a letter, as
    // in #0ffh beside #12h; addresses always have four digits.
    const Case cases[] = {
        {"8021", {0x08}, "in a,p0", 2, ControlFlow::fallsThrough},
        {"8048", {0x08}, "ins a,bus", 2, ControlFlow::fallsThrough},
        {"8021", {0x90}, "outl p0,a", 2, ControlFlow::fallsThrough},
        {"8022", {0x90}, "outl p0,a", 2, ControlFlow::fallsThrough},
        {"8048", {0x90}, "movx @r0,a", 2, ControlFlow::fallsThrough},
        {"8042", {0x90}, "mov sts,a", 1, ControlFlow::fallsThrough},
        {"8042", {0x02}, "out dbb,a", 1, ControlFlow::fallsThrough},
        {"8048", {0x02}, "outl bus,a", 2, ControlFlow::fallsThrough},
        {"8741", {0xE5}, "en dma", 1, ControlFlow::fallsThrough},
        {"8048", {0xE5}, "sel mb0", 1, ControlFlow::fallsThrough},
        {"8022", {0x80}, "rad", 2, ControlFlow::fallsThrough},
        {"8048", {0x80}, "movx a,@r0", 2, ControlFlow::fallsThrough},
        {"8022", {0x93}, "reti", 2, ControlFlow::returns},
        {"8048", {0x93}, "retr", 2, ControlFlow::returns},
        {"8022", {0x95}, "sel an0", 1, ControlFlow::fallsThrough},
        {"8022", {0x85}, "sel an1", 1, ControlFlow::fallsThrough},
        {"8048", {0x85}, "clr f0", 1, ControlFlow::fallsThrough},
        {"8022", {0x36, 0x10}, "jt0 0010h", 2, ControlFlow::branches},
        {"8022", {0x05}, "en i", 1, ControlFlow::fallsThrough},
        {"80C48", {0x01}, "idl", 1, ControlFlow::fallsThrough},
        {"80c39", {0x01}, "idl", 1, ControlFlow::fallsThrough},
        {"8048", {0x23, 0xFF}, "mov a,#0ffh", 2, ControlFlow::fallsThrough},
        {"8048", {0xB1, 0x12}, "mov @r1,#12h", 2, ControlFlow::fallsThrough},
        {"8048", {0xBF, 0x00}, "mov r7,#00h", 2, ControlFlow::fallsThrough},
        {"8048", {0x3F}, "movd p7,a", 2, ControlFlow::fallsThrough},
        {"8048", {0x8C}, "orld p4,a", 2, ControlFlow::fallsThrough},
        {"8048", {0x9A, 0x80}, "anl p2,#80h", 2, ControlFlow::fallsThrough},
        {"8048", {0xB3}, "jmpp @a", 2, ControlFlow::jumpsIndirect},
        {"8048", {0x83}, "ret", 2, ControlFlow::returns},
        {"8048", {0x34, 0x56}, "call 0156h", 2, ControlFlow::calls},
        {"8048", {0xE4, 0xFF}, "jmp 07ffh", 2, ControlFlow::jumps},
        {"8048", {0xB2, 0x40}, "jb5 0040h", 2, ControlFlow::branches},
        {"8048", {0xEB, 0x20}, "djnz r3,0020h", 2, ControlFlow::branches},
        {"8021", {0x04, 0x00}, "jmp 0000h", 2, ControlFlow::jumps},
    };
    for (const Case& c : cases) {
        const auto instruction = decoded(c.chip, c.bytes);
        // Asserted, because the checks below read through the optional.
        ASSERT_TRUE(instruction) << c.chip << " " << c.text;
        EXPECT_EQ(source_text(*instruction), c.text) << c.chip;
        // Each case lists exactly the bytes of one instruction, so their number is also the
        // expected length.
        EXPECT_EQ(instruction->length, c.bytes.size()) << c.text;
        EXPECT_EQ(instruction->cycles, c.cycles) << c.text;
        EXPECT_EQ(instruction->flow, c.flow) << c.text;
    }
}

TEST(Decoder, RefusesWhatAChipLacks) {
    struct Case {
        const char* chip;
        std::vector<uint8_t> bytes;  // what the byte is elsewhere
    };
    // Instructions that take two bytes elsewhere are given a second one. Without it the decoder
    // would refuse them for being cut short, and the case would say nothing about the chip.
    const Case cases[] = {
        // The 8021: no interrupts, banks, user flags, bus, external memory,
        // expander, bit jumps, PSW moves, logic on ports, dec rN, movp3, clock output, T0.
        {"8021", {0x05}},       {"8021", {0x15}},       {"8021", {0x25}},       {"8021", {0x93}},
        {"8021", {0x86, 0x00}}, {"8021", {0xC5}},       {"8021", {0xE5}},       {"8021", {0x85}},
        {"8021", {0xB6, 0x00}}, {"8021", {0x02}},       {"8021", {0x98, 0x01}}, {"8021", {0x88, 0x01}},
        {"8021", {0x81}},       {"8021", {0x0C}},       {"8021", {0x8F}},       {"8021", {0x12, 0x00}},
        {"8021", {0xC7}},       {"8021", {0xD7}},       {"8021", {0x99, 0x01}}, {"8021", {0x8A, 0x01}},
        {"8021", {0xCB}},       {"8021", {0xE3}},       {"8021", {0x75}},       {"8021", {0x36, 0x00}},
        {"8021", {0x80}},       {"8021", {0x01}},
        // The 8022 has interrupts and T0, and still not the rest.
        {"8022", {0xC5}},       {"8022", {0xB6, 0x00}}, {"8022", {0xCB}},       {"8022", {0xE3}},
        {"8022", {0x75}},       {"8022", {0x02}},       {"8022", {0x01}},
        // The 8048 has no idl; the UPI no bus, movx, jni or clock output.
        {"8048", {0x01}},       {"8049", {0x22}},       {"8042", {0x08}},       {"8041", {0x81}},
        {"8042", {0x75}},       {"8042", {0x98, 0x01}},
        // Bytes no chip uses.
        {"80C48", {0x06}},      {"8042", {0xC0}},
    };
    // The byte is converted to int because a uint8_t would be printed as a character.
    for (const Case& c : cases) EXPECT_FALSE(decoded(c.chip, c.bytes)) << c.chip << " " << int(c.bytes[0]);
}

TEST(Decoder, RefusesATwoByteInstructionWithoutItsSecondByte) {
    // 23h and 14h need a second byte and 17h does not. No bytes at all is refused in the same way
    // and must not be read as a zero byte.
    EXPECT_FALSE(decoded("8048", {0x23}));
    EXPECT_FALSE(decoded("8048", {0x14}));
    EXPECT_FALSE(decoded("8048", {}));
    EXPECT_TRUE(decoded("8048", {0x17}));
}

TEST(Decoder, FindsTheTargetsOfJumps) {
    struct Case {
        const char* chip;
        std::vector<uint8_t> bytes;
        uint16_t address;
        MemoryBank bank;
        uint16_t target;
    };
    // The page is that of the second byte, not of the first: at 2FEh that byte lies at 2FFh and
    // the target is 210h, at 2FFh it lies at 300h and the target is 310h. For 54h 21h the first
    // byte gives 200h, the second 21h and bank 1 adds 800h, which makes A21h. The jump at 900h
    // shows that the bank comes from the argument and not from the address: with bank 0 it goes to
    // 000h.
    const Case cases[] = {
        // Conditional jumps and djnz reach the page of their second byte.
        {"8048", {0xF6, 0x10}, 0x234, MemoryBank::mb0, 0x210},
        {"8048", {0xF6, 0x10}, 0x2FE, MemoryBank::mb0, 0x210},
        {"8048", {0xF6, 0x10}, 0x2FF, MemoryBank::mb0, 0x310},
        {"8048", {0xEF, 0xFF}, 0x0FF, MemoryBank::mb0, 0x1FF},
        {"8042", {0xD6, 0x00}, 0x4FF, MemoryBank::mb0, 0x500},
        // The program counter wraps in its low 11 bits: at 7FFh the second
        // byte is at 0, at FFFh at 800h.
        {"8048", {0x96, 0x20}, 0x7FF, MemoryBank::mb0, 0x020},
        {"8048", {0x96, 0x20}, 0xFFF, MemoryBank::mb1, 0x820},
        // jmp and call: 11 bits from the instruction, A11 from the bank flag.
        {"8048", {0xE4, 0xFF}, 0x000, MemoryBank::mb0, 0x7FF},
        {"8048", {0xE4, 0xFF}, 0x000, MemoryBank::mb1, 0xFFF},
        {"8050", {0x14, 0x00}, 0x900, MemoryBank::mb0, 0x000},
        {"80C49", {0x54, 0x21}, 0x100, MemoryBank::mb1, 0xA21},
        // Chips without memory banks have no A11.
        {"8042", {0xE4, 0xFF}, 0x000, MemoryBank::mb1, 0x7FF},
        {"8022", {0xF4, 0x01}, 0x000, MemoryBank::mb1, 0x701},
    };
    for (const Case& c : cases) {
        const auto instruction = decoded(c.chip, c.bytes, c.address, c.bank);
        ASSERT_TRUE(instruction);
        // Checked apart from the instruction, since a decoded instruction need not have a target.
        ASSERT_TRUE(instruction->target) << c.address;
        EXPECT_EQ(*instruction->target, c.target) << c.chip << " at " << c.address;
    }
    // None of these has a target that its bytes fix: jmpp takes its address from program memory
    // through the accumulator, ret takes it from the stack, and mov does not jump.
    EXPECT_FALSE(decoded("8048", {0xB3})->target);
    EXPECT_FALSE(decoded("8048", {0x83})->target);
    EXPECT_FALSE(decoded("8048", {0x23, 0x12})->target);
}

TEST(Decoder, WritesANameInPlaceOfTheTarget) {
    // The instruction lies in page 3, so the byte 40h means 0340h. The name replaces only this
    // address and leaves the register as it is.
    const auto djnz = decoded("8048", {0xE9, 0x40}, 0x300);
    ASSERT_TRUE(djnz);
    EXPECT_EQ(source_text(*djnz, "loop"), "djnz r1,loop");
    EXPECT_EQ(operand_text(*djnz->row, djnz->operands, "loop"), "r1,loop");
    EXPECT_EQ(source_text(*djnz), "djnz r1,0340h");
    // 74h gives 300h and bank 1 adds 800h, so without a name the text shows 0b00h.
    const auto far = decoded("8048", {0x74, 0x00}, 0x000, MemoryBank::mb1);
    ASSERT_TRUE(far);
    EXPECT_EQ(source_text(*far, "far"), "call far");
    EXPECT_EQ(source_text(*far), "call 0b00h");
    // The bit number is part of the mnemonic, not of the operand text, so the mnemonic cannot be
    // written from the row alone. The top three bits of F2h are 7, hence jb7.
    EXPECT_EQ(mnemonic_text(*decoded("8048", {0xF2, 0x00})->row, decoded("8048", {0xF2, 0x00})->operands), "jb7");
}

}  // namespace
}  // namespace tolva::isa
