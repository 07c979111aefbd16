#pragma once
// Reporting problems in the source: numbered diagnostics with their position,
// and the few messages about files that have no number.

#include <string_view>

#include "error_code.h"

namespace tolva {

struct Assembly;

/// Counts the error, gives up the rest of the current line and prints the
/// diagnostic. ErrorCode::noMemory then ends the run with status 4.
void report_error(Assembly& as, ErrorCode code);

/// Prints one diagnostic for the message in the form that fits the input stack,
/// on standard output and, when the listing is a file, into the listing.
void print_diagnostic(Assembly& as, std::string_view message);

/// Writes a line on standard output and, when the listing is a file, into the
/// listing, where it is counted on the page.
void print_console_and_listing(Assembly& as, std::string_view line);

/// A source file could not be read to its end: counted as an error of the pass.
void report_read_error(Assembly& as, std::string_view fileName);

}  // namespace tolva
