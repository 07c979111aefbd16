#pragma once
// A place in the source files, as diagnostics name it: a line, and the
// columns of the word at fault when they are known.

#include <cstdint>
#include <string>

namespace tolva {

struct SourcePosition {
    std::string file;
    uint32_t line = 0;
    /// 1-based, counted in bytes; 0 when not known.
    uint32_t column = 0;
    /// The column of the last byte of the word at `column`; equal to `column` when not known.
    uint32_t lastColumn = 0;

    bool operator==(const SourcePosition&) const = default;
};

}  // namespace tolva
