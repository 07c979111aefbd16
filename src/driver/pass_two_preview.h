#pragma once
// The values that pass 2 leaves in the names that `set` and "=" give values,
// found before pass 2 runs: the symbol table and the debug file, written
// after pass 1, show those.

#include <optional>
#include <vector>

#include "statement/symbol_table.h"

namespace tolva {

struct Assembly;

/// After a pass 1 without errors, when the symbol table or the debug file is
/// asked for and some name is a variable (its value may depend on names that
/// pass 1 met before their definition), runs pass 2 once without any output
/// and returns the definitions it ends with; everything it changed is put
/// back as pass 1 left it. Nothing otherwise: the values of pass 1 are those
/// of pass 2.
std::optional<std::vector<SymbolTable::Definition>> definitions_after_pass_2(Assembly& as);

}  // namespace tolva
