#pragma once
// Hints for an unknown mnemonic, given in the GNU form as a note after the
// error: the word is a mnemonic in another letter case, or one of another
// chip.

#include <optional>
#include <string>
#include <string_view>

namespace tolva {

struct ChipState;

/// The hint for `word`, which is no mnemonic of the chip in force, or nothing.
std::optional<std::string> mnemonic_hint(std::string_view word, bool ignoreCase, const ChipState& chip);

}  // namespace tolva
