// Growing the symbol table's hash index and adding to it.

#include "statement/name_index.h"

namespace tolva {

// The table size must be a power of two for the mask to work, and a slot must be free, or the
// probe never ends.
void NameIndex::place(std::vector<Entry>& table, Entry entry) noexcept {
    const size_t mask = table.size() - 1;
    size_t slot = entry.hash & mask;
    while (table[slot].symbol != nullptr) slot = (slot + 1) & mask;
    table[slot] = entry;
}

void NameIndex::make_room() {
    // With 64 slots, the 33rd name doubles the table, as 66 exceeds 64.
    if (2 * (count + 1) <= entries.size()) return;
    std::vector<Entry> larger(entries.empty() ? 64 : 2 * entries.size());
    for (const Entry& entry : entries) {
        if (entry.symbol != nullptr) place(larger, entry);
    }
    entries.swap(larger);
}

// Call `make_room` first; nothing grows here.
void NameIndex::add(uint32_t hash, Symbol& symbol) noexcept {
    place(entries, Entry{hash, &symbol});
    ++count;
}

}  // namespace tolva
