#pragma once
// Where a line of the input stands in the source files.

#include <cstdint>
#include <string>

namespace tolva {

struct InputLevel;

struct SourcePosition {
    std::string file;
    uint32_t line = 0;
    /// 1-based, counted in bytes; 0 when not known.
    uint32_t column = 0;
};

/// The line in its file of the current line of `level`: a file level's own
/// line, or for a macro level the line of the body in the file that defines
/// the macro (0 when the body does not say).
uint32_t source_line_of(const InputLevel& level);

/// The file and line that hold the current line of `level`.
SourcePosition position_of(const InputLevel& level);

}  // namespace tolva
