// The symbol table: collation, the hash index, definition and the ordered walk.

#include "statement/symbol_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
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

SymbolTable::Node* const SymbolTable::noChains[1] = {nullptr};

void SymbolTable::FreeIndex::operator()(Node** chainHeads) const noexcept { std::free(chainHeads); }

SymbolTable::SymbolTable(SymbolTable&& other) noexcept
    : blocks(std::move(other.blocks)),
      count(std::exchange(other.count, 0)),
      roomLimit(std::exchange(other.roomLimit, 0)),
      heads(std::exchange(other.heads, noChains)),
      ownedHeads(std::move(other.ownedHeads)),
      bucketMask(std::exchange(other.bucketMask, 0)),
      bucketCount(std::exchange(other.bucketCount, 0)),
      ordered(std::move(other.ordered)),
      macroShapes(std::exchange(other.macroShapes, {})) {
    other.blocks.clear();
    other.ordered.clear();
}

SymbolTable& SymbolTable::operator=(SymbolTable&& other) noexcept {
    if (this != &other) {
        destroy_nodes();
        blocks = std::move(other.blocks);
        count = std::exchange(other.count, 0);
        roomLimit = std::exchange(other.roomLimit, 0);
        heads = std::exchange(other.heads, noChains);
        ownedHeads = std::move(other.ownedHeads);
        bucketMask = std::exchange(other.bucketMask, 0);
        bucketCount = std::exchange(other.bucketCount, 0);
        ordered = std::move(other.ordered);
        macroShapes = std::exchange(other.macroShapes, {});
        other.blocks.clear();
        other.ordered.clear();
    }
    return *this;
}

SymbolTable::~SymbolTable() { destroy_nodes(); }

void SymbolTable::destroy_nodes() noexcept {
    for_each_node([](Node& node) { std::destroy_at(&node); });
    count = 0;
    roomLimit = 0;
}

namespace {

// Names are read a word at a time. A name shorter than a word is read as two
// overlapping halves (or three single bytes), a longer one in words with the
// last word overlapping the one before, so nothing past the end is read.

inline uint64_t load64(const unsigned char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline uint32_t load32(const unsigned char* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// Non-zero when a byte of `word` is below 32 (exact as a yes or no: a borrow
/// can only mark bytes above a byte that is really below 32).
inline uint64_t control_bytes(uint64_t word) {
    constexpr uint64_t spaces = 0x2020202020202020u;
    constexpr uint64_t highBits = 0x8080808080808080u;
    return (word - spaces) & ~word & highBits;
}

__extension__ typedef unsigned __int128 Product;

/// Both halves of the full product of `word` and an odd constant, folded
/// together: every bit of the result depends on every bit of `word`.
inline uint64_t mix(uint64_t word) {
    const Product product = Product{word} * 0x9E3779B97F4A7C15u;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

/// The index word of `size` bytes (see NameKey); `controls` becomes non-zero
/// when one of them is below 32.
inline uint64_t name_word(const unsigned char* bytes, size_t size, uint64_t& controls) {
    if (size >= 4) {
        if (size <= 8) {
            const uint64_t word = load32(bytes) | (uint64_t{load32(bytes + size - 4)} << 32);
            controls = control_bytes(word);
            return word;
        }
        uint64_t hash = size;
        uint64_t found = 0;
        const unsigned char* last = bytes + size - 8;
        for (; bytes < last; bytes += 8) {
            const uint64_t word = load64(bytes);
            found |= control_bytes(word);
            hash = mix(hash ^ word);
        }
        const uint64_t word = load64(last);
        controls = found | control_bytes(word);
        return mix(hash ^ word);
    }
    if (size == 0) {
        controls = 0;
        return 0;
    }
    const uint64_t word = bytes[0] | uint64_t{bytes[size / 2]} << 8 | uint64_t{bytes[size - 1]} << 16;
    // The unused bytes count as spaces for the control test.
    controls = control_bytes(word | 0x2020202020000000u);
    return word;
}

/// What picks the bucket of an index word: its low bits.
inline uint32_t hash_of(uint64_t word) { return static_cast<uint32_t>(mix(word)); }

inline bool same_bytes(const char* a, const char* b, size_t size) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    if (size >= 8) {
        for (size_t i = 0; i + 8 < size; i += 8) {
            if (load64(x + i) != load64(y + i)) return false;
        }
        return load64(x + size - 8) == load64(y + size - 8);
    }
    if (size >= 4) return load32(x) == load32(y) && load32(x + size - 4) == load32(y + size - 4);
    if (size == 0) return true;
    return x[0] == y[0] && x[size / 2] == y[size / 2] && x[size - 1] == y[size - 1];
}

/// The collation weights of the first 8 bytes, the first one in the top
/// byte; 0 from the end of the name or its first zero byte on. Two prefixes
/// compare like the first 8 positions of the names.
uint64_t collation_prefix(std::string_view name) {
    uint64_t prefix = 0;
    const size_t size = name.size() < 8 ? name.size() : 8;
    for (size_t i = 0; i < size; ++i) {
        const uint64_t weight = collationWeights[static_cast<unsigned char>(name[i])];
        if (weight == 0) break;
        prefix |= weight << (56 - 8 * i);
    }
    return prefix;
}

}  // namespace

[[gnu::always_inline]] inline SymbolTable::NameKey SymbolTable::key_of(std::string_view name) {
    uint64_t controls = 0;
    const uint64_t word = name_word(reinterpret_cast<const unsigned char*>(name.data()), name.size(), controls);
    if (controls == 0 && name.size() < otherName) [[likely]] {
        return {word, static_cast<uint32_t>(name.size())};
    }
    return other_key(name);
}

SymbolTable::NameKey SymbolTable::other_key(std::string_view name) {
    // A name with a byte below 32 is read as the collation sees it: up to
    // its first zero byte, with every control character the same.
    unsigned char local[64] = {};
    std::vector<unsigned char> longer;
    unsigned char* normal = local;
    if (name.size() > sizeof local) {
        longer.resize(name.size());
        normal = longer.data();
    }
    size_t length = 0;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) break;
        normal[length++] = byte < 32 ? 1 : byte;
    }
    uint64_t controls = 0;
    return {name_word(normal, length, controls), otherName};
}

