#include "statement/mnemonic_hints.h"

#include "statement/word_lookup.h"

namespace tolva {

namespace {

bool is_mnemonic(std::string_view word, bool ignoreCase, InstructionSet set) {
    return word_meaning(word, ignoreCase, word_table(set)).mnemonic != nullptr;
}

}  // namespace

std::string chip_hint(std::string_view subject, std::string_view noun, InstructionSet set) {
    const std::string_view chips = set == InstructionSet::upi
                                       ? "a UPI-41/42 %: --cpu=8042 or 'cpu 8042'"
                                       : "an 8048/8049/8050 %: --cpu=8048 or 'cpu 8048'";
    const size_t nounAt = chips.find('%');
    return std::string(subject) + " is " + std::string(chips.substr(0, nounAt)) + std::string(noun) +
           std::string(chips.substr(nounAt + 1));
}

std::optional<std::string> mnemonic_hint(std::string_view word, bool ignoreCase, InstructionSet own) {
    if (!ignoreCase && is_mnemonic(word, true, own)) return "mnemonics are lower case; -i accepts any case";
    const InstructionSet other = own == InstructionSet::upi ? InstructionSet::mcs48 : InstructionSet::upi;
    if (is_mnemonic(word, true, other)) return chip_hint("'" + std::string(word) + "'", "instruction", other);
    return std::nullopt;
}

}  // namespace tolva
