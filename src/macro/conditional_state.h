#pragma once
// The nesting of `if` blocks.

#include <array>
#include <cstdint>

#include "input/source_position.h"

namespace tolva {

struct ConditionalState {
    static constexpr int16_t maxDepth = 9;

    /// Entry k: statements at conditional level k are assembled. Entry 0 is always set.
    std::array<bool, 10> condActive{true};
    /// Open conditions that have an entry in `condActive`.
    int16_t condDepth = 0;
    /// `if` directives met inside a skipped block and still open.
    int16_t condSkipNesting = 0;
    /// Entry k: where the `if` of level k stands, kept only for the GNU form of "If without endif".
    std::array<SourcePosition, 10> openedAt{};

    bool active() const { return condActive[static_cast<size_t>(condDepth)]; }

    void begin_pass() {
        condDepth = 0;
        condSkipNesting = 0;
    }
};

}  // namespace tolva
