/*
 * Copies the state that a silent pass changes and puts it back in two separate steps.
 * restore_listing returns the listing fields alone and restore the rest, so a caller can keep a
 * repeated run's symbols and image and still undo its effect on the page position and title.
 */
#include "library/run_snapshot.h"

#include "assembly.h"

namespace tolva {

RunSnapshot::RunSnapshot(const Assembly& as)
    : definitions(as.symbols.definitions()), image(as.image), location(as.location), pass(as.pass),
      dataDirectives(as.dataDirectives), pageNumber(as.listing.pageNumber), lineOnPage(as.listing.lineOnPage),
      title(as.listing.title), listingLevel(as.listing.listingLevel), listingStarted(as.listing.listingStarted),
      definedAnswers(as.conditionals.definedAnswers) {}

void RunSnapshot::restore_listing(ListingState& listing) const {
    listing.pageNumber = pageNumber;
    listing.lineOnPage = lineOnPage;
    listing.title = title;
    listing.listingLevel = listingLevel;
    listing.listingStarted = listingStarted;
}

void RunSnapshot::restore(Assembly& as) const {
    as.symbols.restore(definitions);
    as.image = image;
    as.location = location;
    as.pass = pass;
    as.dataDirectives = dataDirectives;
    as.conditionals.definedAnswers = definedAnswers;
}

}  // namespace tolva
