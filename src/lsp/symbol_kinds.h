#pragma once
// What a symbol is, as the editor shows it: a code label, a data label, a
// constant, a variable, a macro, a struct or a struct member.

#include <string_view>

#include "lsp/analysis.h"

namespace tolva::lsp {

enum class SymbolRole { codeLabel, dataLabel, constant, variable, macro, structName, structMember, undefined };

/// The role from the symbol's kind, its attribute byte (high four bits: 0 to 2
/// address labels, 4 structs and their members, 5 constants) and, for a
/// struct, the statement that defined it.
SymbolRole role_of(const Analysis& analysis, const SymbolRecord& symbol);

/// "code label", "constant", "struct member", ...
std::string_view role_name(SymbolRole role);

}  // namespace tolva::lsp
