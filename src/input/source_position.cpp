#include "input/source_position.h"

#include "input/input_stack.h"

namespace tolva {

uint32_t source_line_of(const InputLevel& level) {
    if (!level.is_macro()) return level.lineNumber;
    const std::vector<uint32_t>& lines = level.macro().body->lines;
    // The level counts a body line's end as soon as it has read the line.
    const size_t index = level.lineNumber == 0 ? 0 : level.lineNumber - 1u;
    return index < lines.size() ? lines[index] : 0;
}

SourcePosition position_of(const InputLevel& level) {
    const std::string& file = level.is_macro() ? level.macro().body->fileName : level.name;
    return SourcePosition{file, source_line_of(level), 0};
}

}  // namespace tolva
