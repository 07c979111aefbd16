// Tests for the MCS-48 instruction encoders. Each case sets up what the
// operand parser leaves (value stack entries, operand form), the location
// counter and the row's clock count, calls the row's encoder with the row's
// argument and checks the bytes in the memory image, the byte count, the
// clock count and the returned code. Expected bytes are Intel's MCS-48
// encodings.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "statement/handlers.h"
#include "../test_support.h"

namespace tolva {
namespace {

using Handler = ErrorCode (*)(Assembly&, uint16_t);

/// The encoder columns of one mnemonic row: handler, argument and clocks.
struct Row {
    Handler handler;
    uint16_t argument;
    uint16_t clocks;
};

// The rows of the mnemonic table the cases use.
constexpr Row da{encode_implied, 0x57, 15};
constexpr Row ent0{encode_implied, 0x75, 15};
constexpr Row movp{encode_implied, 0xA3, 30};
constexpr Row movp3{encode_implied, 0xE3, 30};
constexpr Row ret{encode_implied, 0x83, 30};
constexpr Row retr{encode_implied, 0x93, 30};
constexpr Row rl{encode_implied, 0xE7, 15};
constexpr Row rlc{encode_implied, 0xF7, 15};
constexpr Row rr{encode_implied, 0x77, 15};
constexpr Row rrc{encode_implied, 0x67, 15};
constexpr Row stop{encode_implied, 0x65, 15};
constexpr Row swap{encode_implied, 0x47, 15};
constexpr Row nop{encode_nop, 0x00, 15};
constexpr Row add{encode_alu, 0x60, 15};
constexpr Row addc{encode_alu, 0x70, 15};
constexpr Row anl{encode_alu, 0x50, 15};
constexpr Row anld{encode_alu, 0x50, 15};
constexpr Row orl{encode_alu, 0x40, 15};
constexpr Row orld{encode_alu, 0x40, 15};
constexpr Row xrl{encode_alu, 0xD0, 15};
constexpr Row xch{encode_alu, 0x20, 15};
constexpr Row djnz{encode_short_jump, 0xFFFF, 30};
constexpr Row jb0{encode_short_jump, 0x12, 30};
constexpr Row jb1{encode_short_jump, 0x32, 30};
constexpr Row jb2{encode_short_jump, 0x52, 30};
constexpr Row jb3{encode_short_jump, 0x72, 30};
constexpr Row jb4{encode_short_jump, 0x92, 30};
constexpr Row jb5{encode_short_jump, 0xB2, 30};
constexpr Row jb6{encode_short_jump, 0xD2, 30};
constexpr Row jb7{encode_short_jump, 0xF2, 30};
constexpr Row jc{encode_short_jump, 0xF6, 30};
constexpr Row jf0{encode_short_jump, 0xB6, 30};
constexpr Row jf1{encode_short_jump, 0x76, 30};
constexpr Row jnc{encode_short_jump, 0xE6, 30};
constexpr Row jni{encode_short_jump, 0x86, 30};
constexpr Row jnt0{encode_short_jump, 0x26, 30};
constexpr Row jnt1{encode_short_jump, 0x46, 30};
constexpr Row jnz{encode_short_jump, 0x96, 30};
constexpr Row jt0{encode_short_jump, 0x36, 30};
constexpr Row jt1{encode_short_jump, 0x56, 30};
constexpr Row jtf{encode_short_jump, 0x16, 30};
constexpr Row jz{encode_short_jump, 0xC6, 30};
constexpr Row call{encode_call, 0x0000, 30};
constexpr Row jmp{encode_jmp, 0x0000, 30};
constexpr Row jmpp{encode_jmp, 0x0001, 30};
constexpr Row clr{encode_clr_cpl, 0x00, 15};
constexpr Row cpl{encode_clr_cpl, 0x10, 15};
constexpr Row en{encode_en_dis, 0x05, 15};
constexpr Row dis{encode_en_dis, 0x15, 15};
constexpr Row xchd{encode_xchd, 0x0000, 15};
constexpr Row in{encode_in_out, 0, 30};
constexpr Row ins{encode_in_out, 1, 30};
constexpr Row outl{encode_in_out, 2, 30};
constexpr Row out{encode_in_out, 3, 30};
constexpr Row inc{encode_inc_dec, 0, 15};
constexpr Row dec{encode_inc_dec, 1, 15};
constexpr Row mov{encode_mov, 0, 15};
constexpr Row ld{encode_mov, 0, 15};
constexpr Row movx{encode_mov, 1, 30};
constexpr Row movd{encode_mov, 2, 30};
constexpr Row sel{encode_sel, 0x0000, 15};
constexpr Row strt{encode_strt, 0x0000, 15};
constexpr Row start{encode_strt, 0x0000, 15};

/// One value stack entry as the parser leaves it.
struct Entry {
    ValueType type;
    int32_t value;
};
Entry num(int32_t value) { return {ValueType::number, value}; }
Entry code(int32_t value) { return {ValueType::registerCode, value}; }
Entry undef() { return {ValueType::undefined, 0}; }

// Register and port codes of the grammar.
constexpr int32_t atR0 = 8, atR1 = 9, accA = -1;
constexpr int32_t portT = 10, portP1 = 11, portP2 = 12, portBus = 13, portP4 = 14, portP5 = 15, portP6 = 16,
                  portP7 = 17;
// Timer interrupt source in an en/dis list.
constexpr int32_t srcI = 0, srcTimer = 32;

constexpr ErrorCode ok = ErrorCode::ok;
constexpr ErrorCode syntax = ErrorCode::syntaxError;
constexpr ErrorCode range = ErrorCode::valueOutOfRange;

constexpr uint16_t at = 0x0200;  // a location in the middle of a page

struct Case {
    const char* statement;       // how the statement is written
    Row row;
    int16_t form;
    std::vector<Entry> stack;    // bottom first
    uint16_t location;
    ErrorCode result;
    std::vector<uint8_t> bytes;
    uint16_t cycles;
    uint16_t memoryLimit = 4096;
};

/// Assembles one case in a fresh pass-1 context and checks everything the encoder produces.
void check(const Case& c) {
    SCOPED_TRACE(c.statement);
    testing::MemoryRun run;
    Assembly& as = run.assembly();
    as.locationCounter = c.location;
    as.memoryLimit = c.memoryLimit;
    as.operandForm = c.form;
    as.statement.cycles = c.row.clocks;
    for (const Entry& e : c.stack) ASSERT_TRUE(as.values.push(ValueEntry{e.type, e.value, {}}));

    const ErrorCode result = c.row.handler(as, c.row.argument);

    EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result));
    EXPECT_EQ(as.statement.bytesEmitted, c.bytes.size());
    std::vector<uint8_t> written;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
        const auto address = static_cast<uint16_t>(c.location + i);
        EXPECT_TRUE(as.image.used(address)) << "address " << address;
        written.push_back(as.image.byte_at(address));
    }
    EXPECT_EQ(written, c.bytes);
    EXPECT_FALSE(as.image.used(static_cast<uint16_t>(c.location + c.bytes.size()))) << "byte beyond the instruction";
    EXPECT_EQ(as.statement.cycles, c.cycles);
}

