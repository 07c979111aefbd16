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

}  // namespace tolva