[[gnu::always_inline]] inline SymbolTable::Node* SymbolTable::find_node(std::string_view name,
                                                                       NameKey key) const {
    Node* node = heads[hash_of(key.word) & bucketMask];
    if (key.tag > wordNameLength) [[unlikely]] return find_in_chain(name, key, node);
    // A short name without control characters is its word and length.
    for (; node != nullptr; node = node->next) {
        if (node->word == key.word) {
            if (node->tag == key.tag) return node;
            return find_in_chain(name, key, node);
        }
    }
    return nullptr;
}

SymbolTable::Node* SymbolTable::find_in_chain(std::string_view name, NameKey key, Node* node) {
    for (; node != nullptr; node = node->next) {
        if (node->word != key.word) continue;
        if (node->tag == key.tag && key.tag != otherName) {
            if (same_bytes(node->symbol.name.data(), name.data(), key.tag)) return node;
        } else if (((node->tag | key.tag) & otherName) != 0) {
            if (collate_names(name, node->symbol.name) == 0) return node;
        }
    }
    return nullptr;
}

void SymbolTable::grow_index() {
    const size_t largerCount = bucketCount == 0 ? blockSize : 2 * bucketCount;
    // Zeroed memory is a table of empty chains; calloc gets it without
    // writing it when it comes fresh from the system.
    std::unique_ptr<Node*[], FreeIndex> larger(static_cast<Node**>(std::calloc(largerCount, sizeof(Node*))));
    if (larger == nullptr) throw std::bad_alloc();
    const size_t mask = largerCount - 1;
    for_each_node([&](Node& node) {
        Node*& head = larger[node.hash & mask];
        node.next = head;
        head = &node;
    });
    ownedHeads = std::move(larger);
    heads = ownedHeads.get();
    bucketMask = mask;
    bucketCount = largerCount;
}

