// The table against the assembler, for every chip and its twins: each form's
// source text assembles to the form's bytes, and the listing's clocks are
// its machine cycles, 15 clocks each.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "isa/chips.h"
#include "isa/decoder.h"
#include "isa/instruction_table.h"
#include "operand_classes.h"
#include "platform/memory_platform.h"
#include "tolva/assembler.h"

namespace tolva::isa {
namespace {

/// One statement of the program and what the table says it is.
struct Expected {
    std::string text;
    Encoding encoding;
    uint8_t cycles;
};

/// A program of every form of the chip, each at an address of its own, and
/// what its lines must assemble to, by line number.
struct Program {
    std::string source;
    std::map<uint32_t, Expected> lines;
};

Program program_of(const Chip& chip) {
    Program program;
    uint32_t line = 1;
    program.source = "        cpu     " + std::string(chip.name) + "\n";
    uint16_t address = 0;
    for (const InstructionRow& row : instruction_rows()) {
        if (!chip_has(chip, row)) continue;
        const size_t classes = testing::operand_classes(row.field, address).size();
        for (size_t index = 0; index < classes; ++index) {
            // The page addresses lie in the page of this slot.
            const OperandValues values = testing::operand_classes(row.field, address)[index];
            if (row.field == OperandField::longAddress && values.address >= chip.addressSpace) continue;
            const std::string text = source_text(row, values);
            program.source += "        org     " + std::to_string(address) + "\n        " + text + "\n";
            line += 2;
            program.lines[line] = {text, *encode(row, values), row.cycles};
            address += 2;  // no form is longer, and 1 KiB holds every form of a chip
        }
    }
    return program;
}

void expect_assembler_agrees(const char* chipName) {
    const Chip* chip = find_chip(chipName);
    ASSERT_NE(chip, nullptr);
    const Program program = program_of(*chip);
    MemoryPlatform platform;
    platform.add_file("forms.a48", program.source);
    const AssemblyResult result = assemble(options_for_source("forms.a48", platform), platform);
    for (const Diagnostic& diagnostic : result.diagnostics) {
        const auto line = program.lines.find(diagnostic.inputLine);
        EXPECT_NE(diagnostic.severity, Severity::error)
            << chipName << ": " << (line == program.lines.end() ? "?" : line->second.text) << ": " << diagnostic.text;
    }
    ASSERT_EQ(result.exitStatus, 0) << chipName;
    size_t checked = 0;
    for (const StatementLine& statement : result.statements) {
        const auto expected = program.lines.find(statement.line);
        if (expected == program.lines.end()) continue;
        const Expected& form = expected->second;
        const std::vector<uint8_t> bytes(form.encoding.bytes, form.encoding.bytes + form.encoding.length);
        EXPECT_EQ(statement.bytes, bytes) << chipName << ": " << form.text;
        EXPECT_EQ(statement.clocks, form.cycles * 15) << chipName << ": " << form.text;
        ++checked;
    }
    EXPECT_EQ(checked, program.lines.size()) << chipName;
}

class EveryChip : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryChip, AgreesWithTheAssembler) { expect_assembler_agrees(GetParam()); }

// Each chip by its own name, and a twin in another letter case.
INSTANTIATE_TEST_SUITE_P(InstructionTable, EveryChip,
                         ::testing::Values("8048", "8049", "8050", "8041", "8042", "8021", "8022", "80C48", "80C49",
                                           "80C50", "8748", "8242", "80c39"));

}  // namespace
}  // namespace tolva::isa
