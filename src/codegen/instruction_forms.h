#pragma once
// The instruction rows each encoder emits, found once at compile time: per
// mnemonic group, the row of each operand form the parser tells apart. A form
// the group lacks has no row (null), which the encoder refuses.

#include <array>
#include <cstdint>

#include "isa/instruction_rows.h"

namespace tolva::instruction_forms {

using Row = const isa::InstructionRow*;
using isa::row_named;

using isa::clocksPerCycle;

/// The clock count of a row, which the listing shows.
constexpr uint16_t clocks_of(const isa::InstructionRow& row) { return static_cast<uint16_t>(row.cycles * clocksPerCycle); }

/// The rows of the accumulator operations: add, addc, anl, orl, xrl and xch,
/// with anl and orl's forms on the ports.
struct AluRows {
    Row withRegister;
    Row withIndirect;
    Row withImmediate;
    Row busWithImmediate;
    Row p1WithImmediate;
    Row p2WithImmediate;
    Row expanderWithA;  ///< anld and orld
};

/// The arguments of encode_alu: an index into `aluRows`.
namespace alu_group {
inline constexpr uint16_t add = 0;
inline constexpr uint16_t addc = 1;
inline constexpr uint16_t anl = 2;
inline constexpr uint16_t orl = 3;
inline constexpr uint16_t xrl = 4;
inline constexpr uint16_t xch = 5;
}  // namespace alu_group

inline constexpr std::array<AluRows, 6> aluRows{{
    {row_named("add", "a,r%r"), row_named("add", "a,@r%i"), row_named("add", "a,#%d"), nullptr, nullptr, nullptr,
     nullptr},
    {row_named("addc", "a,r%r"), row_named("addc", "a,@r%i"), row_named("addc", "a,#%d"), nullptr, nullptr, nullptr,
     nullptr},
    {row_named("anl", "a,r%r"), row_named("anl", "a,@r%i"), row_named("anl", "a,#%d"), row_named("anl", "bus,#%d"),
     row_named("anl", "p1,#%d"), row_named("anl", "p2,#%d"), row_named("anld", "p%p,a")},
    {row_named("orl", "a,r%r"), row_named("orl", "a,@r%i"), row_named("orl", "a,#%d"), row_named("orl", "bus,#%d"),
     row_named("orl", "p1,#%d"), row_named("orl", "p2,#%d"), row_named("orld", "p%p,a")},
    {row_named("xrl", "a,r%r"), row_named("xrl", "a,@r%i"), row_named("xrl", "a,#%d"), nullptr, nullptr, nullptr,
     nullptr},
    {row_named("xch", "a,r%r"), row_named("xch", "a,@r%i"), nullptr, nullptr, nullptr, nullptr, nullptr},
}};

/// inc and dec; dec has no indirect form.
struct StepRows {
    Row accumulator;
    Row withRegister;
    Row withIndirect;
};

inline constexpr StepRows incRows{row_named("inc", "a"), row_named("inc", "r%r"), row_named("inc", "@r%i")};
inline constexpr StepRows decRows{row_named("dec", "a"), row_named("dec", "r%r"), nullptr};

/// clr and cpl on the accumulator, the carry and the user flags.
struct BitRows {
    Row accumulator;
    Row carry;
    Row flag0;
    Row flag1;
};

inline constexpr BitRows clrRows{row_named("clr", "a"), row_named("clr", "c"), row_named("clr", "f0"),
                                 row_named("clr", "f1")};
inline constexpr BitRows cplRows{row_named("cpl", "a"), row_named("cpl", "c"), row_named("cpl", "f0"),
                                 row_named("cpl", "f1")};

inline constexpr Row xchdRow = row_named("xchd", "a,@r%i");
inline constexpr Row startTimerRow = row_named("strt", "t");
inline constexpr Row startCounterRow = row_named("strt", "cnt");

/// The moves of mov, and of movx and movd.
struct MoveRows {
    Row aFromImmediate = row_named("mov", "a,#%d");
    Row aFromRegister = row_named("mov", "a,r%r");
    Row aFromIndirect = row_named("mov", "a,@r%i");
    Row registerFromA = row_named("mov", "r%r,a");
    Row indirectFromA = row_named("mov", "@r%i,a");
    Row registerFromImmediate = row_named("mov", "r%r,#%d");
    Row indirectFromImmediate = row_named("mov", "@r%i,#%d");
    Row aFromPsw = row_named("mov", "a,psw");
    Row pswFromA = row_named("mov", "psw,a");
    Row aFromProgramPage = row_named("movp", "a,@a");
    Row stsFromA = row_named("mov", "sts,a");
    Row aFromExternal = row_named("movx", "a,@r%i");
    Row externalFromA = row_named("movx", "@r%i,a");
};

inline constexpr MoveRows moveRows{};

/// The instructions without operand fields that encode_implied and
/// encode_return emit; their arguments are indices into `impliedRows`.
namespace implied {
inline constexpr uint16_t da = 0;
inline constexpr uint16_t ent0 = 1;
inline constexpr uint16_t movp = 2;
inline constexpr uint16_t movp3 = 3;
inline constexpr uint16_t rl = 4;
inline constexpr uint16_t rlc = 5;
inline constexpr uint16_t rr = 6;
inline constexpr uint16_t rrc = 7;
inline constexpr uint16_t stop = 8;
inline constexpr uint16_t swap = 9;
inline constexpr uint16_t ret = 10;
inline constexpr uint16_t retr = 11;
inline constexpr uint16_t reti = 12;  ///< the 8022's return from an interrupt
inline constexpr uint16_t rad = 13;   ///< the 8022's A/D converter
inline constexpr uint16_t idl = 14;   ///< the CMOS chips' idle mode
}  // namespace implied

inline constexpr std::array<Row, 15> impliedRows{
    row_named("da", "a"),    row_named("ent0", "clk"),  row_named("movp", "a,@a"), row_named("movp3", "a,@a"),
    row_named("rl", "a"),    row_named("rlc", "a"),     row_named("rr", "a"),      row_named("rrc", "a"),
    row_named("stop", "tcnt"), row_named("swap", "a"),  row_named("ret", ""),      row_named("retr", ""),
    row_named("reti", ""),   row_named("rad", ""),      row_named("idl", ""),
};

inline constexpr Row nopRow = row_named("nop", "");

/// sel: the register banks, the memory banks and the analog inputs, in the order of BankForm.
inline constexpr std::array<Row, 6> selectRows{row_named("sel", "rb0"), row_named("sel", "rb1"),
                                                row_named("sel", "mb0"), row_named("sel", "mb1"),
                                                row_named("sel", "an0"), row_named("sel", "an1")};

/// en and dis of one source; only en takes dma and flags.
struct SourceRows {
    Row enable;
    Row disable;
};

inline constexpr SourceRows interruptRows{row_named("en", "i"), row_named("dis", "i")};
inline constexpr SourceRows timerInterruptRows{row_named("en", "tcnti"), row_named("dis", "tcnti")};
inline constexpr SourceRows dmaRows{row_named("en", "dma"), nullptr};
inline constexpr SourceRows bufferFlagRows{row_named("en", "flags"), nullptr};

/// The arguments of encode_en_dis.
namespace enable_disable {
inline constexpr uint16_t en = 0;
inline constexpr uint16_t dis = 1;
}  // namespace enable_disable

inline constexpr Row jumpRow = row_named("jmp", "%t");
inline constexpr Row callRow = row_named("call", "%t");
inline constexpr Row jumpIndirectRow = row_named("jmpp", "@a");

/// A jump within the page: its row, the bit jb0 to jb7 test, and the jump on
/// the opposite condition, which its long form takes over a jmp (null: none).
struct ConditionalJump {
    Row row;
    uint8_t bit;
    Row inverse;
};

/// The arguments of encode_short_jump: an index into `conditionalJumps`.
namespace conditional_jump {
inline constexpr uint16_t jb0 = 0;  ///< jb0 to jb7: jb0 + the bit
inline constexpr uint16_t jc = 8;
inline constexpr uint16_t jnc = 9;
inline constexpr uint16_t jz = 10;
inline constexpr uint16_t jnz = 11;
inline constexpr uint16_t jt0 = 12;
inline constexpr uint16_t jnt0 = 13;
inline constexpr uint16_t jt1 = 14;
inline constexpr uint16_t jnt1 = 15;
inline constexpr uint16_t jf0 = 16;
inline constexpr uint16_t jf1 = 17;
inline constexpr uint16_t jtf = 18;
inline constexpr uint16_t jni = 19;
inline constexpr uint16_t jobf = 20;
inline constexpr uint16_t jnibf = 21;
inline constexpr uint16_t djnz = 22;  ///< the register comes from the operands
}  // namespace conditional_jump

inline constexpr Row bitJumpRow = row_named("jb%b", "%t");

inline constexpr std::array<ConditionalJump, 23> conditionalJumps{{
    {bitJumpRow, 0, nullptr},
    {bitJumpRow, 1, nullptr},
    {bitJumpRow, 2, nullptr},
    {bitJumpRow, 3, nullptr},
    {bitJumpRow, 4, nullptr},
    {bitJumpRow, 5, nullptr},
    {bitJumpRow, 6, nullptr},
    {bitJumpRow, 7, nullptr},
    {row_named("jc", "%t"), 0, row_named("jnc", "%t")},
    {row_named("jnc", "%t"), 0, row_named("jc", "%t")},
    {row_named("jz", "%t"), 0, row_named("jnz", "%t")},
    {row_named("jnz", "%t"), 0, row_named("jz", "%t")},
    {row_named("jt0", "%t"), 0, row_named("jnt0", "%t")},
    {row_named("jnt0", "%t"), 0, row_named("jt0", "%t")},
    {row_named("jt1", "%t"), 0, row_named("jnt1", "%t")},
    {row_named("jnt1", "%t"), 0, row_named("jt1", "%t")},
    {row_named("jf0", "%t"), 0, nullptr},
    {row_named("jf1", "%t"), 0, nullptr},
    {row_named("jtf", "%t"), 0, nullptr},
    {row_named("jni", "%t"), 0, nullptr},
    {row_named("jobf", "%t"), 0, nullptr},
    {row_named("jnibf", "%t"), 0, nullptr},
    {row_named("djnz", "r%r,%t"), 0, nullptr},
}};

/// A port moved to the accumulator and from it: in, ins, outl, out, movd, and
/// mov on the timer and the ports.
struct PortRows {
    Row aFromPort;
    Row portFromA;
};

/// From the timer to port 0, in the order of the ports' register codes: t,
/// p1, p2, bus, p4 to p7, dbb, p0.
inline constexpr std::array<PortRows, 10> portRows{{
    {row_named("mov", "a,t"), row_named("mov", "t,a")},
    {row_named("in", "a,p1"), row_named("outl", "p1,a")},
    {row_named("in", "a,p2"), row_named("outl", "p2,a")},
    {row_named("ins", "a,bus"), row_named("outl", "bus,a")},
    {row_named("movd", "a,p%p"), row_named("movd", "p%p,a")},
    {row_named("movd", "a,p%p"), row_named("movd", "p%p,a")},
    {row_named("movd", "a,p%p"), row_named("movd", "p%p,a")},
    {row_named("movd", "a,p%p"), row_named("movd", "p%p,a")},
    {row_named("in", "a,dbb"), row_named("out", "dbb,a")},
    {row_named("in", "a,p0"), row_named("outl", "p0,a")},
}};

}  // namespace tolva::instruction_forms