[[gnu::noinline]] void SymbolTable::make_room() {
    // Both sizes are multiples of the block size, so a block is full exactly
    // when the symbols reach a multiple of it.
    if (count == bucketCount) grow_index();
    if ((count >> blockShift) == blocks.size()) {
        blocks.push_back(std::make_unique_for_overwrite<NodeRoom[]>(blockSize));
    }
    roomLimit = std::min(blocks.size() * blockSize, bucketCount);
}

[[gnu::always_inline]] inline Symbol& SymbolTable::insert(std::string_view name, NameKey key, int32_t value, SymbolType type,
                                             uint8_t flags) {
    // Everything that can throw happens before anything is counted: a larger
    // index or a new block holding the same symbols is no change, and a name
    // that cannot be copied leaves its room unused.
    if (count == roomLimit) [[unlikely]] make_room();
    const uint32_t hash = hash_of(key.word);
    Node*& head = ownedHeads[hash & bucketMask];
    void* room = blocks[count >> blockShift][count & (blockSize - 1)].bytes;
    Node* node =
        ::new (room) Node{Symbol{SymbolName(name), nullptr, type, flags, value}, head, key.word, key.tag, hash};
    head = node;
    ++count;
    return node->symbol;
}


FindResult SymbolTable::find_symbol(std::string_view name) {
    Symbol* symbol = existing_symbol(name);
    return {symbol == nullptr ? FindOutcome::absent : FindOutcome::found, symbol};
}

[[gnu::always_inline]] inline bool SymbolTable::plain_word_key(std::string_view name, NameKey& key) {
    const size_t size = name.size();
    if (size - 4 > wordNameLength - 4) return false;  // a size below 4 wraps around
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const uint64_t word = load32(bytes) | (uint64_t{load32(bytes + size - 4)} << 32);
    key = {word, static_cast<uint32_t>(size)};
    return control_bytes(word) == 0;
}

[[gnu::always_inline]] inline bool SymbolTable::short_plain_key(std::string_view name, NameKey& key) {
    if (plain_word_key(name, key)) return true;
    const size_t size = name.size();
    if (size >= 4) return false;
    uint64_t controls = 0;
    key = {name_word(reinterpret_cast<const unsigned char*>(name.data()), size, controls),
           static_cast<uint32_t>(size)};
    return controls == 0;
}

[[gnu::always_inline]] inline SymbolTable::Node* SymbolTable::first_with_word(uint64_t word) const {
    Node* node = heads[hash_of(word) & bucketMask];
    while (node != nullptr && node->word != word) node = node->next;
    return node;
}

