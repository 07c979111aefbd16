// Search of the mnemonic table.

#include "statement/mnemonic_table.h"

namespace tolva {

const MnemonicEntry* mnemonic_lookup(std::string_view word, bool ignoreCase) {
    size_t low = 0;
    size_t high = mnemonicTable.size();  // the row sought, if any, lies in [low, high)
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = name_compare(word, mnemonicTable[middle].name, ignoreCase);
        if (order == 0) {
            return &mnemonicTable[middle];
        }
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return nullptr;
}

}  // namespace tolva
