#pragma once
// Adapters that give a directive or an instruction handler the narrow
// context it works on, so that the mnemonic table keeps one handler shape.

#include <cstdint>

#include "assembly.h"
#include "tolva/error_code.h"

namespace tolva {

/// A handler of the listing folder, on the run's listing context.
template <ErrorCode (*F)(ListingContext&, uint16_t)>
ErrorCode bound(Assembly& as, uint16_t argument) {
    return F(as.listingContext, argument);
}

}  // namespace tolva
