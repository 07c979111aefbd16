#pragma once
// The values that pass 2 leaves in the names that `set` and "=" give values,
// found before pass 2 runs: the symbol table and the debug file, written
// after pass 1, show those.

#include <optional>
#include <vector>

#include "symbols/symbol_table.h"

namespace tolva {

struct Assembly;

/// After a pass 1 without errors that `lookedAhead` (it met a name before its
/// definition: it guessed a value or a jump's form, or a condition read such
/// a name), when the symbol table or the debug file is asked for and some
/// name is a variable, runs pass 2 once without any output and returns the
/// definitions it ends with; everything it changed is put back as pass 1 left
/// it. Nothing otherwise: every name then ends pass 2 with its pass-1 value,
/// since pass 2 computes the same values in the same order.
std::optional<std::vector<SymbolTable::Definition>> definitions_after_pass_2(Assembly& as, bool lookedAhead);

}  // namespace tolva
