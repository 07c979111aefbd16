#include "statement/mnemonic_hints.h"

#include "codegen/chip_hint.h"
#include "statement/word_lookup.h"

namespace tolva {

namespace {

bool is_mnemonic(std::string_view word, bool ignoreCase, InstructionSet set) {
    return word_meaning(word, ignoreCase, word_table(set)).mnemonic != nullptr;
}

}  // namespace

std::optional<std::string> mnemonic_hint(std::string_view word, bool ignoreCase, InstructionSet own) {
    if (!ignoreCase && is_mnemonic(word, true, own)) return "mnemonics are lower case; -i accepts any case";
    const InstructionSet other = own == InstructionSet::upi ? InstructionSet::mcs48 : InstructionSet::upi;
    if (is_mnemonic(word, true, other)) return chip_hint("'" + std::string(word) + "'", "instruction", other);
    return std::nullopt;
}

}  // namespace tolva
