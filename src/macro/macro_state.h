#pragma once
// The numbering of macro expansions.

#include <cstdint>

namespace tolva {

struct MacroState {
    /// The number the next expansion gets; each pass counts from 1 again.
    uint16_t expansionCounter = 1;

    void begin_pass() { expansionCounter = 1; }
};

}  // namespace tolva
