#pragma once
// Where a line of the input stands in the source files.

#include <cstdint>

#include "tolva/source_span.h"

namespace tolva {

struct InputLevel;

/// The line in its file of the current line of `level`: a file level's own
/// line, or for a macro level the line of the body in the file that defines
/// the macro (0 when the body does not say).
uint32_t source_line_of(const InputLevel& level);

/// The file and line that hold the current line of `level`.
SourcePosition position_of(const InputLevel& level);

}  // namespace tolva
