#include "listing/listing.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "assembly.h"

namespace tolva {

namespace {

/// Above this width the page header also carries the copyright notice.
constexpr int narrowHeaderWidth = 90;

void write_header_line(Assembly& as) {
    const AssemblerOptions& options = as.options;
    int width = options.pageWidth;
    std::string line = options.banner;
    int spaces = width - static_cast<int>(options.banner.size()) - 10;
    if (width > narrowHeaderWidth) {
        line.append("  ").append(copyrightLine);
        spaces -= static_cast<int>(copyrightLine.size()) + 2;
    }
    line.append(static_cast<size_t>(std::max(spaces, 0)), ' ');
    char page[32];
    std::snprintf(page, sizeof page, "Page %4d\n", as.listing.pageNumber);
    line.append(page);
    write_listing(as, line);
}

void start_new_page(Assembly& as) {
    ListingState& listing = as.listing;
    listing.lineOnPage = 0;
    ++listing.pageNumber;
    if (listing.pageNumber != 1) write_listing(as, "\f");
    write_header_line(as);
    print_title_line(as, listing.title);
    write_listing(as, "\n");
}

}  // namespace

void write_listing(Assembly& as, std::string_view text) {
    if (as.listing.listingStream != nullptr) as.listing.listingStream->write(text);
}

void listing_line_done(Assembly& as) {
    ListingState& listing = as.listing;
    as.listingStarted = true;
    if (listing.lineOnPage == -1) {
        start_new_page(as);
        return;
    }
    uint16_t height = as.options.pageHeight;
    if (height == 0) return;
    int16_t before = listing.lineOnPage++;
    if (before >= height - 4) start_new_page(as);
}

void print_title_line(Assembly& as, std::string_view text) {
    int width = as.options.pageWidth;
    std::string line;
    if (text.empty()) {
        line.assign(static_cast<size_t>(width), '-');
    } else {
        int room = width - static_cast<int>(text.size()) - 3;
        line.assign(static_cast<size_t>(std::max(room / 2, 0)), '-');
        line.append(" ").append(text).append(" ");
        line.append(static_cast<size_t>(std::max((room + 1) / 2, 0)), '-');
    }
    line.append("\n");
    write_listing(as, line);
}

}  // namespace tolva