namespace {

/// A definition of an existing symbol: see define_symbol.
[[gnu::always_inline]] inline ErrorCode redefine(Symbol& symbol, int32_t value, SymbolType type, uint8_t flags,
                                                 int passIndex) {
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

}  // namespace

const Symbol* SymbolTable::quick_find(std::string_view name) const {
    NameKey key;
    if (!plain_word_key(name, key)) return nullptr;
    const Node* node = first_with_word(key.word);
    return node != nullptr && node->tag == key.tag ? &node->symbol : nullptr;
}

Symbol* SymbolTable::existing_symbol(std::string_view name) {
    NameKey key;
    if (short_plain_key(name, key)) [[likely]] {
        Node* node = first_with_word(key.word);
        if (node == nullptr) return nullptr;
        if (node->tag == key.tag) return &node->symbol;
    }
    return find_any(name);
}

[[gnu::noinline]] Symbol* SymbolTable::find_any(std::string_view name) {
    Node* node = find_node(name, key_of(name));
    return node == nullptr ? nullptr : &node->symbol;
}

[[gnu::noinline]] void SymbolTable::note_macro_shape(std::string_view name) {
    if (name.empty()) return;
    // A zero byte ends a name for the collation: the shape is the part before it.
    const size_t length = std::min(name.find('\0'), name.size());
    macroShapes[macro_shape_row(name)] |= 1u << macro_shape_bit(length);
}

ErrorCode SymbolTable::define_symbol(std::string_view name, int32_t value, SymbolType type, uint8_t flags,
                                     int passIndex) {
    if (type == SymbolType::macro) [[unlikely]] note_macro_shape(name);
    // A short plain name is found by its word alone unless another name
    // shares the word; a chain without the word does not hold the name.
    NameKey key;
    if (plain_word_key(name, key)) [[likely]] {
        Node* node = first_with_word(key.word);
        if (node == nullptr) return define_new(name, key, value, type, flags);
        if (node->tag == key.tag) return redefine(node->symbol, value, type, flags, passIndex);
    }
    return define_any(name, value, type, flags, passIndex);
}

[[gnu::noinline]] ErrorCode SymbolTable::define_any(std::string_view name, int32_t value, SymbolType type,
                                                   uint8_t flags, int passIndex) {
    const NameKey key = key_of(name);
    Node* node = find_node(name, key);
    if (node == nullptr) return define_new(name, key, value, type, flags);
    return redefine(node->symbol, value, type, flags, passIndex);
}

[[gnu::noinline]] ErrorCode SymbolTable::define_new(std::string_view name, NameKey key, int32_t value,
                                                   SymbolType type, uint8_t flags) {
    // Most symbols fit the room there is and keep their name in place: that
    // path calls nothing, which spares it the saving of registers.
    if (count == roomLimit || name.size() > SymbolName::inPlace) [[unlikely]] {
        return define_new_with_calls(name, key, value, type, flags);
    }
    insert(name, key, value, type, flags);
    return ErrorCode::ok;
}

[[gnu::noinline]] ErrorCode SymbolTable::define_new_with_calls(std::string_view name, NameKey key, int32_t value,
                                                              SymbolType type, uint8_t flags) {
    insert(name, key, value, type, flags);
    return ErrorCode::ok;
}

SymbolTable::Lookup SymbolTable::lookup_symbol_value(std::string_view name, bool conditionalStatement,
                                                     uint16_t mainFileLine, int /*passIndex*/) {
    NameKey key;
    if (plain_word_key(name, key)) [[likely]] {
        const Node* node = first_with_word(key.word);
        if (node == nullptr) return enter_unknown(name, key, conditionalStatement, mainFileLine);
        if (node->tag == key.tag) return {node->symbol.type, node->symbol.value};
    }
    return look_up_any(name, conditionalStatement, mainFileLine);
}

[[gnu::noinline]] SymbolTable::Lookup SymbolTable::look_up_any(std::string_view name, bool conditionalStatement,
                                                              uint16_t mainFileLine) {
    const NameKey key = key_of(name);
    if (const Node* node = find_node(name, key)) return {node->symbol.type, node->symbol.value};
    return enter_unknown(name, key, conditionalStatement, mainFileLine);
}

[[gnu::noinline]] SymbolTable::Lookup SymbolTable::enter_unknown(std::string_view name, NameKey key,
                                                                bool conditionalStatement, uint16_t mainFileLine) {
    // An absent name counts as 0 in a condition and is not entered.
    if (conditionalStatement) return {SymbolType::constant, 0};
    const int32_t firstUse = static_cast<int16_t>(mainFileLine);
    insert(name, key, firstUse, SymbolType::undefined, 0);
    return {SymbolType::undefined, firstUse};
}

void SymbolTable::order_symbols() const {
    const size_t sorted = ordered.size();
    if (sorted == count) return;
    const auto before = [](const OrderEntry& a, const OrderEntry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        // Equal prefixes that end inside 8 bytes are equal names, which the
        // table never holds twice; otherwise both names go on past 8 bytes.
        return (a.prefix & 0xFFu) != 0 &&
               collate_names(std::string_view(a.symbol->name).substr(8),
                             std::string_view(b.symbol->name).substr(8)) < 0;
    };
    ordered.reserve(count);
    for (size_t number = sorted; number < count; ++number) {
        Symbol& symbol = node_number(number).symbol;
        ordered.push_back({collation_prefix(symbol.name), &symbol});
    }
    const auto middle = ordered.begin() + static_cast<std::ptrdiff_t>(sorted);
    std::sort(middle, ordered.end(), before);
    std::inplace_merge(ordered.begin(), middle, ordered.end(), before);
}

}  // namespace tolva
