#pragma once
// The notes that name the chips an instruction or port belongs to, when the
// chip in force lacks it.

#include <string>
#include <string_view>

#include "isa/instruction_table.h"
#include "tolva/instruction_set.h"

namespace tolva {

struct ChipState;

/// "'sel mb1' is an 8048/8049/8050 instruction: --cpu=8048 or 'cpu 8048'":
/// `subject` is one thing (`noun`) of the chips of `set` only.
std::string chip_hint(std::string_view subject, std::string_view noun, InstructionSet set);

/// "'dec r3' is not an instruction of the 8021; the 8048 has it: --cpu=8048 or 'cpu 8048'":
/// `subject`, an instruction that the chip in force lacks, and the first chip of the family whose
/// instruction set is one of `owners`, when there is one.
std::string lacking_hint(std::string_view subject, const ChipState& chip, isa::InstructionSetMask owners);

}  // namespace tolva
