#pragma once
// Writing into the listing and keeping its pages.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolva {

struct AssemblerOptions;
struct ListingState;
struct StatementRecord;

/// A statement's line shows at most this many of its bytes.
inline constexpr size_t listedStatementBytes = 8;

/// Writes text into the listing: the primitive of the listing's own files.
void write_listing(ListingState& listing, std::string_view text);

/// A summary the console shows too (of a pass, or why the object file was not
/// written), copied into a listing file; a listing on the console has it already.
void copy_to_listing_file(ListingState& listing, std::string_view text);

/// What a listing file says of the binary file written: the summary, the
/// program's start address as a counted line unless `startLine` is empty, and
/// the end of the page.
void list_binary_summary(ListingState& listing, const AssemblerOptions& options, std::string_view summary,
                         std::string_view startLine);

/// Ends the listing's last page with a form feed, when no object file is written.
void end_last_page(ListingState& listing);

/// Writes the listing line of an assembled statement, when its line is to be
/// listed: the value, or the location, the bytes and the clocks with "-c";
/// then the text.
void list_statement(ListingState& listing, const AssemblerOptions& options, const StatementRecord& statement);

/// Writes `line`, a C string in the line buffer, in the struct form when the
/// listing level is above 0: the offset as "%04x =" and 18 spaces, or 24
/// spaces without one, 5 more spaces with "-c", then the text, cut in place
/// to the room for it.
void list_struct_line(ListingState& listing, const AssemblerOptions& options, char* line,
                      std::optional<uint16_t> offset);

/// Counts one listing line and starts a new page, with its header, when the
/// page is full or a new page was requested (`lineOnPage` is -1).
void listing_line_done(ListingState& listing, const AssemblerOptions& options);

/// Writes a title line: the text between two runs of dashes, or a line of
/// dashes for an empty text.
void print_title_line(ListingState& listing, const AssemblerOptions& options, std::string_view text);

}  // namespace tolva
