/*
 * Builds a file's outline in three passes. It collects the symbols defined in the file with their
 * role and the range of their name, sorts them by that range, and then turns them into JSON,
 * hanging struct members under the struct before them. The nesting relies on the sorted order,
 * because it remembers only the latest top-level entry.
 */
#include "lsp/outline_feature.h"

#include <algorithm>

#include "lsp/protocol_values.h"
#include "lsp/symbol_kinds.h"

namespace tolva::lsp {

namespace {

using nlohmann::json;

/// The protocol's symbol kinds.
int symbol_kind(SymbolRole role) {
    switch (role) {
        case SymbolRole::codeLabel: return 12;    // Function
        case SymbolRole::dataLabel: return 13;    // Variable
        case SymbolRole::constant: return 14;     // Constant
        case SymbolRole::variable: return 13;     // Variable
        case SymbolRole::macro: return 6;         // Method
        case SymbolRole::structName: return 23;   // Struct
        case SymbolRole::structMember: return 8;  // Field
        // document_symbols drops undefined symbols before this is called, so the fallback below is
        // only a default.
        case SymbolRole::undefined: break;
    }
    return 13;
}

struct OutlineEntry {
    TextRange name;
    // Points into the analysis's symbol list, so an entry must not outlive the analysis.
    const SymbolRecord* symbol;
    SymbolRole role;
};

json symbol_json(const Analysis& analysis, const OutlineEntry& entry) {
    // The range spans the whole line because the protocol requires it to contain the selection
    // range, which is just the name.
    const auto lineLength = static_cast<uint32_t>(analysis.line_text(entry.name.file, entry.name.line).size());
    json item = {{"name", entry.symbol->name},
                 {"detail", role_name(entry.role)},
                 {"kind", symbol_kind(entry.role)},
                 {"range", range_json({entry.name.file, entry.name.line, 0, lineLength})},
                 {"selectionRange", range_json(entry.name)}};
    return item;
}

}  // namespace

json document_symbols(const Analysis& analysis, const std::string& path) {
    std::vector<OutlineEntry> entries;
    for (const SymbolRecord& symbol : analysis.result().symbols) {
        if (symbol.definition.file != path) continue;
        const SymbolRole role = role_of(analysis, symbol);
        if (role == SymbolRole::undefined) continue;
        if (const auto name = analysis.definition_of(symbol)) entries.push_back({*name, &symbol, role});
    }
    std::sort(entries.begin(), entries.end(),
              [](const OutlineEntry& a, const OutlineEntry& b) { return a.name < b.name; });
    json outline = json::array();
    // Points at the last element of outline while that is a struct. Adding to outline may move its
    // elements, so the pointer is set anew after each such addition; members go into the struct's
    // own children instead.
    json* openStruct = nullptr;
    for (const OutlineEntry& entry : entries) {
        json item = symbol_json(analysis, entry);
        if (entry.role == SymbolRole::structMember && openStruct != nullptr) {
            (*openStruct)["range"]["end"] = item["range"]["end"];
            (*openStruct)["children"].push_back(std::move(item));
            continue;
        }
        outline.push_back(std::move(item));
        openStruct = entry.role == SymbolRole::structName ? &outline.back() : nullptr;
        // Set at once, so that a struct without members still has an empty list.
        if (openStruct != nullptr) (*openStruct)["children"] = json::array();
    }
    return outline;
}

}  // namespace tolva::lsp