void check_all(const std::vector<Case>& cases) {
    for (const Case& c : cases) check(c);
}

TEST(EncodersTest, ImpliedEmitsTheOpcode) {
    check_all({
        {"da a", da, 0, {}, at, ok, {0x57}, 15},
        {"ent0 clk", ent0, 0, {}, at, ok, {0x75}, 15},
        {"movp a,@a", movp, 0, {}, at, ok, {0xA3}, 30},
        {"movp3 a,@a", movp3, 0, {}, at, ok, {0xE3}, 30},
        {"ret", ret, 0, {}, at, ok, {0x83}, 30},
        {"retr", retr, 0, {}, at, ok, {0x93}, 30},
        {"rl a", rl, 0, {}, at, ok, {0xE7}, 15},
        {"rlc a", rlc, 0, {}, at, ok, {0xF7}, 15},
        {"rr a", rr, 0, {}, at, ok, {0x77}, 15},
        {"rrc a", rrc, 0, {}, at, ok, {0x67}, 15},
        {"stop tcnt", stop, 2, {}, at, ok, {0x65}, 15},
        {"stop t", stop, 0, {}, at, ok, {0x65}, 15},
        {"swap a", swap, 0, {}, at, ok, {0x47}, 15},
    });
}

TEST(EncodersTest, NopRepeatsAndCapsTheClocks) {
    check_all({
        {"nop", nop, 0, {}, at, ok, {0x00}, 15},
        {"nop 1", nop, 1, {num(1)}, at, ok, {0x00}, 15},
        {"nop 3", nop, 1, {num(3)}, at, ok, {0x00, 0x00, 0x00}, 45},
        {"nop 6", nop, 1, {num(6)}, at, ok, std::vector<uint8_t>(6, 0x00), 90},
        {"nop 7", nop, 1, {num(7)}, at, ok, std::vector<uint8_t>(7, 0x00), 99},
        {"nop 100", nop, 1, {num(100)}, at, ok, std::vector<uint8_t>(100, 0x00), 99},
        {"nop 0", nop, 1, {num(0)}, at, range, {}, 15},
        {"nop -1", nop, 1, {num(-1)}, at, range, {}, 15},
        {"nop 32768 (-32768 as 16 bits)", nop, 1, {num(32768)}, at, range, {}, 15},
        {"nop 65535 (-1 as 16 bits)", nop, 1, {num(65535)}, at, range, {}, 15},
        {"nop 65536", nop, 1, {num(65536)}, at, range, {}, 15},
        {"nop -32768", nop, 1, {num(-32768)}, at, range, {}, 15},
        {"nop -32769", nop, 1, {num(-32769)}, at, range, {}, 15},
        {"nop undefined", nop, 1, {undef()}, at, ErrorCode::undefinedLabel, {}, 15},
        // Outside memory: the first byte is placed and the run stops there.
        {"nop 3 at 0x1000", nop, 1, {num(3)}, 0x1000, ErrorCode::outsideMemory, {0x00}, 45},
    });
}

TEST(EncodersTest, NopLongestCount) {
    testing::MemoryRun run;
    Assembly& as = run.assembly();
    as.operandForm = 1;
    as.statement.cycles = nop.clocks;
    ASSERT_TRUE(as.values.push_number(32767));
    EXPECT_EQ(encode_nop(as, nop.argument), ErrorCode::ok);
    EXPECT_EQ(as.statement.bytesEmitted, 32767);
    EXPECT_EQ(as.statement.cycles, 99);
    EXPECT_TRUE(as.image.used(32766));
    EXPECT_EQ(as.image.byte_at(32766), 0x00);
    EXPECT_FALSE(as.image.used(32767));
}

TEST(EncodersTest, NopStopsAtTheFirstOverwrittenByte) {
    testing::MemoryRun run;
    Assembly& as = run.assembly();
    as.image.store_byte(0x0101, 0xAA);  // written by an earlier statement of pass 1
    as.locationCounter = 0x0100;
    as.operandForm = 1;
    as.statement.cycles = nop.clocks;
    ASSERT_TRUE(as.values.push_number(5));
    EXPECT_EQ(encode_nop(as, nop.argument), ErrorCode::overwriting);
    EXPECT_EQ(as.statement.bytesEmitted, 2);
    EXPECT_EQ(as.image.byte_at(0x0101), 0x00);
    EXPECT_FALSE(as.image.used(0x0102));
}

