#pragma once
// The simulator's view of the instruction table: for every opcode of a chip,
// what the interpreter does with it, in how many machine cycles and bytes.
// Built once per chip from the table's rows; the interpreter is a switch on
// the operation.

#include <array>
#include <cstdint>

#include "isa/chips.h"
#include "isa/instruction_table.h"

namespace tolva::sim {

/// One behaviour per instruction form. `R` is a register of the bank, `Ind`
/// an indirect register (@r0, @r1), `Imm` an immediate byte.
enum class Operation : uint8_t {
    unknown,  ///< no instruction of the chip
    addR, addInd, addImm, addcR, addcInd, addcImm,
    anlR, anlInd, anlImm, orlR, orlInd, orlImm, xrlR, xrlInd, xrlImm,
    xchR, xchInd, xchdInd,
    incA, incR, incInd, decA, decR,
    clrA, cplA, daA, swapA, rlA, rlcA, rrA, rrcA,
    clrC, cplC, clrF0, cplF0, clrF1, cplF1,
    enI, disI, enTcnti, disTcnti, selRb0, selRb1, selMb0, selMb1,
    strtT, strtCnt, stopTcnt, ent0Clk, nop, idl,
    movAImm, movAR, movAInd, movRA, movIndA, movRImm, movIndImm,
    movAPsw, movPswA, movAT, movTA, movpA, movp3A, movxAInd, movxIndA,
    inP0, inP1, inP2, insBus, outlP0, outlP1, outlP2, outlBus,
    anlBus, anlP1, anlP2, orlBus, orlP1, orlP2,
    movdAP, movdPA, anldPA, orldPA,
    inDbb, outDbb, movStsA, enDma, enFlags, jobf, jnibf,
    rad, selAn0, selAn1,
    jmp, call, jmppA, ret, retr,
    djnz, jz, jnz, jc, jnc, jt0, jnt0, jt1, jnt1, jf0, jf1, jtf, jni, jb,
    untilMark,  ///< no opcode: what the machine dispatches at the run's `until` address
};

/// What one opcode is to a chip.
struct DispatchEntry {
    Operation operation = Operation::unknown;
    uint8_t cycles = 1;  ///< machine cycles; 1 for an unknown opcode, which runs none
    uint8_t length = 1;
    /// The register (0-7), indirect register (0-1), expander port (4-7) or
    /// bit (0-7) the opcode names, for the forms that name one.
    uint8_t number = 0;
};

using DispatchTable = std::array<DispatchEntry, 256>;

/// The table of a chip of isa::chips() (or of one named as it is); built
/// on first use, for every chip at once, and kept for the process.
const DispatchTable& dispatch_table(const isa::Chip& chip);

/// The operation of a row of the instruction table.
Operation operation_of(const isa::InstructionRow& row);

}  // namespace tolva::sim
