#pragma once
// Writing into the listing and keeping its pages.

#include <string_view>

namespace tolva {

struct Assembly;

/// Writes text into the listing stream.
void write_listing(Assembly& as, std::string_view text);

/// Writes the listing line of the statement just assembled, when its line is
/// to be listed: the location, the bytes, the clocks with "-c", and the text.
void list_source_line(Assembly& as);

/// Counts one listing line and starts a new page, with its header, when the
/// page is full or a new page was requested (`lineOnPage` is -1).
void listing_line_done(Assembly& as);

/// Writes a title line: the text between two runs of dashes, or a line of
/// dashes for an empty text.
void print_title_line(Assembly& as, std::string_view text);

}  // namespace tolva