TEST(EncodersTest, AluOperandForms) {
    check_all({
        // Registers (the optional "a," parses to the same form and code).
        {"add r3", add, 0, {code(3)}, at, ok, {0x6B}, 15},
        {"add a,r3", add, 0, {code(3)}, at, ok, {0x6B}, 15},
        {"add a,@r1", add, 1, {code(atR1)}, at, ok, {0x61}, 15},
        {"xch a,r0", xch, 0, {code(0)}, at, ok, {0x28}, 15},
        {"xch a,@r1", xch, 1, {code(atR1)}, at, ok, {0x21}, 15},
        // Immediate data: -128..255, low 8 bits, two cycles.
        {"add a,#-128", add, 2, {num(-128)}, at, ok, {0x03, 0x80}, 30},
        {"add a,#255", add, 2, {num(255)}, at, ok, {0x03, 0xFF}, 30},
        {"add a,#256", add, 2, {num(256)}, at, range, {}, 15},
        {"add a,#-129", add, 2, {num(-129)}, at, range, {}, 15},
        {"add a,#undefined", add, 2, {undef()}, at, ok, {0x03, 0x00}, 30},
        {"addc a,#1", addc, 2, {num(1)}, at, ok, {0x13, 0x01}, 30},
        {"anl a,#0x0f", anl, 2, {num(0x0F)}, at, ok, {0x53, 0x0F}, 30},
        {"orl a,#0x80", orl, 2, {num(0x80)}, at, ok, {0x43, 0x80}, 30},
        {"xrl a,#-1", xrl, 2, {num(-1)}, at, ok, {0xD3, 0xFF}, 30},
        {"xch a,#1", xch, 2, {num(1)}, at, syntax, {}, 15},
        // Port and immediate: bus/p3, p1, p2 only; the data byte is checked first.
        {"anl bus,#1", anl, 3, {code(portBus), num(1)}, at, ok, {0x98, 0x01}, 30},
        {"anl p1,#2", anl, 3, {code(portP1), num(2)}, at, ok, {0x99, 0x02}, 30},
        {"anl p2,#0xfe", anl, 3, {code(portP2), num(0xFE)}, at, ok, {0x9A, 0xFE}, 30},
        {"orl bus,#1", orl, 3, {code(portBus), num(1)}, at, ok, {0x88, 0x01}, 30},
        {"orl p1,#-128", orl, 3, {code(portP1), num(-128)}, at, ok, {0x89, 0x80}, 30},
        {"orl p2,#undefined", orl, 3, {code(portP2), undef()}, at, ok, {0x8A, 0x00}, 30},
        {"anl p4,#1", anl, 3, {code(portP4), num(1)}, at, syntax, {}, 15},
        {"orl t,#1", orl, 3, {code(portT), num(1)}, at, syntax, {}, 15},
        {"anl p1,#256", anl, 3, {code(portP1), num(256)}, at, range, {}, 15},
        {"anl p4,#256", anl, 3, {code(portP4), num(256)}, at, range, {}, 15},
        // Port and accumulator: p4..p7 only.
        {"anl p4,a", anl, 4, {code(portP4)}, at, ok, {0x9C}, 30},
        {"anld p4,a", anld, 4, {code(portP4)}, at, ok, {0x9C}, 30},
        {"anld p5,a", anld, 4, {code(portP5)}, at, ok, {0x9D}, 30},
        {"anld p6,a", anld, 4, {code(portP6)}, at, ok, {0x9E}, 30},
        {"anl p7,a", anl, 4, {code(portP7)}, at, ok, {0x9F}, 30},
        {"orl p4,a", orl, 4, {code(portP4)}, at, ok, {0x8C}, 30},
        {"orld p5,a", orld, 4, {code(portP5)}, at, ok, {0x8D}, 30},
        {"orld p6,a", orld, 4, {code(portP6)}, at, ok, {0x8E}, 30},
        {"orld p7,a", orld, 4, {code(portP7)}, at, ok, {0x8F}, 30},
        {"anl p1,a", anl, 4, {code(portP1)}, at, syntax, {}, 15},
        {"orld bus,a", orld, 4, {code(portBus)}, at, syntax, {}, 15},
        {"anld t,a", anld, 4, {code(portT)}, at, syntax, {}, 15},
        {"add with a form outside 0..4", add, 5, {code(3)}, at, syntax, {}, 15},
    });
}

/// An instruction family that adds the register's number to a base opcode.
struct RegisterFamily {
    const char* mnemonic;
    Row row;
    int16_t form;
    uint8_t base;          // Intel's opcode for r0, or for @r0 when `indirect`
    bool indirect;         // the operand is @r0/@r1 instead of r0..r7
    bool immediate;        // a data byte follows the register
    uint16_t cycles;
};

