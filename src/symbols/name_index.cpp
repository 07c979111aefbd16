// Growing the symbol table's hash index and adding to it.

#include "symbols/name_index.h"

namespace tolva {

namespace {

constexpr size_t firstSize = 64;

}  // namespace

NameIndex::NameIndex() : entries(firstSize), mask(firstSize - 1) {}

void NameIndex::place(std::vector<Entry>& table, Entry entry) noexcept {
    const size_t tableMask = table.size() - 1;
    size_t slot = entry.hash & tableMask;
    while (table[slot].symbol != nullptr) slot = (slot + 1) & tableMask;
    table[slot] = entry;
}

void NameIndex::make_room() {
    if (2 * (count + 1) <= entries.size()) return;
    // Four times the size: the entries of a growing index are copied a third as often.
    std::vector<Entry> larger(4 * entries.size());
    for (const Entry& entry : entries) {
        if (entry.symbol != nullptr) place(larger, entry);
    }
    entries.swap(larger);
    mask = entries.size() - 1;
}

void NameIndex::add(uint32_t hash, Symbol& symbol) noexcept {
    place(entries, Entry{hash, &symbol});
    ++count;
}

}  // namespace tolva
