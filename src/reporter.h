#pragma once
// What a part of the assembler needs to report a problem in the source,
// without the printing behind it: reading the input reports through this
// and does not know the listing.

#include <string>
#include <string_view>

#include "tolva/error_code.h"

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

  protected:
    ~Reporter() = default;
};

}  // namespace tolva
