#pragma once
// The statement layer's answer to what the input reads: a delivered line is
// marked for the listing while the listing is on, an opened source file is
// recorded in the debug file.

#include <string_view>

#include "input/input_listener.h"
#include "listing/listing_state.h"
#include "output/debug_file.h"

namespace tolva {

class InputEvents final : public InputListener {
  public:
    InputEvents(ListingState& listing, DebugFile& debug) : listing(listing), debug(debug) {}

    void line_delivered() override {
        if (listing.listingLevel > 0) listing.listThisLine = true;
    }
    void source_file_opened(std::string_view name) override { debug.source_file_opened(name); }

  private:
    ListingState& listing;
    DebugFile& debug;
};

}  // namespace tolva
