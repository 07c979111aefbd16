#pragma once
// The listing directives: switch the listing off and on, start a page, set
// the title.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct ListingContext;

/// Arguments of dir_listing.
namespace listing_control {
inline constexpr uint16_t nolist = 0;
inline constexpr uint16_t list = 1;
inline constexpr uint16_t page = 2;
inline constexpr uint16_t title = 3;
}  // namespace listing_control

/// nolist, list, page and title, by the argument.
ErrorCode dir_listing(ListingContext& context, uint16_t argument);

}  // namespace tolva
