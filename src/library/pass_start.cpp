/*
 * Puts the parts of a run back to their starting state, so that pass 1, pass 2 and the silent
 * preview of pass 2 can each read the source from the top.
 */
#include "library/pass_start.h"

#include "assembly.h"
#include "statement/chip_selection.h"

namespace tolva {

void begin_pass(Assembly& as, int16_t pass, int16_t listingLevel) {
    as.pass.begin_pass(pass, as.options.lineLimit);
    as.listing.begin_pass(listingLevel);
    as.location.begin_pass();
    select_start_chip(as);
    as.banks.begin_pass();
    as.conditionals.begin_pass(pass);
    as.dataDirectives.begin_pass();
    as.macros.begin_pass();
    as.operands.begin_pass();
    as.forwardReferences.begin_pass();
    // After the location: the first statement's label attribute holds the segment.
    as.statement.reset(as.location.currentSegment);
    as.lexer.begin_pass();
    // Null when the run keeps no records.
    if (as.records != nullptr) as.records->begin_pass();
}

}  // namespace tolva
