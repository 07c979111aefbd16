#pragma once
// The hash index of the symbol table: from the hash of a name to its symbol,
// by open addressing with linear probing. Every entry keeps its hash, so the
// index grows without looking at names, and a name is compared only with the
// symbols whose hash is the same.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolva {

struct Symbol;

class NameIndex {
  public:
    NameIndex();

    /// The symbol with `hash` for which `is_name(const Symbol&)` is true, or null.
    template <class IsName>
    Symbol* find(uint32_t hash, IsName&& is_name) const {
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Entry& entry = entries[slot];
            if (entry.symbol == nullptr) return nullptr;
            if (entry.hash == hash && is_name(*entry.symbol)) return entry.symbol;
        }
    }

    /// Makes room for one more entry, so that `add` cannot fail. On
    /// std::bad_alloc the index is unchanged.
    void make_room();

    /// Adds `symbol` under `hash`, after `make_room`.
    void add(uint32_t hash, Symbol& symbol) noexcept;

  private:
    struct Entry {
        uint32_t hash;
        Symbol* symbol;  ///< null in a free slot
    };

    /// Places an entry in `table`, whose size is a power of two and which has a free slot.
    static void place(std::vector<Entry>& table, Entry entry) noexcept;

    /// A power of two in size, at most half full.
    std::vector<Entry> entries;
    /// The size of `entries` less 1: the slot of a hash is its bits in the mask.
    size_t mask;
    size_t count = 0;
};

}  // namespace tolva
