#pragma once
// What a part of the assembler needs to report a problem in the source,
// without the printing behind it: reading the input, the macro and the
// conditional directives report through this and do not know the listing.

#include <cstdint>
#include <string>
#include <string_view>

#include "line_place.h"
#include "token_span.h"
#include "tolva/error_code.h"
#include "tolva/source_span.h"
#include "tolva/warnings.h"

namespace tolva {

class Reporter {
  public:
    /// Counts the error, gives up the rest of the current line and shows the diagnostic.
    virtual void report(ErrorCode code) = 0;
    /// The same with a message of its own, which says more than the code's text.
    virtual void report(ErrorCode code, std::string_view message) = 0;
    /// A text without a number, reported as an error at the line read.
    virtual void report_text(std::string_view text) = 0;
    /// A source file could not be read to its end: counted as an error of the pass.
    virtual void report_read_error(std::string_view fileName) = 0;
    /// What the next report is about, named after its message in the GNU form.
    virtual void set_subject(std::string text) = 0;
    /// The next report's columns: those of the token at fault, when it has a span.
    virtual void point_at(TokenSpan token) = 0;

    /// A warning of `kind` at the current line, in pass 2 alone; `at` points
    /// into the line buffer for the GNU column, null for the start of the statement.
    virtual void warn(Warning kind, std::string_view text, const char* at = nullptr) = 0;
    /// A warning of `kind` about a line read before, at `place`, in any pass.
    virtual void warn_at(Warning kind, std::string_view text, const LinePlace& place) = 0;
    /// The current line's place, with the GNU column of `at`, to warn about it later.
    virtual LinePlace place_of_line(const char* at) const = 0;

    /// Whether the GNU form is written, so that positions must be kept for it.
    virtual bool keeps_positions() const = 0;
    /// Where the top input level's line stands, with the column of `at` in the line buffer.
    virtual SourcePosition current_position(const char* at) const = 0;
    /// The next report's position, for a report about another line than the one read.
    virtual void set_position(SourcePosition position) = 0;
    /// Names a value outside the range from `lowest` to `highest` in the GNU form.
    virtual void explain_range(int32_t value, int32_t lowest, int32_t highest) = 0;
    /// Names the symbol of a failed definition (a redefinition, a phase error) in the GNU form.
    virtual void explain_definition_error(std::string_view name, ErrorCode result) = 0;
    /// A note after the next report, at the first word of the line read.
    virtual void add_note_at_line(std::string text) = 0;

  protected:
    ~Reporter() = default;
};

}  // namespace tolva
