#pragma once
// The symbol table: every label, constant, variable, macro and used-but-not-
// yet-defined name of a run. Symbols live in blocks that are never moved, so
// a `Symbol&` stays valid for the whole run, and are found through a hash
// index on the name as the collation sees it. The collation order is
// built only when an ordered walk asks for it: the symbols are sorted then,
// and the order is kept, so a later walk sorts only the names added since and
// merges them in.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "error_code.h"
#include "statement/symbol_name.h"

namespace tolva {

/// What a symbol stands for; the numbers are the ones the program has always used.
enum class SymbolType : uint8_t { undefined = 10, constant = 11, variable = 12, macro = 13 };

/// One entry of the table.
struct Symbol {
    SymbolName name;                               ///< as first entered, never changed
    std::shared_ptr<const std::string> macroBody;  ///< a macro's body text, null when none
    SymbolType type = SymbolType::undefined;
    uint8_t flags = 0;                             ///< the definer's attribute code, stored as passed
    int32_t value = 0;                             ///< for `undefined`: the main-file line of first use
};

/// Negative, zero or positive as `a` sorts before, with or after `b` by the
/// 256-entry weight table; the terminating zero weighs 0, so a prefix sorts
/// first, and a zero byte ends a name the same way.
int collate_names(std::string_view a, std::string_view b);

/// Whether a search found the name.
enum class FindOutcome : uint8_t { absent, found };

/// `node` is the symbol found; null when the name is absent.
struct FindResult {
    FindOutcome outcome;
    Symbol* node;
};

class SymbolTable {
  public:
    SymbolTable() = default;
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
    SymbolTable(SymbolTable&& other) noexcept;
    SymbolTable& operator=(SymbolTable&& other) noexcept;
    ~SymbolTable();

    /// Looks `name` up: names that collate equal are the same name. Enters nothing.
    FindResult find_symbol(std::string_view name);

    /// The symbol of that name, or null.
    Symbol* existing_symbol(std::string_view name);

    /// The symbol of a name of 4 to 8 plain characters when the index finds
    /// it at once; null when it does not (the name may still be there: ask
    /// `existing_symbol` or `lookup_symbol_value`). Calls nothing.
    const Symbol* quick_find(std::string_view name) const;

    /// False when no name entered as a macro has the first byte and length
    /// of `name` (a name without a zero byte, as the lexer reads them), so
    /// that `name` is certainly not a macro; true otherwise. The statement
    /// loop asks this before it looks a mnemonic up as a macro.
    bool may_be_macro(std::string_view name) const {
        return !name.empty() && (macroShapes[macro_shape_row(name)] >> macro_shape_bit(name.size()) & 1u) != 0;
    }

    /// Enters or updates a symbol. A symbol that exists and is not a constant
    /// takes the new value, type and flags (its name and macro body stay) and
    /// ok is returned. An existing constant is left unchanged: pass 1
    /// (`passIndex` 0) returns redefinition, pass 2 returns ok when `value`
    /// equals the stored value and phaseError otherwise. A new name is entered
    /// with no macro body. Allocation failure throws std::bad_alloc and leaves
    /// the table unchanged.
    ErrorCode define_symbol(std::string_view name, int32_t value, SymbolType type, uint8_t flags,
                            int passIndex);

    struct Lookup {
        SymbolType type;
        int32_t value;
    };

    /// The lexer's lookup of a name in an operand. A known name gives its type
    /// and value. An unknown name in a conditional directive gives
    /// {constant, 0} and enters nothing. Any other unknown name is entered as
    /// `undefined` with `mainFileLine`, read as a signed 16-bit number, as its
    /// value, and {undefined, that value} is returned.
    Lookup lookup_symbol_value(std::string_view name, bool conditionalStatement, uint16_t mainFileLine,
                               int passIndex);

    /// Calls `visit(Symbol&)` for every symbol in collation order. The visitor
    /// may change a symbol's fields but must not enter new names. The first
    /// walk sorts the symbols; later ones sort only the names added since.
    template <class Visit>
    void walk_in_order(Visit&& visit) {
        order_symbols();
        for (const OrderEntry& entry : ordered) visit(*entry.symbol);
    }

    /// Calls `visit(const Symbol&)` for every symbol in collation order.
    template <class Visit>
    void walk_in_order(Visit&& visit) const {
        order_symbols();
        for (const OrderEntry& entry : ordered) visit(static_cast<const Symbol&>(*entry.symbol));
    }

    /// Calls `visit(const Symbol&)` for every symbol in the order they were
    /// entered: a scan that needs no sorting.
    template <class Visit>
    void for_each_symbol(Visit&& visit) const {
        for_each_node([&](const Node& node) { visit(node.symbol); });
    }

    /// The number of symbols entered.
    size_t size() const { return count; }

