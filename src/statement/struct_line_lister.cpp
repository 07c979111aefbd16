/*
 * Passes a struct line from the input's buffer to the listing.
 */
#include "statement/struct_line_lister.h"

#include "input/input_stack.h"
#include "listing/listing.h"

namespace tolva {

// Call before the next line replaces the buffer's text.
void StructLineLister::list_line(std::optional<uint16_t> offset) {
    list_struct_line(listing, options, input.lineBuffer.data(), offset);
}

}  // namespace tolva
