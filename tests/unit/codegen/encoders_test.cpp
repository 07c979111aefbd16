// The instruction encodings are tested from source lines by the fixtures in
// tests/cases/encodings. What remains here is what no source line reaches.

#include <gtest/gtest.h>

#include "assembly.h"
#include "operand/operand_forms.h"
#include "platform/memory_platform.h"
#include "operand/register_codes.h"
#include "statement/mnemonic_table.h"

namespace tolva {
namespace {

// The grammar gives the arithmetic and logic instructions the operand forms
// of AluForm only; any other form must be refused without placing a byte.
TEST(EncodersTest, AluRefusesAFormTheGrammarDoesNotHave) {
    MemoryPlatform platform;
    Assembly as(platform);
    as.operands.operandForm = static_cast<int16_t>(AluForm::portWithA) + 1;
    ASSERT_TRUE(as.values.push_register(code_value(RegisterCode::r3)));
    const MnemonicEntry* add = mnemonic_lookup("add", false, word_table(InstructionSet::mcs48));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->handler(as, add->argument), ErrorCode::syntaxError);
    EXPECT_EQ(as.statement.bytesEmitted, 0);
    EXPECT_FALSE(as.image.used(0));
}

}  // namespace
}  // namespace tolva
