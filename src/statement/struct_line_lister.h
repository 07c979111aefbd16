#pragma once
// Lists the lines of a struct definition in the listing as they are read.

#include <cstdint>
#include <optional>

#include "codegen/structs.h"

namespace tolva {

struct AssemblerOptions;
struct InputStack;
struct ListingState;

class StructLineLister final : public StructLineListing {
  public:
    StructLineLister(ListingState& listing, const AssemblerOptions& options, InputStack& input)
        : listing(listing), options(options), input(input) {}

    void list_line(std::optional<uint16_t> offset) override;

  private:
    ListingState& listing;
    const AssemblerOptions& options;
    /// Holds the line just read.
    InputStack& input;
};

}  // namespace tolva
