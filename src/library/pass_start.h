#pragma once
// The state every pass starts from.

#include <cstdint>

namespace tolva {

struct Assembly;

/// Resets each record of the run for a pass (0 for pass 1, 1 for pass 2),
/// listing at `listingLevel`.
void begin_pass(Assembly& as, int16_t pass, int16_t listingLevel);

}  // namespace tolva
