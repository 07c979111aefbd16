#pragma once
// Building the current line in the line buffer: shared by the reading of a
// file line and of a macro line.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/input_stack.h"

namespace tolva {

/// Bytes a line keeps: tabs and everything from the space up; other control characters are dropped.
constexpr bool is_kept(uint8_t byte) { return byte == '\t' || byte >= 0x20; }

/// For every byte, whether it ends a run of plain text that is copied as it
/// stands. A table, as every byte of the source is tested: computed, the test
/// costs about 5 % of a whole run.
using RunEnds = std::array<bool, 256>;

/// The bytes that are not kept end a run, and so does `alsoEnding`.
constexpr RunEnds run_ends(char alsoEnding = '\0') {
    RunEnds ends{};
    for (size_t byte = 0; byte < ends.size(); ++byte) ends[byte] = !is_kept(static_cast<uint8_t>(byte));
    ends[static_cast<uint8_t>(alsoEnding)] = true;
    return ends;
}

/// A line of at most `InputStack::maxLineLength` bytes: the characters it
/// keeps and the control characters it drops both count.
class LineBuilder {
  public:
    explicit LineBuilder(char* line) : line(line) {}
    bool full() const { return length + dropped == InputStack::maxLineLength; }
    size_t room() const { return InputStack::maxLineLength - length - dropped; }
    void append(char c) { line[length++] = c; }
    /// A byte of the line that is not kept.
    void drop() { ++dropped; }

    /// Appends the bytes at `run` up to the first one that ends the run, at
    /// most `limit` (no more than `room()`); returns their number.
    size_t append_run(const uint8_t* run, size_t limit, const RunEnds& ends) {
        const auto endsRun = [&ends](uint8_t byte) { return ends[byte]; };
        const size_t count = static_cast<size_t>(std::find_if(run, run + limit, endsRun) - run);
        std::memcpy(line + length, run, count);
        length += count;
        return count;
    }

    void finish() {
        line[length++] = '\n';
        line[length] = '\0';
    }
    size_t size() const { return length; }
    /// Starts the line again, empty.
    void clear() { length = dropped = 0; }

  private:
    char* line;
    size_t length = 0;
    size_t dropped = 0;
};

}  // namespace tolva
