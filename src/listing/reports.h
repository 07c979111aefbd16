#pragma once
// The reports of the listing: names used but never defined, the symbol table
// and the memory usage map.

#include <cstdint>

namespace tolva {

struct Assembly;

/// Reports every name still undefined after pass 1, in collation order, as
/// "File %s, Line %d : Undefined label %s\n" with the main file's name, on
/// standard output and (when the listing is a file) in the listing, each one
/// counted in `PassState::errorCount`.
void report_undefined_names(Assembly& as);

/// Writes the symbol table ("-t") into the listing, on a new page when the
/// listing has received anything so far.
void list_symbol_table(Assembly& as);

/// Writes the memory usage map into the listing: a line per 64-byte block below
/// `limit` (1 to 65536) that holds a used address, 'x' used and '-' unused.
void list_memory_map(Assembly& as, uint32_t limit);

}  // namespace tolva
