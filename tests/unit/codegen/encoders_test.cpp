// The instruction encodings are tested from source lines by the fixtures in
// tests/cases/encodings. What remains here is what no source line reaches.

#include <gtest/gtest.h>

#include "../silent_reporter.h"
#include "chip_state.h"
#include "codegen/bank_state.h"
#include "codegen/emitter.h"
#include "codegen/encoder_context.h"
#include "codegen/encoders.h"
#include "codegen/forward_references.h"
#include "codegen/instruction_forms.h"
#include "codegen/location.h"
#include "codegen/memory_banks.h"
#include "codegen/memory_image.h"
#include "operand/operand_forms.h"
#include "operand/operand_state.h"
#include "operand/register_codes.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "statement_state.h"
#include "tolva/assembler_options.h"

namespace tolva {
namespace {

/// An encoder's context over state of its own, at address 0 of the code segment in pass 1.
struct Encoding {
    ValueStack values;
    OperandState operands;
    Location location;
    StatementState statement;
    MemoryImage image;
    PassState pass;
    Emitter emitter{image, location, statement, pass};
    ForwardReferences forwardReferences;
    ChipState chip;
    BankState banks;
    AssemblerOptions options;
    testing::SilentReporter reporter;
    BankContext bankContext{banks, location, chip, options, statement, emitter, forwardReferences, operands, reporter};
    EncoderContext context{values, operands,          location, statement,   emitter,
                           pass,   forwardReferences, chip,     bankContext, reporter};
};

// The grammar gives the arithmetic and logic instructions the operand forms
// of AluForm only; any other form must be refused without placing a byte.
TEST(EncodersTest, AluRefusesAFormTheGrammarDoesNotHave) {
    Encoding add;
    add.operands.operandForm = static_cast<int16_t>(AluForm::portWithA) + 1;
    ASSERT_TRUE(add.values.push_register(code_value(RegisterCode::r3)));
    EXPECT_EQ(encode_alu(add.context, instruction_forms::alu_group::add), ErrorCode::syntaxError);
    EXPECT_EQ(add.statement.bytesEmitted, 0);
    EXPECT_FALSE(add.image.used(0));

    // The same entry in a form of AluForm is placed: add a,r3 is 68h + 3.
    add.operands.operandForm = static_cast<int16_t>(AluForm::aWithRegister);
    EXPECT_EQ(encode_alu(add.context, instruction_forms::alu_group::add), ErrorCode::ok);
    EXPECT_EQ(add.statement.bytesEmitted, 1);
    EXPECT_EQ(add.image.byte_at(0), 0x6B);
}

}  // namespace
}  // namespace tolva
