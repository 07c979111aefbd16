#pragma once
// The two reports that close the listing: the symbol table (with the report of
// names that were used but never defined) and the memory usage map.

#include <cstdint>

namespace tolva {

struct Assembly;

/// Runs once, after pass 1. Reports every name still undefined, as
/// "File %s, Line %d : Undefined label %s\n" with the main file's name, on
/// standard output and (when the listing is a file) in the listing, each one
/// counted in `PassState::errorCount`. With the debug file open it writes the 00 that ends
/// the file names, a record per constant and variable and the 00 that ends the
/// symbols. With "-t" it writes the symbol table into the listing, on a new
/// page when the listing has received anything so far.
void list_symbols(Assembly& as);

/// Writes the memory usage map into the listing: a line per 64-byte block below
/// `limit` (1 to 65536) that holds a used address, 'x' used and '-' unused.
void list_memory_map(Assembly& as, uint32_t limit);

}  // namespace tolva
