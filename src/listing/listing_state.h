#pragma once
// Page accounting and the listing's writer.

#include <cstdint>
#include <string>

#include "chip_state.h"
#include "listing/listing_writer.h"

namespace tolva {

struct ListingState {
    /// The listing's stream, a file or the console; closed when there is no listing.
    ListingWriter writer;

    int16_t pageNumber = 0;
    /// Lines counted since the page header; -1: the next counted line starts a new page.
    int16_t lineOnPage = -1;
    std::string title;
    /// The chip in force, which the page header names; null: the one "--cpu" named.
    const ChipState* chip = nullptr;
    /// Lines are listed while the level is above 0; `list` and `nolist` move it.
    int16_t listingLevel = 0;
    /// Set once a line has been counted on a page in the current pass.
    bool listingStarted = false;
    /// Set when a line is delivered while the listing level is above 0.
    bool listThisLine = false;
    /// Where a line of the symbol table is put together (a name has no length
    /// limit there, so the line grows); kept so that its room is reused. Source
    /// lines, which are bounded, use a `FixedLine`.
    std::string outputLine;

    /// The page position and the title carry on from the pass before.
    void begin_pass(int16_t level) {
        listingLevel = level;
        listingStarted = false;
        listThisLine = false;
    }

    /// True when the listing is a file (diagnostics and summaries are copied into it).
    bool is_file() const { return writer.is_file(); }
};

}  // namespace tolva
