#include "statement/mnemonic_hints.h"

#include "chip_state.h"
#include "codegen/chip_hint.h"
#include "statement/word_lookup.h"

namespace tolva {

namespace {

bool is_mnemonic(std::string_view word, bool ignoreCase, InstructionSet set) {
    return word_meaning(word, ignoreCase, word_table(set)).mnemonic != nullptr;
}

/// The instruction sets that have `word` as a mnemonic, in any letter case.
isa::InstructionSetMask sets_with_mnemonic(std::string_view word) {
    isa::InstructionSetMask sets = 0;
    for (const InstructionSet set : instructionSets) {
        if (is_mnemonic(word, true, set)) sets |= isa::mask_of(set);
    }
    return sets;
}

}  // namespace

std::optional<std::string> mnemonic_hint(std::string_view word, bool ignoreCase, const ChipState& chip) {
    const InstructionSet own = chip.instructionSet;
    if (!ignoreCase && is_mnemonic(word, true, own)) return "mnemonics are lower case; -i accepts any case";
    // Between the 8048 and the UPI chips, the note names the other line.
    if (own == InstructionSet::mcs48 || own == InstructionSet::upi) {
        const InstructionSet other = own == InstructionSet::upi ? InstructionSet::mcs48 : InstructionSet::upi;
        if (is_mnemonic(word, true, other)) return chip_hint("'" + std::string(word) + "'", "instruction", other);
    }
    const isa::InstructionSetMask owners = sets_with_mnemonic(word);
    if (owners != 0) return lacking_hint("'" + std::string(word) + "'", chip, owners);
    return std::nullopt;
}

}  // namespace tolva