TEST(EncodersTest, EveryRegisterOfEveryRegisterFamily) {
    const RegisterFamily families[] = {
        {"add a,Rr", add, 0, 0x68, false, false, 15},   {"add a,@Ri", add, 1, 0x60, true, false, 15},
        {"addc a,Rr", addc, 0, 0x78, false, false, 15}, {"addc a,@Ri", addc, 1, 0x70, true, false, 15},
        {"anl a,Rr", anl, 0, 0x58, false, false, 15},   {"anl a,@Ri", anl, 1, 0x50, true, false, 15},
        {"orl a,Rr", orl, 0, 0x48, false, false, 15},   {"orl a,@Ri", orl, 1, 0x40, true, false, 15},
        {"xrl a,Rr", xrl, 0, 0xD8, false, false, 15},   {"xrl a,@Ri", xrl, 1, 0xD0, true, false, 15},
        {"xch a,Rr", xch, 0, 0x28, false, false, 15},   {"xch a,@Ri", xch, 1, 0x20, true, false, 15},
        {"inc Rr", inc, 0, 0x18, false, false, 15},     {"inc @Ri", inc, 0, 0x10, true, false, 15},
        {"dec Rr", dec, 0, 0xC8, false, false, 15},     {"xchd a,@Ri", xchd, 0, 0x30, true, false, 15},
        {"mov a,Rr", mov, 2, 0xF8, false, false, 15},   {"mov a,@Ri", mov, 3, 0xF0, true, false, 15},
        {"mov Rr,a", mov, 5, 0xA8, false, false, 15},   {"mov @Ri,a", mov, 6, 0xA0, true, false, 15},
        {"mov Rr,#0x5a", mov, 11, 0xB8, false, true, 30}, {"mov @Ri,#0x5a", mov, 7, 0xB0, true, true, 30},
        {"movx a,@Ri", movx, 3, 0x80, true, false, 30}, {"movx @Ri,a", movx, 6, 0x90, true, false, 30},
    };
    for (const RegisterFamily& f : families) {
        const int count = f.indirect ? 2 : 8;
        for (int r = 0; r < count; ++r) {
            const std::string name = std::string(f.mnemonic) + " with register " + std::to_string(r);
            Case c{name.c_str(), f.row, f.form, {code(f.indirect ? atR0 + r : r)}, at, ok,
                   {static_cast<uint8_t>(f.base + r)}, f.cycles};
            if (f.immediate) {
                c.stack.push_back(num(0x5A));
                c.bytes.push_back(0x5A);
            }
            check(c);
        }
    }
}

TEST(EncodersTest, ShortJumpsStayInThePageOfTheSecondByte) {
    check_all({
        {"jb0 0x234", jb0, 0, {num(0x234)}, at, ok, {0x12, 0x34}, 30},
        {"jb1 0x234", jb1, 0, {num(0x234)}, at, ok, {0x32, 0x34}, 30},
        {"jb2 0x234", jb2, 0, {num(0x234)}, at, ok, {0x52, 0x34}, 30},
        {"jb3 0x234", jb3, 0, {num(0x234)}, at, ok, {0x72, 0x34}, 30},
        {"jb4 0x234", jb4, 0, {num(0x234)}, at, ok, {0x92, 0x34}, 30},
        {"jb5 0x234", jb5, 0, {num(0x234)}, at, ok, {0xB2, 0x34}, 30},
        {"jb6 0x234", jb6, 0, {num(0x234)}, at, ok, {0xD2, 0x34}, 30},
        {"jb7 0x234", jb7, 0, {num(0x234)}, at, ok, {0xF2, 0x34}, 30},
        {"jc 0x2ff", jc, 0, {num(0x2FF)}, at, ok, {0xF6, 0xFF}, 30},
        {"jf0 0x200", jf0, 0, {num(0x200)}, at, ok, {0xB6, 0x00}, 30},
        {"jf1 0x234", jf1, 0, {num(0x234)}, at, ok, {0x76, 0x34}, 30},
        {"jnc 0x234", jnc, 0, {num(0x234)}, at, ok, {0xE6, 0x34}, 30},
        {"jni 0x234", jni, 0, {num(0x234)}, at, ok, {0x86, 0x34}, 30},
        {"jnt0 0x234", jnt0, 0, {num(0x234)}, at, ok, {0x26, 0x34}, 30},
        {"jnt1 0x234", jnt1, 0, {num(0x234)}, at, ok, {0x46, 0x34}, 30},
        {"jnz 0x234", jnz, 0, {num(0x234)}, at, ok, {0x96, 0x34}, 30},
        {"jt0 0x234", jt0, 0, {num(0x234)}, at, ok, {0x36, 0x34}, 30},
        {"jt1 0x234", jt1, 0, {num(0x234)}, at, ok, {0x56, 0x34}, 30},
        {"jtf 0x234", jtf, 0, {num(0x234)}, at, ok, {0x16, 0x34}, 30},
        {"jz 0x234", jz, 0, {num(0x234)}, at, ok, {0xC6, 0x34}, 30},
        {"djnz r2,0x234", djnz, 0, {code(2), num(0x234)}, at, ok, {0xEA, 0x34}, 30},
        {"djnz r0,0x210", djnz, 0, {code(0), num(0x210)}, at, ok, {0xE8, 0x10}, 30},
        {"djnz r7,0x2ab", djnz, 0, {code(7), num(0x2AB)}, at, ok, {0xEF, 0xAB}, 30},
        // The page is the one of the second byte.
        {"jz 0x120 at 0xff", jz, 0, {num(0x120)}, 0x00FF, ok, {0xC6, 0x20}, 30},
        {"jb3 0x10 at 0xff", jb3, 0, {num(0x10)}, 0x00FF, range, {}, 30},
        // Undefined in pass 1: the address behind the first byte, so always short.
        {"jz undefined at 0x80", jz, 0, {undef()}, 0x0080, ok, {0xC6, 0x81}, 30},
        {"jnz undefined at 0xff", jnz, 0, {undef()}, 0x00FF, ok, {0x96, 0x00}, 30},
        {"jb7 undefined at 0xfe", jb7, 0, {undef()}, 0x00FE, ok, {0xF2, 0xFF}, 30},
        {"djnz r5,undefined at 0x3ff", djnz, 0, {code(5), undef()}, 0x03FF, ok, {0xED, 0x00}, 30},
        // Program-address rule with the default limit of 4096.
        {"jz 4096", jz, 0, {num(4096)}, 0x0F80, range, {}, 30},
        {"jz -1", jz, 0, {num(-1)}, 0x0F80, range, {}, 30},
        {"jz 4095 at 0xf80", jz, 0, {num(4095)}, 0x0F80, ok, {0xC6, 0xFF}, 30},
        {"djnz r1,4096", djnz, 0, {code(1), num(4096)}, 0x0F80, range, {}, 30},
        // Without a limit: -32767..65535, low 16 bits.
        {"jz -1 at 0xff00 (no limit)", jz, 0, {num(-1)}, 0xFF00, ok, {0xC6, 0xFF}, 30, 0},
        {"jz 65535 at 0xff00 (no limit)", jz, 0, {num(65535)}, 0xFF00, ok, {0xC6, 0xFF}, 30, 0},
        {"jz 65536 (no limit)", jz, 0, {num(65536)}, 0xFF00, range, {}, 30, 0},
        {"jz -32767 at 0x8000 (no limit)", jz, 0, {num(-32767)}, 0x8000, ok, {0xC6, 0x01}, 30, 0},
        {"jz -32768 (no limit)", jz, 0, {num(-32768)}, 0x8000, range, {}, 30, 0},
        // At the top of memory the second byte wraps to page 0.
        {"jz 0x10 at 0xffff (no limit)", jz, 0, {num(0x10)}, 0xFFFF, ok, {0xC6, 0x10}, 30, 0},
    });
}

