// The instruction table against itself: every form of every chip decodes
// back to the form it was encoded from, no two forms of a chip share an
// opcode, and the chips' features agree with the forms they have.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "isa/chips.h"
#include "isa/decoder.h"
#include "isa/instruction_table.h"
#include "operand_classes.h"

namespace tolva::isa {
namespace {

TEST(InstructionTable, EveryFormOfEveryChipDecodesToItself) {
    const uint16_t address = 0x345;
    for (const Chip& chip : chips()) {
        for (const InstructionRow& row : instruction_rows()) {
            if (!chip_has(chip, row)) continue;
            for (const OperandValues& values : testing::operand_classes(row.field, address)) {
                const std::string form = std::string(chip.name) + ": " + source_text(row, values);
                const auto encoding = encode(row, values);
                ASSERT_TRUE(encoding) << form;
                ASSERT_EQ(encoding->length, row.length) << form;
                const auto decoded = decode(chip, address, std::span(encoding->bytes, encoding->length));
                ASSERT_TRUE(decoded) << form;
                EXPECT_EQ(decoded->row, &row) << form;
                EXPECT_EQ(decoded->operands, values) << form;
                EXPECT_EQ(decoded->length, row.length) << form;
                EXPECT_EQ(decoded->cycles, row.cycles) << form;
            }
        }
    }
}

// The counts of the manuals' opcode maps: the 8048 leaves 26 bytes unused,
// the CMOS chips use one of them (idl); the UPI loses ins, ent0 clk, anl and
// orl on the bus and three of movx's four bytes (90h is mov sts,a), and
// gains in a,dbb and jnibf.
const std::map<std::string_view, int> instructionsOfChip = {{"8048", 230}, {"80C48", 231}, {"8042", 225}};

TEST(InstructionTable, EveryByteIsOneFormOfTheChipOrNone) {
    for (const Chip& chip : chips()) {
        int instructions = 0;
        for (int byte = 0; byte < 256; ++byte) {
            std::vector<const InstructionRow*> matches;
            for (const InstructionRow& row : instruction_rows()) {
                const auto opcode = static_cast<uint8_t>(byte);
                if (chip_has(chip, row) && (opcode & ~operand_bits(row.field)) == row.opcode) matches.push_back(&row);
            }
            ASSERT_LE(matches.size(), 1U) << chip.name << " has two forms of opcode " << byte;
            const uint8_t bytes[] = {static_cast<uint8_t>(byte), 0x42};
            const auto decoded = decode(chip, 0, bytes);
            EXPECT_EQ(decoded.has_value(), matches.size() == 1) << chip.name << " opcode " << byte;
            if (decoded) {
                EXPECT_EQ(decoded->row, matches.front());
                EXPECT_TRUE(chip_has(chip, *decoded->row));
                ++instructions;
            }
        }
        const auto count = instructionsOfChip.find(chip.name);
        if (count != instructionsOfChip.end()) {
            EXPECT_EQ(instructions, count->second) << chip.name;
        }
    }
}

TEST(InstructionTable, OperandsOutOfTheirFieldAreRefused) {
    const auto& rows = instruction_rows();
    auto row_of = [&](std::string_view mnemonic, std::string_view operands) {
        for (const InstructionRow& row : rows) {
            if (row.mnemonic == mnemonic && row.operands == operands) return row;
        }
        throw std::runtime_error("no row");
    };
    EXPECT_FALSE(encode(row_of("mov", "a,r%r"), {.number = 8}));
    EXPECT_FALSE(encode(row_of("mov", "a,@r%i"), {.number = 2}));
    EXPECT_FALSE(encode(row_of("movd", "a,p%p"), {.number = 3}));
    EXPECT_FALSE(encode(row_of("jmp", "%t"), {.address = 0x800}));
    EXPECT_FALSE(encode(row_of("jb%b", "%t"), {.number = 8}));
}

// A chip has a feature exactly when it has rows that need it: no form of
// the interrupts on a chip without them, no feature claimed without a form.
TEST(InstructionTable, ChipFeaturesMatchTheirForms) {
    for (const Chip& chip : chips()) {
        FeatureMask needed = 0;
        for (const InstructionRow& row : instruction_rows()) {
            if (!chip_has(chip, row)) continue;
            needed |= bit(row.needs);
            if (row.needs != Feature::none) {
                EXPECT_TRUE(chip.has(row.needs)) << chip.name << " lacks the feature of " << row.mnemonic << " "
                                                 << row.operands;
            }
        }
        EXPECT_EQ(needed, chip.features) << chip.name;
    }
}

TEST(Chips, AreFoundByTheirNamesAndTwinsInAnyCase) {
    struct Case {
        const char* name;
        const char* chip;  // null for none
    };
    const Case cases[] = {
        {"8048", "8048"},   {"8748", "8048"},   {"8035", "8048"},   {"8039", "8049"},  {"8749", "8049"},
        {"8040", "8050"},   {"8741", "8041"},   {"8242", "8042"},   {"8742", "8042"},  {"8021", "8021"},
        {"8022", "8022"},   {"80c48", "80C48"}, {"80C39", "80C49"}, {"80c50", "80C50"}, {"8051", nullptr},
        {"", nullptr},      {"804", nullptr},   {"80488", nullptr},
    };
    for (const Case& c : cases) {
        const Chip* chip = find_chip(c.name);
        if (c.chip == nullptr) {
            EXPECT_EQ(chip, nullptr) << c.name;
        } else {
            ASSERT_NE(chip, nullptr) << c.name;
            EXPECT_EQ(chip->name, c.chip);
        }
    }
}

TEST(Chips, HaveTheirMemories) {
    struct Case {
        const char* name;
        uint16_t programMemory;
        uint16_t addressSpace;
        uint16_t dataMemory;
    };
    const Case cases[] = {
        {"8048", 1024, 4096, 64},  {"8049", 2048, 4096, 128}, {"8050", 4096, 4096, 256},
        {"8041", 1024, 1024, 64},  {"8042", 2048, 2048, 128}, {"8021", 1024, 1024, 64},
        {"8022", 2048, 2048, 64}, {"80C48", 1024, 4096, 64}, {"80C50", 4096, 4096, 256},
    };
    for (const Case& c : cases) {
        const Chip* chip = find_chip(c.name);
        ASSERT_NE(chip, nullptr) << c.name;
        EXPECT_EQ(chip->programMemory, c.programMemory) << c.name;
        EXPECT_EQ(chip->addressSpace, c.addressSpace) << c.name;
        EXPECT_EQ(chip->dataMemory, c.dataMemory) << c.name;
    }
}

}  // namespace
}  // namespace tolva::isa
