// Search of the mnemonic table.

#include "statement/mnemonic_table.h"

#include "statement/word_index.h"

namespace tolva {

namespace {

// Built at compile time in row order, so the position a search yields is also the row's position
// in mnemonicTable; a negative one means no match.
constexpr WordIndex<mnemonicTable.size(), 7> mnemonicIndex([](size_t i) { return mnemonicTable[i].name; });

}  // namespace

const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase) {
    const int found = mnemonicIndex.find(word, ignoreCase);
    return found < 0 ? nullptr : &mnemonicTable[static_cast<size_t>(found)];
}

}  // namespace tolva
