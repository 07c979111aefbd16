#include "statement/mnemonic_hints.h"

#include "statement/word_lookup.h"

namespace tolva {

namespace {

bool is_mnemonic(std::string_view word, bool ignoreCase, InstructionSet set) {
    return word_meaning(word, ignoreCase, word_table(set)).mnemonic != nullptr;
}

/// The chips of the set, and the option and directive that choose one of them.
std::string_view chips_of(InstructionSet set) {
    return set == InstructionSet::upi ? "a UPI-41/42 instruction: --cpu=8042 or 'cpu 8042'"
                                      : "an 8048/8049/8050 instruction: --cpu=8048 or 'cpu 8048'";
}

}  // namespace

std::optional<std::string> mnemonic_hint(std::string_view word, const AssemblerOptions& options) {
    const InstructionSet own = options.instructionSet;
    if (!options.ignoreCase && is_mnemonic(word, true, own)) return "mnemonics are lower case; -i accepts any case";
    const InstructionSet other = own == InstructionSet::upi ? InstructionSet::mcs48 : InstructionSet::upi;
    if (is_mnemonic(word, true, other)) return "'" + std::string(word) + "' is " + std::string(chips_of(other));
    return std::nullopt;
}

}  // namespace tolva
