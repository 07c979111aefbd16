/*
 * Derives a symbol's role in stages: its kind settles macros and variables, and a constant is
 * divided further by the high four bits of its attribute. Only the struct group needs the source
 * text as well, because a struct's name and its members share one group.
 */
#include "lsp/symbol_kinds.h"

namespace tolva::lsp {

namespace {

// These are compared with the attribute after a shift by four: 0x25 belongs to group 2.
constexpr unsigned dataLabels = 1;
constexpr unsigned bssLabels = 2;
constexpr unsigned structs = 4;

bool defined_by_struct_statement(const Analysis& analysis, const SymbolRecord& symbol) {
    const auto definition = analysis.definition_of(symbol);
    // A symbol without a known definition gives false, and role_of then calls it a struct member.
    return definition && operation_word(analysis.line_text(definition->file, definition->line)).word == "struct";
}

}  // namespace

SymbolRole role_of(const Analysis& analysis, const SymbolRecord& symbol) {
    switch (symbol.kind) {
        case SymbolType::macro: return SymbolRole::macro;
        case SymbolType::variable: return SymbolRole::variable;
        case SymbolType::constant: break;
        default: return SymbolRole::undefined;
    }
    const unsigned group = symbol.attribute >> 4;
    if (group == structs) {
        return defined_by_struct_statement(analysis, symbol) ? SymbolRole::structName : SymbolRole::structMember;
    }
    if (group == dataLabels || group == bssLabels) return SymbolRole::dataLabel;
    if (group == 0) return SymbolRole::codeLabel;
    // Groups without a test above, such as 3 and 5, end here.
    return SymbolRole::constant;
}

std::string_view role_name(SymbolRole role) {
    switch (role) {
        case SymbolRole::codeLabel: return "code label";
        case SymbolRole::dataLabel: return "data label";
        case SymbolRole::constant: return "constant";
        case SymbolRole::variable: return "variable";
        case SymbolRole::macro: return "macro";
        case SymbolRole::structName: return "struct";
        case SymbolRole::structMember: return "struct member";
        case SymbolRole::undefined: return "undefined name";
    }
    // Reached only by a value that is no enumerator.
    return "name";
}

}  // namespace tolva::lsp
