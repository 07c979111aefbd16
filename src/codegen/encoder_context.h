#pragma once
// What the instruction encoders see of the run: the parsed operands, the
// location, the statement they fill, the emitter, the pass, the forward
// guesses, the chip in force, the bank checks and where problems go.

namespace tolva {

struct BankContext;
struct ChipState;
class Emitter;
class ForwardReferences;
struct Location;
struct OperandState;
struct PassState;
class Reporter;
struct StatementState;
class ValueStack;

struct EncoderContext {
    /// The operands' values, the last operand on top.
    const ValueStack& values;
    /// The operand form the parse matched.
    const OperandState& operands;
    const Location& location;
    /// The clock count and whether the chip runs on behind the instruction.
    StatementState& statement;
    Emitter& emitter;
    const PassState& pass;
    ForwardReferences& forwardReferences;
    const ChipState& chip;
    /// The jmp and call targets' banks, and `sel mb0` and `sel mb1`.
    BankContext& banks;
    Reporter& reporter;
};

}  // namespace tolva