TEST(EncodersTest, OutOfPageConditionalJumpsBecomeLongOrFail) {
    check_all({
        {"jz 0x150 at 0x80", jz, 0, {num(0x150)}, 0x0080, ok, {0x96, 0x84, 0x24, 0x50}, 60},
        {"jnz 0x456 at 0x10", jnz, 0, {num(0x456)}, 0x0010, ok, {0xC6, 0x14, 0x84, 0x56}, 60},
        {"jc 0x456 at 0x10", jc, 0, {num(0x456)}, 0x0010, ok, {0xE6, 0x14, 0x84, 0x56}, 60},
        {"jnc 0x456 at 0x10", jnc, 0, {num(0x456)}, 0x0010, ok, {0xF6, 0x14, 0x84, 0x56}, 60},
        {"jt0 0x456 at 0x10", jt0, 0, {num(0x456)}, 0x0010, ok, {0x26, 0x14, 0x84, 0x56}, 60},
        {"jnt0 0x456 at 0x10", jnt0, 0, {num(0x456)}, 0x0010, ok, {0x36, 0x14, 0x84, 0x56}, 60},
        {"jt1 0x456 at 0x10", jt1, 0, {num(0x456)}, 0x0010, ok, {0x46, 0x14, 0x84, 0x56}, 60},
        {"jnt1 0x456 at 0x10", jnt1, 0, {num(0x456)}, 0x0010, ok, {0x56, 0x14, 0x84, 0x56}, 60},
        // The jmp takes bit 11 from the bank flag: the target must lie in the
        // statement's 2 KiB bank, and bit 11 is not encoded.
        {"jz 0xa00 at 0x810", jz, 0, {num(0xA00)}, 0x0810, ok, {0x96, 0x14, 0x44, 0x00}, 60},
        {"jz 0xa00 at 0x10", jz, 0, {num(0xA00)}, 0x0010, range, {}, 30},
        {"jz 0x10 at 0x810", jz, 0, {num(0x10)}, 0x0810, range, {}, 30},
        // Backwards, into the previous page.
        {"jnz 0x2f0 at 0x300", jnz, 0, {num(0x2F0)}, 0x0300, ok, {0xC6, 0x04, 0x44, 0xF0}, 60},
        // The four bytes must end inside the page of the second byte.
        {"jz 0x300 at 0xfb", jz, 0, {num(0x300)}, 0x00FB, ok, {0x96, 0xFF, 0x64, 0x00}, 60},
        {"jz 0x300 at 0xfc", jz, 0, {num(0x300)}, 0x00FC, range, {}, 30},
        {"jz 0x150 at 0xfd", jz, 0, {num(0x150)}, 0x00FD, range, {}, 30},
        // Conditions without an opposite have no long form.
        {"djnz r2,0x300", djnz, 0, {code(2), num(0x300)}, at, range, {}, 30},
        {"jb3 0x300", jb3, 0, {num(0x300)}, at, range, {}, 30},
        {"jb0 0x100", jb0, 0, {num(0x100)}, at, range, {}, 30},
        {"jf0 0x300", jf0, 0, {num(0x300)}, at, range, {}, 30},
        {"jf1 0x300", jf1, 0, {num(0x300)}, at, range, {}, 30},
        {"jni 0x300", jni, 0, {num(0x300)}, at, range, {}, 30},
        {"jtf 0x300", jtf, 0, {num(0x300)}, at, range, {}, 30},
    });
}

