#pragma once
// The symbol table: every label, constant, variable, macro and used-but-not-
// yet-defined name of a run, in one binary search tree ordered by the name
// collation. The tree is kept height-balanced (AVL) so that names defined in
// collation order (L0001, L0002, ...) still cost a logarithmic walk; the
// in-order walk, the find outcomes and every value are those of any search
// tree over the same collation. Nodes are never moved or freed while the
// table lives, so a `Symbol&` stays valid for the whole run.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "error_code.h"

namespace tolva {

/// What a symbol stands for; the numbers are the ones the program has always used.
enum class SymbolType : uint8_t { undefined = 10, constant = 11, variable = 12, macro = 13 };

/// One entry of the table.
struct Symbol {
    std::string name;                              ///< as first entered, never changed
    std::shared_ptr<const std::string> macroBody;  ///< a macro's body text, null when none
    SymbolType type = SymbolType::undefined;
    uint8_t flags = 0;                             ///< the definer's attribute code, stored as passed
    int32_t value = 0;                             ///< for `undefined`: the main-file line of first use
};

/// Negative, zero or positive as `a` sorts before, with or after `b` by the
/// 256-entry weight table; the terminating zero weighs 0, so a prefix sorts first.
int collate_names(std::string_view a, std::string_view b);

/// Where a search for a name ended.
enum class FindOutcome : uint8_t { empty, insertLeft, insertRight, found };

/// `node` is the symbol found, or the one under whose left or right side the
/// name belongs; null only for `empty`.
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
    ~SymbolTable() = default;

    /// Searches the tree for `name` by collation; enters nothing.
    FindResult find_symbol(std::string_view name);

    /// The symbol of that name, or null: a find without the insertion place.
    Symbol* existing_symbol(std::string_view name);

    /// Enters or updates a symbol. A symbol that exists and is not a constant
    /// takes the new value, type and flags (its name and macro body stay) and
    /// ok is returned. An existing constant is left unchanged: pass 1
    /// (`passIndex` 0) returns redefinition, pass 2 returns ok when `value`
    /// equals the stored value and phaseError otherwise. A new name is entered
    /// with no macro body. Node allocation failure throws std::bad_alloc and
    /// leaves the table unchanged.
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
    /// may change a symbol's fields but must not enter new names.
    template <class Visit>
    void walk_in_order(Visit&& visit) {
        for (Node* node = leftmost(root); node != nullptr; node = successor(node)) {
            visit(node->symbol);
        }
    }

    /// Calls `visit(const Symbol&)` for every symbol in collation order.
    template <class Visit>
    void walk_in_order(Visit&& visit) const {
        for (const Node* node = leftmost(root); node != nullptr; node = successor(node)) {
            visit(node->symbol);
        }
    }

    /// The number of symbols entered.
    size_t size() const { return nodes.size(); }

    /// The number of nodes on the longest path from the root (0 when empty).
    int height() const;

  private:
    struct Node {
        Symbol symbol;
        Node* left = nullptr;
        Node* right = nullptr;
        Node* parent = nullptr;
        int height = 1;  // nodes on the longest downward path, this one included
    };

    struct Place {
        FindOutcome outcome;
        Node* node;
    };

    Place locate(std::string_view name) const;
    Place walk_to(std::string_view name) const;
    void insert_at(Place place, std::string_view name, int32_t value, SymbolType type, uint8_t flags);
    void rebalance_upward(Node* node);
    Node* rotate_left(Node* node);
    Node* rotate_right(Node* node);
    void replace_child(Node* parent, Node* oldChild, Node* newChild);

    template <class N>
    static N* leftmost(N* node) {
        if (node != nullptr) {
            while (node->left != nullptr) node = node->left;
        }
        return node;
    }

    template <class N>
    static N* successor(N* node) {
        if (node->right != nullptr) return leftmost(node->right);
        while (node->parent != nullptr && node->parent->right == node) node = node->parent;
        return node->parent;
    }

    std::deque<Node> nodes;  // deque growth never moves existing elements
    /// The nodes by name, for names without control characters: those are
    /// equal under the collation exactly when their bytes are equal. Lookups
    /// then cost a hash instead of a walk down the tree. Open addressing with
    /// linear probing; the table is at most half full.
    struct IndexSlot {
        uint64_t hash = 0;
        Node* node = nullptr;
    };
    std::vector<IndexSlot> index;
    size_t indexed = 0;
    Node* index_find(std::string_view name, uint64_t hash) const;
    void index_insert(Node* node, uint64_t hash);
    Node* root = nullptr;
};

}  // namespace tolva
