#pragma once
// Hints for an unknown mnemonic, given in the GNU form as a note after the
// error: the word is a mnemonic in another letter case, or one of the other
// instruction set.

#include <optional>
#include <string>
#include <string_view>

#include "tolva/assembler_options.h"
#include "tolva/instruction_set.h"

namespace tolva {

/// The hint for `word`, which is no mnemonic of the chip in force (`own`), or nothing.
std::optional<std::string> mnemonic_hint(std::string_view word, bool ignoreCase, InstructionSet own);

/// "'sel mb1' is an 8048/8049/8050 instruction: --cpu=8048 or 'cpu 8048'":
/// `subject` is one thing (`noun`) of the chips of `set` only.
std::string chip_hint(std::string_view subject, std::string_view noun, InstructionSet set);

}  // namespace tolva
