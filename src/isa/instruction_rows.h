/*
 * Holds the instruction table as one constant array, in which each row joins an instruction's text
 * template to its opcode, operand field, timing, instruction sets, needed feature and control
 * flow. The masks ahead of the array name the groups of instruction sets that the rows are given
 * to. Code outside reads the array through familyRows, either whole at run time or one row at a
 * time through row_named during compilation. Both ways lead to the same row objects, so a row's
 * address can serve as its identity.
 */
#pragma once
// The rows of the family's instructions, as the MCS-48 and UPI-41/42 user's
// manuals list them. They are visible at compile time so that the assembler's
// encoders can name the rows they emit and pay nothing at run time to find them.

#include <array>
#include <string_view>

#include "isa/instruction_table.h"

namespace tolva::isa {
namespace rows_detail {

// Wider than InstructionSet::mcs48 itself: the CMOS set is included, so each row given to this
// mask is also a CMOS instruction. To keep a row off the CMOS chips, use
// mask_of(InstructionSet::mcs48) directly.
inline constexpr InstructionSetMask mcs48 = mask_of(InstructionSet::mcs48) | mask_of(InstructionSet::cmos);
// Rows with this mask alone may reuse opcodes of the 8048 line. 02h is outl bus,a there and out
// dbb,a here, E5h is sel mb0 there and en dma here, and 86h is jni there and jobf here. Adding
// another set to such a row would make its byte ambiguous.
inline constexpr InstructionSetMask upi = mask_of(InstructionSet::upi);
// For forms that the 8021 and the 8022 both lack, such as dec r%r and movp3. Where only the 8021
// lacks a form, the row adds the 8022 by hand: withUpi | i8022, as for en i and jt0.
inline constexpr InstructionSetMask withUpi = mcs48 | upi;
// Used only to build the mask small; no row belongs to the 8021 alone.
inline constexpr InstructionSetMask i8021 = mask_of(InstructionSet::i8021);
// Stands alone for the converter's rows and reti, whose opcodes mean something else in other sets:
// 85h is sel an1 here but clr f0 under withUpi, and 80h is rad here but movx a,@r0 under mcs48. So
// those other rows must not be extended to the 8022.
inline constexpr InstructionSetMask i8022 = mask_of(InstructionSet::i8022);
// Carries the two port 0 rows. Their opcodes 08h and 90h are ins a,bus and movx @r0,a under mcs48,
// so the two masks must stay disjoint.
inline constexpr InstructionSetMask small = i8021 | i8022;
// Built from the instructionSets list, so a set added to that list receives each row marked with
// this mask without an edit here. Check those rows when the list grows.
inline constexpr InstructionSetMask all = everyInstructionSet;
// Needed for idl, the one row that the CMOS set has and the plain 8048 set does not.
inline constexpr InstructionSetMask cmos = mask_of(InstructionSet::cmos);

using F = OperandField;
using N = Feature;
using C = ControlFlow;

// An opcode is written with its operand bits zero, since the decoder compares it with a masked
// byte and the encoder ORs the operands in. A row therefore claims several bytes: inc r%r at 18h
// takes 18h to 1Fh, and jmp at 04h takes 04h, 24h, 44h and so on up to E4h. Within one instruction
// set no two rows may claim the same byte, or the decoder would find only the earlier one. Each
// pair of mnemonic and operands must also be unique, because row_named stops at the first match.
inline constexpr auto instructionRows = std::to_array<InstructionRow>({
    // Arithmetic and logic with the accumulator.
    {"add", "a,r%r", 0x68, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"add", "a,@r%i", 0x60, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"add", "a,#%d", 0x03, F::immediate, 2, 2, all, N::none, C::fallsThrough},
    {"addc", "a,r%r", 0x78, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"addc", "a,@r%i", 0x70, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"addc", "a,#%d", 0x13, F::immediate, 2, 2, all, N::none, C::fallsThrough},
    {"anl", "a,r%r", 0x58, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"anl", "a,@r%i", 0x50, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"anl", "a,#%d", 0x53, F::immediate, 2, 2, all, N::none, C::fallsThrough},
    {"orl", "a,r%r", 0x48, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"orl", "a,@r%i", 0x40, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"orl", "a,#%d", 0x43, F::immediate, 2, 2, all, N::none, C::fallsThrough},
    {"xrl", "a,r%r", 0xD8, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"xrl", "a,@r%i", 0xD0, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"xrl", "a,#%d", 0xD3, F::immediate, 2, 2, all, N::none, C::fallsThrough},
    {"xch", "a,r%r", 0x28, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"xch", "a,@r%i", 0x20, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"xchd", "a,@r%i", 0x30, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"inc", "a", 0x17, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"inc", "r%r", 0x18, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"inc", "@r%i", 0x10, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"dec", "a", 0x07, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"dec", "r%r", 0xC8, F::registerLow3, 1, 1, withUpi, N::none, C::fallsThrough},
    {"clr", "a", 0x27, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"cpl", "a", 0x37, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"da", "a", 0x57, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"swap", "a", 0x47, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"rl", "a", 0xE7, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"rlc", "a", 0xF7, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"rr", "a", 0x77, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"rrc", "a", 0x67, F::none, 1, 1, all, N::none, C::fallsThrough},
    // Flags.
    {"clr", "c", 0x97, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"cpl", "c", 0xA7, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"clr", "f0", 0x85, F::none, 1, 1, withUpi, N::userFlags, C::fallsThrough},
    {"cpl", "f0", 0x95, F::none, 1, 1, withUpi, N::userFlags, C::fallsThrough},
    {"clr", "f1", 0xA5, F::none, 1, 1, withUpi, N::userFlags, C::fallsThrough},
    {"cpl", "f1", 0xB5, F::none, 1, 1, withUpi, N::userFlags, C::fallsThrough},
    // Control: interrupts, banks, the timer, the clock output, idling.
    {"en", "i", 0x05, F::none, 1, 1, withUpi | i8022, N::interrupts, C::fallsThrough},
    {"dis", "i", 0x15, F::none, 1, 1, withUpi | i8022, N::interrupts, C::fallsThrough},
    {"en", "tcnti", 0x25, F::none, 1, 1, withUpi | i8022, N::interrupts, C::fallsThrough},
    {"dis", "tcnti", 0x35, F::none, 1, 1, withUpi | i8022, N::interrupts, C::fallsThrough},
    {"sel", "rb0", 0xC5, F::none, 1, 1, withUpi, N::registerBanks, C::fallsThrough},
    {"sel", "rb1", 0xD5, F::none, 1, 1, withUpi, N::registerBanks, C::fallsThrough},
    {"sel", "mb0", 0xE5, F::none, 1, 1, mcs48, N::memoryBanks, C::fallsThrough},
    {"sel", "mb1", 0xF5, F::none, 1, 1, mcs48, N::memoryBanks, C::fallsThrough},
    {"strt", "t", 0x55, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"strt", "cnt", 0x45, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"stop", "tcnt", 0x65, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"ent0", "clk", 0x75, F::none, 1, 1, mcs48, N::t0ClockOutput, C::fallsThrough},
    {"nop", "", 0x00, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"idl", "", 0x01, F::none, 1, 1, cmos, N::cmosIdle, C::fallsThrough},
    // Data moves.
    {"mov", "a,#%d", 0x23, F::immediate, 2, 2, all, N::none, C::fallsThrough},
    {"mov", "a,r%r", 0xF8, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"mov", "a,@r%i", 0xF0, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"mov", "r%r,a", 0xA8, F::registerLow3, 1, 1, all, N::none, C::fallsThrough},
    {"mov", "@r%i,a", 0xA0, F::indirectLow1, 1, 1, all, N::none, C::fallsThrough},
    {"mov", "r%r,#%d", 0xB8, F::registerImmediate, 2, 2, all, N::none, C::fallsThrough},
    {"mov", "@r%i,#%d", 0xB0, F::indirectImmediate, 2, 2, all, N::none, C::fallsThrough},
    {"mov", "a,psw", 0xC7, F::none, 1, 1, withUpi, N::accumulatorPsw, C::fallsThrough},
    {"mov", "psw,a", 0xD7, F::none, 1, 1, withUpi, N::accumulatorPsw, C::fallsThrough},
    {"mov", "a,t", 0x42, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"mov", "t,a", 0x62, F::none, 1, 1, all, N::none, C::fallsThrough},
    {"movp", "a,@a", 0xA3, F::none, 1, 2, all, N::none, C::fallsThrough},
    {"movp3", "a,@a", 0xE3, F::none, 1, 2, withUpi, N::none, C::fallsThrough},
    {"movx", "a,@r%i", 0x80, F::indirectLow1, 1, 2, mcs48, N::externalDataMemory, C::fallsThrough},
    {"movx", "@r%i,a", 0x90, F::indirectLow1, 1, 2, mcs48, N::externalDataMemory, C::fallsThrough},
    // Ports, the bus and the expander.
    {"in", "a,p0", 0x08, F::none, 1, 2, small, N::port0, C::fallsThrough},
    {"in", "a,p1", 0x09, F::none, 1, 2, all, N::none, C::fallsThrough},
    {"in", "a,p2", 0x0A, F::none, 1, 2, all, N::none, C::fallsThrough},
    {"ins", "a,bus", 0x08, F::none, 1, 2, mcs48, N::bus, C::fallsThrough},
    {"outl", "p0,a", 0x90, F::none, 1, 2, small, N::port0, C::fallsThrough},
    {"outl", "p1,a", 0x39, F::none, 1, 2, all, N::none, C::fallsThrough},
    {"outl", "p2,a", 0x3A, F::none, 1, 2, all, N::none, C::fallsThrough},
    {"outl", "bus,a", 0x02, F::none, 1, 2, mcs48, N::bus, C::fallsThrough},
    {"anl", "bus,#%d", 0x98, F::immediate, 2, 2, mcs48, N::bus, C::fallsThrough},
    {"anl", "p1,#%d", 0x99, F::immediate, 2, 2, withUpi, N::none, C::fallsThrough},
    {"anl", "p2,#%d", 0x9A, F::immediate, 2, 2, withUpi, N::none, C::fallsThrough},
    {"orl", "bus,#%d", 0x88, F::immediate, 2, 2, mcs48, N::bus, C::fallsThrough},
    {"orl", "p1,#%d", 0x89, F::immediate, 2, 2, withUpi, N::none, C::fallsThrough},
    {"orl", "p2,#%d", 0x8A, F::immediate, 2, 2, withUpi, N::none, C::fallsThrough},
    {"movd", "a,p%p", 0x0C, F::expanderLow2, 1, 2, withUpi, N::expander, C::fallsThrough},
    {"movd", "p%p,a", 0x3C, F::expanderLow2, 1, 2, withUpi, N::expander, C::fallsThrough},
    {"anld", "p%p,a", 0x9C, F::expanderLow2, 1, 2, withUpi, N::expander, C::fallsThrough},
    {"orld", "p%p,a", 0x8C, F::expanderLow2, 1, 2, withUpi, N::expander, C::fallsThrough},
    // The UPI's data bus buffer.
    {"in", "a,dbb", 0x22, F::none, 1, 1, upi, N::upiDataBus, C::fallsThrough},
    {"out", "dbb,a", 0x02, F::none, 1, 1, upi, N::upiDataBus, C::fallsThrough},
    {"mov", "sts,a", 0x90, F::none, 1, 1, upi, N::upiDataBus, C::fallsThrough},
    {"en", "dma", 0xE5, F::none, 1, 1, upi, N::upiDataBus, C::fallsThrough},
    {"en", "flags", 0xF5, F::none, 1, 1, upi, N::upiDataBus, C::fallsThrough},
    {"jobf", "%t", 0x86, F::pageAddress, 2, 2, upi, N::upiDataBus, C::branches},
    {"jnibf", "%t", 0xD6, F::pageAddress, 2, 2, upi, N::upiDataBus, C::branches},
    // The 8022's A/D converter.
    {"rad", "", 0x80, F::none, 1, 2, i8022, N::analogToDigital, C::fallsThrough},
    {"sel", "an0", 0x95, F::none, 1, 1, i8022, N::analogToDigital, C::fallsThrough},
    {"sel", "an1", 0x85, F::none, 1, 1, i8022, N::analogToDigital, C::fallsThrough},
    // Jumps, calls and returns.
    {"jmp", "%t", 0x04, F::longAddress, 2, 2, all, N::none, C::jumps},
    {"call", "%t", 0x14, F::longAddress, 2, 2, all, N::none, C::calls},
    {"jmpp", "@a", 0xB3, F::none, 1, 2, all, N::none, C::jumpsIndirect},
    {"ret", "", 0x83, F::none, 1, 2, all, N::none, C::returns},
    {"retr", "", 0x93, F::none, 1, 2, withUpi, N::interrupts, C::returns},
    {"reti", "", 0x93, F::none, 1, 2, i8022, N::interrupts, C::returns},
    {"djnz", "r%r,%t", 0xE8, F::registerPageAddress, 2, 2, all, N::none, C::branches},
    {"jz", "%t", 0xC6, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jnz", "%t", 0x96, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jc", "%t", 0xF6, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jnc", "%t", 0xE6, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jt0", "%t", 0x36, F::pageAddress, 2, 2, withUpi | i8022, N::t0Input, C::branches},
    {"jnt0", "%t", 0x26, F::pageAddress, 2, 2, withUpi | i8022, N::t0Input, C::branches},
    {"jt1", "%t", 0x56, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jnt1", "%t", 0x46, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jf0", "%t", 0xB6, F::pageAddress, 2, 2, withUpi, N::userFlags, C::branches},
    {"jf1", "%t", 0x76, F::pageAddress, 2, 2, withUpi, N::userFlags, C::branches},
    {"jtf", "%t", 0x16, F::pageAddress, 2, 2, all, N::none, C::branches},
    {"jni", "%t", 0x86, F::pageAddress, 2, 2, mcs48 | i8022, N::interruptInput, C::branches},
    {"jb%b", "%t", 0x12, F::bitPageAddress, 2, 2, withUpi, N::conditionalBitJumps, C::branches},
});

}  // namespace rows_detail

// A reference, not a copy: the array is an inline variable, so all translation units share one
// object, and a pointer from row_named equals the decoder's pointer to the same row.
inline constexpr auto& familyRows = rows_detail::instructionRows;

/// The row written `mnemonic operands` in the table's templates, e.g.
/// row_named("add", "a,r%r"); a name with no row does not compile.
consteval const InstructionRow* row_named(std::string_view mnemonic, std::string_view operands) {
    // The loop variable must stay a reference, because the address of the element itself is
    // returned; the address of a local copy would be no valid result.
    for (const InstructionRow& row : familyRows) {
        // Compares templates, not finished text: "jb%b" with "%t" finds a row, "jb3" does not.
        // Case and spacing must match exactly.
        if (row.mnemonic == mnemonic && row.operands == operands) return &row;
    }
    // Reaching a throw ends constant evaluation, and a consteval function has no other kind, so a
    // misspelt name stops the build here and nothing is thrown at run time.
    throw "no instruction row of that name";
}

}  // namespace tolva::isa