TEST(EncodersTest, CallAndJmpCarryBitsEightToTen) {
    check_all({
        {"call 0x000", call, 0, {num(0x000)}, at, ok, {0x14, 0x00}, 30},
        {"call 0x123", call, 0, {num(0x123)}, at, ok, {0x34, 0x23}, 30},
        {"call 0x2aa", call, 0, {num(0x2AA)}, at, ok, {0x54, 0xAA}, 30},
        {"call 0x3cc", call, 0, {num(0x3CC)}, at, ok, {0x74, 0xCC}, 30},
        {"call 0x400", call, 0, {num(0x400)}, at, ok, {0x94, 0x00}, 30},
        {"call 0x5ff", call, 0, {num(0x5FF)}, at, ok, {0xB4, 0xFF}, 30},
        {"call 0x600", call, 0, {num(0x600)}, at, ok, {0xD4, 0x00}, 30},
        {"call 0x7ff", call, 0, {num(0x7FF)}, at, ok, {0xF4, 0xFF}, 30},
        {"call 0x800", call, 0, {num(0x800)}, at, ok, {0x14, 0x00}, 30},
        {"call undefined at 0x345", call, 0, {undef()}, 0x0345, ok, {0x74, 0x45}, 30},
        {"call 4095", call, 0, {num(4095)}, at, ok, {0xF4, 0xFF}, 30},
        {"call 4096", call, 0, {num(4096)}, at, range, {}, 30},
        {"call -1", call, 0, {num(-1)}, at, range, {}, 30},
        {"call 0xffff (no limit)", call, 0, {num(0xFFFF)}, at, ok, {0xF4, 0xFF}, 30, 0},
        {"call 0x10000 (no limit)", call, 0, {num(0x10000)}, at, range, {}, 30, 0},

        {"jmp 0x0ab", jmp, 0, {num(0x0AB)}, at, ok, {0x04, 0xAB}, 30},
        {"jmp 0x123", jmp, 0, {num(0x123)}, at, ok, {0x24, 0x23}, 30},
        {"jmp 0x256", jmp, 0, {num(0x256)}, at, ok, {0x44, 0x56}, 30},
        {"jmp 0x300", jmp, 0, {num(0x300)}, at, ok, {0x64, 0x00}, 30},
        {"jmp 0x4ab", jmp, 0, {num(0x4AB)}, at, ok, {0x84, 0xAB}, 30},
        {"jmp 0x500", jmp, 0, {num(0x500)}, at, ok, {0xA4, 0x00}, 30},
        {"jmp 0x6cd", jmp, 0, {num(0x6CD)}, at, ok, {0xC4, 0xCD}, 30},
        {"jmp 0x7ff", jmp, 0, {num(0x7FF)}, at, ok, {0xE4, 0xFF}, 30},
        {"jmp 4095", jmp, 0, {num(4095)}, at, ok, {0xE4, 0xFF}, 30},
        {"jmp 4096", jmp, 0, {num(4096)}, at, range, {}, 30},
        {"jmp -1", jmp, 0, {num(-1)}, at, range, {}, 30},
        {"jmp 0x800 with a 2 KiB limit", jmp, 0, {num(0x800)}, at, range, {}, 30, 0x0800},
        {"jmp 0x7ff with a 2 KiB limit", jmp, 0, {num(0x7FF)}, at, ok, {0xE4, 0xFF}, 30, 0x0800},
        {"jmp undefined at 0x345", jmp, 0, {undef()}, 0x0345, ok, {0x04, 0x00}, 30},
        {"jmp 65535 (no limit)", jmp, 0, {num(65535)}, at, ok, {0xE4, 0xFF}, 30, 0},
        {"jmp 65536 (no limit)", jmp, 0, {num(65536)}, at, range, {}, 30, 0},
        {"jmp -32767 (no limit)", jmp, 0, {num(-32767)}, at, ok, {0x04, 0x01}, 30, 0},
        {"jmp -32768 (no limit)", jmp, 0, {num(-32768)}, at, range, {}, 30, 0},
        {"jmp @a", jmp, 1, {}, at, ok, {0xB3}, 30},
        {"jmpp @a", jmpp, 0, {}, at, ok, {0xB3}, 30},
    });
}

TEST(EncodersTest, ClrCplSelStrt) {
    check_all({
        {"clr a", clr, 0, {}, at, ok, {0x27}, 15},
        {"cpl a", cpl, 0, {}, at, ok, {0x37}, 15},
        {"clr c", clr, 1, {}, at, ok, {0x97}, 15},
        {"cpl c", cpl, 1, {}, at, ok, {0xA7}, 15},
        {"clr f0", clr, 2, {}, at, ok, {0x85}, 15},
        {"cpl f0", cpl, 2, {}, at, ok, {0x95}, 15},
        {"clr f1", clr, 3, {}, at, ok, {0xA5}, 15},
        {"cpl f1", cpl, 3, {}, at, ok, {0xB5}, 15},
        {"sel rb0", sel, 0, {}, at, ok, {0xC5}, 15},
        {"sel rb1", sel, 16, {}, at, ok, {0xD5}, 15},
        {"sel mb0", sel, 32, {}, at, ok, {0xE5}, 15},
        {"sel mb1", sel, 48, {}, at, ok, {0xF5}, 15},
        {"strt t", strt, 0, {}, at, ok, {0x55}, 15},
        {"start timer", start, 0, {}, at, ok, {0x55}, 15},
        {"strt cnt", strt, 1, {}, at, ok, {0x45}, 15},
        {"start counter", start, 1, {}, at, ok, {0x45}, 15},
        {"strt tcnt", strt, 2, {}, at, syntax, {}, 15},
        {"start tcnti", start, 2, {}, at, syntax, {}, 15},
    });
}

