#pragma once
// Reporting problems in the source: numbered diagnostics with their position,
// and the few messages about files that have no number.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error_code.h"

namespace tolva {

struct AssemblerOptions;
struct InputStack;
struct LexerState;
struct ListingState;
class OutputStream;
struct PassState;

/// One reported diagnostic, kept so that tests can assert on codes.
struct ReportedError {
    ErrorCode code;
    int16_t passIndex;
    uint16_t line;   // line number of the top input level
};

/// Prints diagnostics on the console and into the listing, and counts them in the pass.
class Diagnostics {
  public:
    Diagnostics(OutputStream& console, ListingState& listing, const AssemblerOptions& options, InputStack& input,
                LexerState& lexer, PassState& pass, std::vector<ReportedError>& reportedErrors)
        : console(console), listing(listing), options(options), input(input), lexer(lexer), pass(pass),
          reportedErrors(reportedErrors) {}

    /// Counts the error, gives up the rest of the current line and prints the
    /// diagnostic. ErrorCode::noMemory then ends the run with status 4.
    void report(ErrorCode code);

    /// What the next report is about ("x.inc (searched: ., lib)", "300, allowed
    /// -128 to 255"), named after its message in the GNU form; the classic form
    /// keeps its text. The next report uses it up.
    void set_subject(std::string text) { subject = std::move(text); }

    /// A source file could not be read to its end: counted as an error of the pass.
    void report_read_error(std::string_view fileName);

    /// Prints one diagnostic for the message in the form that fits the input stack,
    /// on standard output and, when the listing is a file, into the listing.
    void print_diagnostic(std::string_view message);

    /// Writes a line on standard output and, when the listing is a file, into the
    /// listing, where it is counted on the page; holds it while pass 1 runs again.
    void print_console_and_listing(std::string_view line);

    // While pass 1 runs again (`PassState::repeating`) the lines are held, not
    // printed: only the run that settles may show its diagnostics.
    /// Before the first repeated run.
    void begin_holding();
    /// Forgets what the last repeated run held, reports included.
    void drop_held();
    /// Prints what the last repeated run held.
    void show_held();

  private:
    void write_to_listing(std::string_view line);
    void check_error_limit();

    OutputStream& console;
    ListingState& listing;
    const AssemblerOptions& options;
    InputStack& input;
    LexerState& lexer;
    PassState& pass;
    std::vector<ReportedError>& reportedErrors;
    std::vector<std::string> held;
    std::string subject;
    size_t reportsBeforeHolding = 0;
};

}  // namespace tolva
