// The symbol tree: collation, search, definition and AVL rebalancing.

#include "statement/symbol_table.h"

#include <algorithm>

#include <array>
#include <utility>

namespace tolva {

namespace {

/// Builds the collation weight of every byte. Control characters all weigh
/// 1; upper-case letters sort just before their lower-case forms, letters
/// before digits, digits before the other punctuation; space to "/" and the
/// bytes 128 to 255 weigh their own value.
constexpr std::array<uint8_t, 256> make_collation_weights() {
    std::array<uint8_t, 256> weights{};
    for (unsigned byte = 0; byte < 256; ++byte) weights[byte] = static_cast<uint8_t>(byte);
    weights[0] = 0;
    for (unsigned byte = 1; byte < 32; ++byte) weights[byte] = 1;
    for (unsigned letter = 0; letter < 26; ++letter) {
        weights['A' + letter] = static_cast<uint8_t>(48 + 2 * letter);
        weights['a' + letter] = static_cast<uint8_t>(49 + 2 * letter);
    }
    for (unsigned digit = 0; digit < 10; ++digit) weights['0' + digit] = static_cast<uint8_t>(100 + digit);
    constexpr std::string_view punctuation = ":;<=>?@[\\]^_`{|}~\x7f";  // weights 110 to 127 in this order
    for (unsigned i = 0; i < punctuation.size(); ++i) {
        weights[static_cast<unsigned char>(punctuation[i])] = static_cast<uint8_t>(110 + i);
    }
    return weights;
}

constexpr std::array<uint8_t, 256> collationWeights = make_collation_weights();

static_assert(collationWeights['A'] == 48 && collationWeights['z'] == 99);
static_assert(collationWeights['9'] == 109 && collationWeights['@'] == 116);
static_assert(collationWeights['['] == 117 && collationWeights['`'] == 122);
static_assert(collationWeights['{'] == 123 && collationWeights[127] == 127);

int height_of(const auto* node) { return node == nullptr ? 0 : node->height; }

void update_height(auto* node) {
    const int left = height_of(node->left);
    const int right = height_of(node->right);
    node->height = 1 + (left > right ? left : right);
}

}  // namespace

int collate_names(std::string_view a, std::string_view b) {
    // Names compare like zero-terminated texts: past its end a name weighs 0,
    // and a zero byte ends the comparison the same way. Equal bytes weigh the
    // same, so the common start is passed over without looking weights up.
    const size_t common = std::min(a.size(), b.size());
    size_t start = 0;
    while (start < common && a[start] == b[start] && a[start] != '\0') ++start;
    for (size_t i = start;; ++i) {
        const int weightA = i < a.size() ? collationWeights[static_cast<unsigned char>(a[i])] : 0;
        const int weightB = i < b.size() ? collationWeights[static_cast<unsigned char>(b[i])] : 0;
        if (weightA != weightB) return weightA - weightB;
        if (weightA == 0) return 0;
    }
}

SymbolTable::SymbolTable(SymbolTable&& other) noexcept
    : nodes(std::move(other.nodes)),
      index(std::move(other.index)),
      indexed(std::exchange(other.indexed, 0)),
      root(std::exchange(other.root, nullptr)) {
    other.nodes.clear();
    other.index.clear();
}

SymbolTable& SymbolTable::operator=(SymbolTable&& other) noexcept {
    if (this != &other) {
        nodes = std::move(other.nodes);
        index = std::move(other.index);
        indexed = std::exchange(other.indexed, 0);
        root = std::exchange(other.root, nullptr);
        other.nodes.clear();
        other.index.clear();
    }
    return *this;
}

namespace {

/// FNV-1a of a name; false for a name with a byte from 0 to 31, whose
/// collation order is not plain byte equality and which is not indexed.
bool hash_name(std::string_view name, uint64_t& hash) {
    uint64_t h = 0xcbf29ce484222325u;
    unsigned char smallest = 0xFF;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        smallest = byte < smallest ? byte : smallest;
        h = (h ^ byte) * 0x100000001b3u;
    }
    hash = h;
    return smallest >= 32;
}

}  // namespace

SymbolTable::Node* SymbolTable::index_find(std::string_view name, uint64_t hash) const {
    if (index.empty()) return nullptr;
    const size_t mask = index.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const IndexSlot& entry = index[slot];
        if (entry.node == nullptr) return nullptr;
        if (entry.hash == hash && entry.node->symbol.name == name) return entry.node;
    }
}

void SymbolTable::index_insert(Node* node, uint64_t hash) {
    if (2 * (indexed + 1) > index.size()) {
        std::vector<IndexSlot> larger(index.empty() ? 1024 : 2 * index.size());
        const size_t mask = larger.size() - 1;
        for (const IndexSlot& entry : index) {
            if (entry.node == nullptr) continue;
            size_t slot = entry.hash & mask;
            while (larger[slot].node != nullptr) slot = (slot + 1) & mask;
            larger[slot] = entry;
        }
        index.swap(larger);
    }
    const size_t mask = index.size() - 1;
    size_t slot = hash & mask;
    while (index[slot].node != nullptr) slot = (slot + 1) & mask;
    index[slot] = {hash, node};
    ++indexed;
}

