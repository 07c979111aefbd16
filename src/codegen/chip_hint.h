#pragma once
// The note that names the chips an instruction or port belongs to, when the
// chip in force lacks it.

#include <string>
#include <string_view>

#include "tolva/instruction_set.h"

namespace tolva {

/// "'sel mb1' is an 8048/8049/8050 instruction: --cpu=8048 or 'cpu 8048'":
/// `subject` is one thing (`noun`) of the chips of `set` only.
std::string chip_hint(std::string_view subject, std::string_view noun, InstructionSet set);

}  // namespace tolva
