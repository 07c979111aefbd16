#pragma once
// What a name of the symbol table stands for.

#include <cstdint>

namespace tolva {

/// What a symbol stands for; the numbers are the ones the program has always used.
/// `carried` exists only while pass 1 runs again: a constant or variable of the
/// run before that this run has not defined yet; its value stands in for it.
enum class SymbolType : uint8_t { undefined = 10, constant = 11, variable = 12, macro = 13, carried = 14 };

}  // namespace tolva