TEST(EncodersTest, EnableDisableEmitOneBytePerSourceInOrder) {
    check_all({
        {"en i", en, 0, {code(srcI)}, at, ok, {0x05}, 15},
        {"dis i", dis, 0, {code(srcI)}, at, ok, {0x15}, 15},
        {"en tcnti", en, 2, {code(srcTimer)}, at, ok, {0x25}, 15},
        {"dis tcnti", dis, 2, {code(srcTimer)}, at, ok, {0x35}, 15},
        {"en i,tcnti", en, 2, {code(srcI), code(srcTimer)}, at, ok, {0x05, 0x25}, 15},
        {"dis t,ext", dis, 0, {code(srcTimer), code(srcI)}, at, ok, {0x35, 0x15}, 15},
        {"en i,i,cnt", en, 1, {code(srcI), code(srcI), code(srcTimer)}, at, ok, {0x05, 0x05, 0x25}, 15},
    });
}

TEST(EncodersTest, EnableDisableLeaveTheEmitterErrorToTheStatementLoop) {
    testing::MemoryRun run;
    Assembly& as = run.assembly();
    as.locationCounter = 0x1000;  // at the default memory limit
    as.statement.cycles = en.clocks;
    ASSERT_TRUE(as.values.push_register(srcI));
    ASSERT_TRUE(as.values.push_register(srcTimer));
    EXPECT_EQ(encode_en_dis(as, en.argument), ErrorCode::ok);
    EXPECT_EQ(as.statement.deferredError, ErrorCode::outsideMemory);
    EXPECT_EQ(as.statement.bytesEmitted, 2);
    EXPECT_EQ(as.image.byte_at(0x1000), 0x05);
    EXPECT_EQ(as.image.byte_at(0x1001), 0x25);
}

TEST(EncodersTest, IncDecXchd) {
    check_all({
        {"inc a", inc, 0, {code(accA)}, at, ok, {0x17}, 15},
        {"dec a", dec, 0, {code(accA)}, at, ok, {0x07}, 15},
        {"inc r7", inc, 0, {code(7)}, at, ok, {0x1F}, 15},
        {"dec r1", dec, 0, {code(1)}, at, ok, {0xC9}, 15},
        {"inc @r0", inc, 0, {code(atR0)}, at, ok, {0x10}, 15},
        {"inc [r1]", inc, 0, {code(atR1)}, at, ok, {0x11}, 15},
        {"dec @r0", dec, 0, {code(atR0)}, at, syntax, {}, 15},
        {"dec @r1", dec, 0, {code(atR1)}, at, syntax, {}, 15},
        {"xchd a,@r0", xchd, 0, {code(atR0)}, at, ok, {0x30}, 15},
        {"xchd a,@r1", xchd, 0, {code(atR1)}, at, ok, {0x31}, 15},
    });
}

TEST(EncodersTest, InputAndOutputPorts) {
    check_all({
        {"in a,t", in, 0, {code(portT)}, at, ok, {0x42}, 15},
        {"in a,p1", in, 0, {code(portP1)}, at, ok, {0x09}, 30},
        {"in a,p2", in, 0, {code(portP2)}, at, ok, {0x0A}, 30},
        {"in a,p3", in, 0, {code(portBus)}, at, ok, {0x08}, 30},
        {"in a,p4", in, 0, {code(portP4)}, at, ok, {0x0C}, 30},
        {"in a,p5", in, 0, {code(portP5)}, at, ok, {0x0D}, 30},
        {"in a,p6", in, 0, {code(portP6)}, at, ok, {0x0E}, 30},
        {"in a,p7", in, 0, {code(portP7)}, at, ok, {0x0F}, 30},
        {"ins a,bus", ins, 0, {code(portBus)}, at, ok, {0x08}, 30},
        {"ins a,p1", ins, 0, {code(portP1)}, at, syntax, {}, 30},
        {"ins a,p2", ins, 0, {code(portP2)}, at, syntax, {}, 30},
        {"ins a,t", ins, 0, {code(portT)}, at, syntax, {}, 30},
        {"ins a,p4", ins, 0, {code(portP4)}, at, syntax, {}, 30},
        {"outl p1,a", outl, 4, {code(portP1)}, at, ok, {0x39}, 30},
        {"outl p2,a", outl, 4, {code(portP2)}, at, ok, {0x3A}, 30},
        {"outl bus,a", outl, 4, {code(portBus)}, at, ok, {0x02}, 30},
        {"outl t,a", outl, 4, {code(portT)}, at, syntax, {}, 30},
        {"outl p4,a", outl, 4, {code(portP4)}, at, syntax, {}, 30},
        {"outl p7,a", outl, 4, {code(portP7)}, at, syntax, {}, 30},
        {"out t,a", out, 4, {code(portT)}, at, ok, {0x62}, 15},
        {"out p1,a", out, 4, {code(portP1)}, at, ok, {0x39}, 30},
        {"out p2,a", out, 4, {code(portP2)}, at, ok, {0x3A}, 30},
        {"out p3,a", out, 4, {code(portBus)}, at, ok, {0x02}, 30},
        {"out p4,a", out, 4, {code(portP4)}, at, ok, {0x3C}, 30},
        {"out p5,a", out, 4, {code(portP5)}, at, ok, {0x3D}, 30},
        {"out p6,a", out, 4, {code(portP6)}, at, ok, {0x3E}, 30},
        {"out p7,a", out, 4, {code(portP7)}, at, ok, {0x3F}, 30},
    });
}

