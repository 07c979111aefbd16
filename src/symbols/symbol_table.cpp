// The symbol table: the collation key and hash of a name, definition, lookup and the ordered walk.

#include "symbols/symbol_table.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tolva {

namespace {

/// The collation weight of every byte, as collation_key describes them.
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

std::string collation_key(std::string_view name) {
    std::string key(name.substr(0, name.find('\0')));
    for (char& byte : key) byte = static_cast<char>(collationWeights[static_cast<unsigned char>(byte)]);
    return key;
}

namespace {

/// The FNV-1a hash of the name up to its first zero byte, with every control
/// character read as 1. The other bytes each have a weight of their own, so
/// names that collate equal hash equal.
uint32_t name_hash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < ' ') {
            if (byte == 0) break;
            byte = 1;
        }
        hash = (hash ^ byte) * 16777619u;
    }
    // The index takes the low bits: fold the better mixed high ones in.
    return hash ^ (hash >> 16);
}

/// Whether the names collate equal. They nearly always come with the same
/// bytes, which spares building the keys.
bool same_name(std::string_view a, std::string_view b) { return a == b || collation_key(a) == collation_key(b); }

}  // namespace

Symbol* SymbolTable::find(std::string_view name, uint32_t hash) {
    return index.find(hash, [&](const Symbol& symbol) { return same_name(name, symbol.name); });
}

Symbol& SymbolTable::enter(std::string_view name, uint32_t hash, int32_t value, SymbolType type, uint8_t flags) {
    // What can throw comes before the symbol is indexed: a larger index with
    // the same entries, or a symbol that was not added.
    index.make_room();
    Symbol& symbol = symbols.emplace_back(name, type, flags, value);
    index.add(hash, symbol);
    return symbol;
}

FindResult SymbolTable::find_symbol(std::string_view name) {
    Symbol* symbol = find(name, name_hash(name));
    return {symbol == nullptr ? FindOutcome::absent : FindOutcome::found, symbol};
}

ErrorCode SymbolTable::define_symbol(std::string_view name, int32_t value, SymbolType type, uint8_t flags,
                                     int passIndex) {
    const uint32_t hash = name_hash(name);
    Symbol* symbol = find(name, hash);
    if (symbol == nullptr) {
        Symbol& entered = enter(name, hash, value, type, flags);
        entered.lastDefinitionPass = static_cast<int8_t>(passIndex);
        if (listener != nullptr) listener->defined(entered);
        return ErrorCode::ok;
    }
    symbol->lastDefinitionPass = static_cast<int8_t>(passIndex);
    if (symbol->type != SymbolType::constant) {
        symbol->value = value;
        symbol->type = type;
        symbol->flags = flags;
        if (listener != nullptr) listener->defined(*symbol);
        return ErrorCode::ok;
    }
    // A constant is defined once; pass 2 may only confirm the pass-1 value.
    if (passIndex == 0) return ErrorCode::redefinition;
    return symbol->value == value ? ErrorCode::ok : ErrorCode::phaseError;
}

SymbolTable::Lookup SymbolTable::lookup_symbol_value(std::string_view name, bool conditionalStatement,
                                                     uint32_t mainFileLine) {
    const uint32_t hash = name_hash(name);
    if (const Symbol* symbol = find(name, hash)) {
        if (conditionalStatement && symbol->type == SymbolType::undefined) conditionMetUndefinedName = true;
        return {symbol->type, symbol->value, symbol};
    }
    // An absent name counts as 0 in a condition and is not entered.
    if (conditionalStatement) {
        conditionMetUndefinedName = true;
        return {SymbolType::constant, 0, nullptr};
    }
    const auto firstUse = static_cast<int32_t>(mainFileLine);
    const Symbol& entered = enter(name, hash, firstUse, SymbolType::undefined, 0);
    return {SymbolType::undefined, firstUse, &entered};
}

std::vector<SymbolTable::Definition> SymbolTable::definitions() const {
    std::vector<Definition> result;
    result.reserve(symbols.size());
    for (const Symbol& symbol : symbols) result.push_back({symbol.type, symbol.flags, symbol.value});
    return result;
}

void SymbolTable::restore(const std::vector<Definition>& saved) {
    for (size_t number = 0; number < saved.size() && number < symbols.size(); ++number) {
        symbols[number].type = saved[number].type;
        symbols[number].flags = saved[number].flags;
        symbols[number].value = saved[number].value;
        if (symbols[number].lastDefinitionPass > 0) symbols[number].lastDefinitionPass = 0;
    }
}

void SymbolTable::carry_over(size_t first) {
    for (size_t number = first; number < symbols.size(); ++number) {
        Symbol& symbol = symbols[number];
        if (symbol.type == SymbolType::constant || symbol.type == SymbolType::variable) {
            symbol.type = SymbolType::carried;
        }
    }
}

void SymbolTable::mark_predefined() {
    for (Symbol& symbol : symbols) symbol.lastDefinitionPass = definedBeforePass1;
}

std::vector<size_t> SymbolTable::numbers_in_order() const {
    std::vector<std::string> keys;
    keys.reserve(symbols.size());
    for (const Symbol& symbol : symbols) keys.push_back(collation_key(symbol.name));
    std::vector<size_t> numbers(symbols.size());
    std::iota(numbers.begin(), numbers.end(), size_t{0});
    // std::string compares bytes as unsigned char, so the keys sort by weight.
    std::sort(numbers.begin(), numbers.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return numbers;
}

}  // namespace tolva
