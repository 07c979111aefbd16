// The listing directives: `nolist`, `list`, `page` and `title`.
//
// They act in both passes, whether or not a listing is written. The line of a
// directive has been marked for listing when it was read, so the `nolist`
// line itself is still listed and the `list` line is not (unless the level
// stays above 0).

#include "listing/listing_directives.h"

#include <cstdint>

#include "listing/listing_context.h"
#include "operand/operand_forms.h"

namespace tolva {

namespace {

/// The line count of a `page` without an operand, and the largest one allowed.
constexpr int32_t maxPageCount = 99;

/// Moves the listing level by one step; the level wraps as a 16-bit number.
void step_listing_level(ListingContext& context, uint16_t step) {
    context.listing.listingLevel = static_cast<int16_t>(static_cast<uint16_t>(context.listing.listingLevel) + step);
}

/// `page` with an optional count n: starts a new page after the directive's
/// own line unless n more lines still fit on the current one.
ErrorCode page(ListingContext& context) {
    int32_t count = maxPageCount;
    if (is_form(context.operands.operandForm, OptionalExpressionForm::present)) {
        const ValueEntry& operand = context.values.top();
        // A count not known in this pass is used with the 0 it carries, unchecked.
        if (operand.type != ValueType::undefined && (operand.value < 1 || operand.value > maxPageCount)) {
            context.diagnostics.explain_range(operand.value, 1, maxPageCount);
            return ErrorCode::valueOutOfRange;
        }
        count = operand.value;
    }
    ListingState& listing = context.listing;
    const int32_t height = context.options.pageHeight;
    if (listing.listingStarted && listing.listingLevel > 0 && height != 0 && listing.lineOnPage + count > height) {
        // The directive's line, listed next, becomes the last line of its page.
        listing.lineOnPage = -1;
    }
    return ErrorCode::ok;
}

}  // namespace

ErrorCode dir_listing(ListingContext& context, uint16_t argument) {
    switch (argument) {
        case listing_control::nolist: step_listing_level(context, 0xFFFFu); return ErrorCode::ok;
        case listing_control::list: step_listing_level(context, 1); return ErrorCode::ok;
        case listing_control::page: return page(context);
        case listing_control::title:
            // Shown from the next page header on.
            context.listing.title = context.values.pop().text;
            return ErrorCode::ok;
        default: return ErrorCode::ok;
    }
}

}  // namespace tolva