TEST(EncodersTest, MoveForms) {
    check_all({
        {"mov a,#0x12", mov, 0, {num(0x12)}, at, ok, {0x23, 0x12}, 30},
        {"ld a,#-128", ld, 0, {num(-128)}, at, ok, {0x23, 0x80}, 30},
        {"mov a,#256", mov, 0, {num(256)}, at, range, {}, 15},
        {"mov a,#undefined", mov, 0, {undef()}, at, ok, {0x23, 0x00}, 30},
        {"mov a,psw", mov, 1, {}, at, ok, {0xC7}, 15},
        {"mov a,r4", mov, 2, {code(4)}, at, ok, {0xFC}, 15},
        {"mov a,[r1]", mov, 3, {code(atR1)}, at, ok, {0xF1}, 15},
        {"mov psw,a", mov, 4, {}, at, ok, {0xD7}, 15},
        {"mov r6,a", mov, 5, {code(6)}, at, ok, {0xAE}, 15},
        {"mov @r0,a", mov, 6, {code(atR0)}, at, ok, {0xA0}, 15},
        {"mov @r1,#-1", mov, 7, {code(atR1), num(-1)}, at, ok, {0xB1, 0xFF}, 30},
        {"mov @r0,#300", mov, 7, {code(atR0), num(300)}, at, range, {}, 15},
        {"mov r3,#255", mov, 11, {code(3), num(255)}, at, ok, {0xBB, 0xFF}, 30},
        {"mov r3,#-129", mov, 11, {code(3), num(-129)}, at, range, {}, 15},
        {"mov a,@a", mov, 10, {}, at, ok, {0xA3}, 30},
        // The accumulator and a port: the timer takes one cycle, the ports two.
        {"mov a,t", mov, 8, {code(portT)}, at, ok, {0x42}, 15},
        {"mov a,p1", mov, 8, {code(portP1)}, at, ok, {0x09}, 30},
        {"mov a,p2", mov, 8, {code(portP2)}, at, ok, {0x0A}, 30},
        {"mov a,bus", mov, 8, {code(portBus)}, at, ok, {0x08}, 30},
        {"mov a,p4", mov, 8, {code(portP4)}, at, ok, {0x0C}, 30},
        {"mov a,p5", mov, 8, {code(portP5)}, at, ok, {0x0D}, 30},
        {"mov a,p6", mov, 8, {code(portP6)}, at, ok, {0x0E}, 30},
        {"mov a,p7", mov, 8, {code(portP7)}, at, ok, {0x0F}, 30},
        {"mov t,a", mov, 9, {code(portT)}, at, ok, {0x62}, 15},
        {"mov p1,a", mov, 9, {code(portP1)}, at, ok, {0x39}, 30},
        {"mov p2,a", mov, 9, {code(portP2)}, at, ok, {0x3A}, 30},
        {"mov p3,a", mov, 9, {code(portBus)}, at, ok, {0x02}, 30},
        {"mov p4,a", mov, 9, {code(portP4)}, at, ok, {0x3C}, 30},
        {"mov p5,a", mov, 9, {code(portP5)}, at, ok, {0x3D}, 30},
        {"mov p6,a", mov, 9, {code(portP6)}, at, ok, {0x3E}, 30},
        {"mov p7,a", mov, 9, {code(portP7)}, at, ok, {0x3F}, 30},
        // External data memory only through @r0/@r1.
        {"movx a,@r0", movx, 3, {code(atR0)}, at, ok, {0x80}, 30},
        {"movx @r1,a", movx, 6, {code(atR1)}, at, ok, {0x91}, 30},
        {"movx a,r0", movx, 2, {code(0)}, at, syntax, {}, 30},
        {"movx r0,a", movx, 5, {code(0)}, at, syntax, {}, 30},
        {"movx a,#1", movx, 0, {num(1)}, at, syntax, {}, 30},
        // The expander ports only.
        {"movd a,p4", movd, 8, {code(portP4)}, at, ok, {0x0C}, 30},
        {"movd a,p5", movd, 8, {code(portP5)}, at, ok, {0x0D}, 30},
        {"movd a,p6", movd, 8, {code(portP6)}, at, ok, {0x0E}, 30},
        {"movd a,p7", movd, 8, {code(portP7)}, at, ok, {0x0F}, 30},
        {"movd p4,a", movd, 9, {code(portP4)}, at, ok, {0x3C}, 30},
        {"movd p5,a", movd, 9, {code(portP5)}, at, ok, {0x3D}, 30},
        {"movd p6,a", movd, 9, {code(portP6)}, at, ok, {0x3E}, 30},
        {"movd p7,a", movd, 9, {code(portP7)}, at, ok, {0x3F}, 30},
        {"movd a,p1", movd, 8, {code(portP1)}, at, syntax, {}, 30},
        {"movd p2,a", movd, 9, {code(portP2)}, at, syntax, {}, 30},
        {"movd a,t", movd, 8, {code(portT)}, at, syntax, {}, 30},
        {"movd a,r0", movd, 2, {code(0)}, at, syntax, {}, 30},
    });
}

TEST(EncodersTest, EmitterErrorsAreReturnedAfterAllBytes) {
    check_all({
        {"mov a,#1 at 0x1000", mov, 0, {num(1)}, 0x1000, ErrorCode::outsideMemory, {0x23, 0x01}, 30},
        {"jz 0x1010 at 0x1000 (no limit)", jz, 0, {num(0x1010)}, 0x1000, ok, {0xC6, 0x10}, 30, 0},
        {"call undefined at 0x1000", call, 0, {undef()}, 0x1000, ErrorCode::outsideMemory, {0x14, 0x00}, 30},
        {"ret at 0x1000", ret, 0, {}, 0x1000, ErrorCode::outsideMemory, {0x83}, 30},
        // With no limit a two-byte instruction at 0xffff wraps its second byte to 0.
        {"jmp 0x7ff at 0xffff (no limit)", jmp, 0, {num(0x7FF)}, 0xFFFF, ok, {0xE4, 0xFF}, 30, 0},
    });
}

}  // namespace
}  // namespace tolva
