#pragma once
// The warning about a condition that reads a name defined further down: pass 1
// decides what the condition assembles and counts the name as 0 there, so a
// guard such as `if far < 800h` placed before `far:` does not test `far`.
// A name that nothing defines stays silent: `if DEBUG` without "-DDEBUG" is
// the usual idiom.

#include <string_view>

#include "symbols/symbol_table.h"

namespace tolva {

struct MacroContext;

/// The lexer has just read `name`, in the line buffer, in a condition's operand
/// and found it with `type` as `symbol` (null for a name not in the table). Pass 1 keeps the
/// names not defined yet; pass 2 warns about a name that the program defines
/// after the condition, once for each name of the condition.
void note_condition_name(MacroContext& context, std::string_view name, SymbolType type, const Symbol* symbol);

/// After a pass 1 that ended with errors, which no pass 2 follows: warns at
/// each condition that read a name before its definition.
void warn_about_early_reads(MacroContext& context);

}  // namespace tolva
