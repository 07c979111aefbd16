#pragma once
// The reports of the listing: names used but never defined, the symbol table
// and the memory usage map.

#include <cstdint>

namespace tolva {

struct AssemblerOptions;
struct ListingState;
class MemoryImage;
class Diagnostics;
class MessagePrinter;
class SymbolTable;

/// Reports every name still undefined after pass 1, in collation order, as
/// "File %s, Line %d : Undefined label %s\n" with the main file's name, on
/// `console` (in the GNU form through `diagnostics` instead) and, when the
/// listing is a file, in the listing. Returns the number of names reported,
/// each one an error of the pass.
uint32_t report_undefined_names(SymbolTable& symbols, Diagnostics& diagnostics, MessagePrinter& console,
                                ListingState& listing,
                                const AssemblerOptions& options);

/// Writes the symbol table ("-t") into the listing, on a new page when the
/// listing has received anything so far.
void list_symbol_table(SymbolTable& symbols, ListingState& listing, const AssemblerOptions& options);

/// Writes the memory usage map into the listing: a line per 64-byte block below
/// `limit` (1 to 65536) that holds a used address, 'x' used and '-' unused.
void list_memory_map(const MemoryImage& image, ListingState& listing, const AssemblerOptions& options,
                     uint32_t limit);

}  // namespace tolva