SymbolTable::Place SymbolTable::locate(std::string_view name) const {
    uint64_t hash = 0;
    if (hash_name(name, hash)) {
        if (Node* node = index_find(name, hash)) return {FindOutcome::found, node};
    }
    return walk_to(name);
}

SymbolTable::Place SymbolTable::walk_to(std::string_view name) const {
    Node* node = root;
    if (node == nullptr) return {FindOutcome::empty, nullptr};
    for (;;) {
        const int order = collate_names(name, node->symbol.name);
        if (order < 0) {
            if (node->left == nullptr) return {FindOutcome::insertLeft, node};
            node = node->left;
        } else if (order > 0) {
            if (node->right == nullptr) return {FindOutcome::insertRight, node};
            node = node->right;
        } else {
            return {FindOutcome::found, node};
        }
    }
}

Symbol* SymbolTable::existing_symbol(std::string_view name) {
    uint64_t hash = 0;
    if (hash_name(name, hash)) {
        Node* node = index_find(name, hash);
        return node == nullptr ? nullptr : &node->symbol;
    }
    const Place place = walk_to(name);
    return place.outcome == FindOutcome::found ? &place.node->symbol : nullptr;
}

FindResult SymbolTable::find_symbol(std::string_view name) {
    const Place place = locate(name);
    return {place.outcome, place.node == nullptr ? nullptr : &place.node->symbol};
}

ErrorCode SymbolTable::define_symbol(std::string_view name, int32_t value, SymbolType type, uint8_t flags,
                                     int passIndex) {
    const Place place = locate(name);
    if (place.outcome != FindOutcome::found) {
        insert_at(place, name, value, type, flags);
        return ErrorCode::ok;
    }
    Symbol& symbol = place.node->symbol;
    if (symbol.type != SymbolType::constant) {
        symbol.value = value;
        symbol.type = type;
        symbol.flags = flags;
        return ErrorCode::ok;
    }
    // A constant is defined once; pass 2 may only confirm the pass-1 value.
    if (passIndex == 0) return ErrorCode::redefinition;
    return symbol.value == value ? ErrorCode::ok : ErrorCode::phaseError;
}

SymbolTable::Lookup SymbolTable::lookup_symbol_value(std::string_view name, bool conditionalStatement,
                                                     uint16_t mainFileLine, int passIndex) {
    if (const Symbol* symbol = existing_symbol(name)) return {symbol->type, symbol->value};
    // An absent name counts as 0 in a condition and is not entered.
    if (conditionalStatement) return {SymbolType::constant, 0};
    const int32_t firstUse = static_cast<int16_t>(mainFileLine);
    define_symbol(name, firstUse, SymbolType::undefined, 0, passIndex);
    return {SymbolType::undefined, firstUse};
}

int SymbolTable::height() const { return height_of(root); }

void SymbolTable::insert_at(Place place, std::string_view name, int32_t value, SymbolType type,
                            uint8_t flags) {
    // Everything that can throw happens before the tree is touched.
    Symbol symbol{std::string(name), nullptr, type, flags, value};
    Node& node = nodes.emplace_back(Node{std::move(symbol)});
    uint64_t hash = 0;
    if (hash_name(node.symbol.name, hash)) index_insert(&node, hash);
    node.parent = place.node;
    switch (place.outcome) {
        case FindOutcome::empty: root = &node; return;
        case FindOutcome::insertLeft: place.node->left = &node; break;
        case FindOutcome::insertRight: place.node->right = &node; break;
        case FindOutcome::found: return;  // not reached: callers insert only absent names
    }
    rebalance_upward(place.node);
}

void SymbolTable::rebalance_upward(Node* node) {
    // After one insertion at most one rotation is needed; the walk stops as
    // soon as a subtree regains its previous height.
    while (node != nullptr) {
        const int previousHeight = node->height;
        const int balance = height_of(node->left) - height_of(node->right);
        if (balance > 1) {
            if (height_of(node->left->left) < height_of(node->left->right)) rotate_left(node->left);
            node = rotate_right(node);
        } else if (balance < -1) {
            if (height_of(node->right->right) < height_of(node->right->left)) rotate_right(node->right);
            node = rotate_left(node);
        } else {
            update_height(node);
        }
        if (node->height == previousHeight) return;
        node = node->parent;
    }
}

void SymbolTable::replace_child(Node* parent, Node* oldChild, Node* newChild) {
    if (parent == nullptr) {
        root = newChild;
    } else if (parent->left == oldChild) {
        parent->left = newChild;
    } else {
        parent->right = newChild;
    }
}

SymbolTable::Node* SymbolTable::rotate_left(Node* node) {
    Node* pivot = node->right;
    node->right = pivot->left;
    if (pivot->left != nullptr) pivot->left->parent = node;
    pivot->parent = node->parent;
    replace_child(node->parent, node, pivot);
    pivot->left = node;
    node->parent = pivot;
    update_height(node);
    update_height(pivot);
    return pivot;
}

SymbolTable::Node* SymbolTable::rotate_right(Node* node) {
    Node* pivot = node->left;
    node->left = pivot->right;
    if (pivot->right != nullptr) pivot->right->parent = node;
    pivot->parent = node->parent;
    replace_child(node->parent, node, pivot);
    pivot->right = node;
    node->parent = pivot;
    update_height(node);
    update_height(pivot);
    return pivot;
}

}  // namespace tolva
