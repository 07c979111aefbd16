#pragma once
// What a pass that runs without output (pass 1 again, or pass 2 ahead of
// time) changes, kept so that the run can be put back as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/data_directives.h"
#include "codegen/location.h"
#include "codegen/memory_image.h"
#include "pass_state.h"
#include "symbols/symbol_table.h"

namespace tolva {

struct Assembly;
struct ListingState;

struct RunSnapshot {
    explicit RunSnapshot(const Assembly& as);

    /// The listing was silent meanwhile; its page position and title are put back.
    void restore_listing(ListingState& listing) const;

    /// Puts back the symbols' definitions, the memory image, the location, the
    /// pass's counts, the `ifdef` answers and the data directives' state.
    void restore(Assembly& as) const;

    std::vector<SymbolTable::Definition> definitions;
    MemoryImage image;
    Location location;
    PassState pass;
    DataDirectiveState dataDirectives;
    int16_t pageNumber;
    int16_t lineOnPage;
    std::string title;
    int16_t listingLevel;
    bool listingStarted;
    /// Pass 2 replays the `ifdef` answers of the run whose layout it takes.
    std::vector<bool> definedAnswers;
};

}  // namespace tolva