  private:
    /// What the index keeps of a name. `word` is the name itself for a name
    /// of at most 8 bytes (read as two overlapping halves, or as its first,
    /// middle and last byte when shorter than 4), else a hash of it; a name
    /// with a byte below 32 is taken as the collation sees it (up to its first
    /// zero byte, every control character the same). `tag` is the length of a
    /// name with no byte below 32, whose collation equality is byte equality,
    /// and `otherName` for any other name, which is compared by collation.
    /// Names that collate equal have the same word.
    struct NameKey {
        uint64_t word;
        uint32_t tag;
    };
    static constexpr uint32_t otherName = 0x80000000u;
    /// The longest name whose word is the name itself.
    static constexpr uint32_t wordNameLength = 8;

    /// A symbol with its place in the index: a chain per bucket.
    struct Node {
        Symbol symbol;
        Node* next;  ///< the next node of the same bucket, null at the end
        uint64_t word;
        uint32_t tag;
        uint32_t hash;  ///< the mixed word, which picks the bucket
    };

    /// Room for one node; a node is constructed there when its name is entered.
    struct NodeRoom {
        alignas(Node) unsigned char bytes[sizeof(Node)];
    };

    /// A symbol with the weights of its first 8 bytes, most significant
    /// first, which decide most comparisons of the sort without the names.
    struct OrderEntry {
        uint64_t prefix;
        Symbol* symbol;
    };

    struct FreeIndex {
        void operator()(Node** heads) const noexcept;
    };

    static NameKey key_of(std::string_view name);
    /// The key of a name of 4 to 8 bytes without a byte below 32, the common
    /// case that the fast paths take; false for any other name.
    static bool plain_word_key(std::string_view name, NameKey& key);
    /// The same for a name of at most 8 bytes.
    static bool short_plain_key(std::string_view name, NameKey& key);
    /// The first node of the word's chain with that word, or null.
    Node* first_with_word(uint64_t word) const;
    /// The general paths, for every kind of name.
    Symbol* find_any(std::string_view name);
    ErrorCode define_any(std::string_view name, int32_t value, SymbolType type, uint8_t flags, int passIndex);
    Lookup look_up_any(std::string_view name, bool conditionalStatement, uint16_t mainFileLine);
    /// Enters a name that is not in the table.
    ErrorCode define_new(std::string_view name, NameKey key, int32_t value, SymbolType type, uint8_t flags);
    ErrorCode define_new_with_calls(std::string_view name, NameKey key, int32_t value, SymbolType type,
                                    uint8_t flags);
    Lookup enter_unknown(std::string_view name, NameKey key, bool conditionalStatement, uint16_t mainFileLine);
    static NameKey other_key(std::string_view name);
    /// The node of the name, or null.
    Node* find_node(std::string_view name, NameKey key) const;
    /// The search from `node` on along its chain for any kind of name.
    static Node* find_in_chain(std::string_view name, NameKey key, Node* node);
    Symbol& insert(std::string_view name, NameKey key, int32_t value, SymbolType type, uint8_t flags);
    /// Room for one more symbol: a larger index when it is full, a new block.
    void make_room();
    void grow_index();
    void destroy_nodes() noexcept;
    void order_symbols() const;
    Node& node_number(size_t number) const {
        return *std::launder(reinterpret_cast<Node*>(blocks[number >> blockShift][number & (blockSize - 1)].bytes));
    }
    /// Visits every node in entry order, a block at a time.
    template <class Visit>
    void for_each_node(Visit&& visit) const {
        for (size_t first = 0; first < count; first += blockSize) {
            NodeRoom* const rooms = blocks[first >> blockShift].get();
            const size_t used = std::min(blockSize, count - first);
            for (size_t i = 0; i < used; ++i) visit(*std::launder(reinterpret_cast<Node*>(rooms[i].bytes)));
        }
    }

    /// The symbols in entry order, in blocks that are never moved or freed
    /// while the table lives; only the first `count` rooms hold nodes.
    static constexpr size_t blockShift = 8;
    static constexpr size_t blockSize = size_t{1} << blockShift;
    std::vector<std::unique_ptr<NodeRoom[]>> blocks;
    size_t count = 0;
    /// How many symbols fit before make_room is needed: the rooms of the
    /// blocks, never more than `bucketCount`.
    size_t roomLimit = 0;
    /// The chain heads: `bucketMask + 1` of them, a power of two. Before the
    /// first name is entered they are one shared empty chain, and
    /// `bucketCount` is 0; from then on `bucketCount` is at least `count`.
    static Node* const noChains[1];
    Node* const* heads = noChains;
    std::unique_ptr<Node*[], FreeIndex> ownedHeads;
    size_t bucketMask = 0;
    size_t bucketCount = 0;
    /// The collation order of the first `ordered.size()` symbols.
    mutable std::vector<OrderEntry> ordered;
    /// Per first byte (its low 6 bits), one bit per length (31 for longer
    /// names) of the names entered as macros.
    std::array<uint32_t, 64> macroShapes{};
    static size_t macro_shape_row(std::string_view name) { return static_cast<unsigned char>(name[0]) & 63u; }
    static unsigned macro_shape_bit(size_t length) { return length < 31 ? static_cast<unsigned>(length) : 31u; }
    void note_macro_shape(std::string_view name);
};

}  // namespace tolva
