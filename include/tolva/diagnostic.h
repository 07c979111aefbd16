#pragma once
// A diagnostic as a value: what the assembler found, where, and what the two
// printed forms need to show it. The run keeps the values it showed.

#include <cstdint>
#include <string>
#include <vector>

#include "tolva/error_code.h"
#include "tolva/source_span.h"

namespace tolva {

enum class Severity : uint8_t { error, warning, note };

/// A line that follows a diagnostic in the GNU form ("first defined here").
struct DiagnosticNote {
    SourcePosition position;
    std::string text;
};

/// A macro call the diagnostic's line came from.
struct MacroExpansion {
    std::string macro;
    SourcePosition call;
};

/// Which outputs the classic form reaches.
enum class ClassicReach : uint8_t {
    consoleAndListing,
    consoleOnly,  ///< the assembler's own warnings stay out of the listing file
    none,         ///< no classic line: another part of the run writes it
};

/// What the classic form prints: the echo of the line, then
/// `place : text.` (or the text alone when there is no place).
struct ClassicForm {
    std::string echo;   ///< the line's number and text, "12:  mov a,#300\n"; empty for none
    std::string place;  ///< "file",line with the macro in parentheses, or the program's name; may be empty
    std::string text;   ///< as printed after the place: "Warning: " leads a warning's text
    bool fullStop = true;  ///< the program's own notes are printed as written
    ClassicReach reach = ClassicReach::consoleAndListing;
};

struct Diagnostic {
    ErrorCode code = ErrorCode::ok;  ///< ok for a text without a number
    Severity severity = Severity::error;
    std::string text;     ///< the message, as the GNU form prints it after the kind
    std::string subject;  ///< the GNU form's detail after the text: "x.inc (searched: ., lib)"; may be empty
    SourcePosition position;
    /// Innermost first; the GNU form notes each call after the diagnostic.
    std::vector<MacroExpansion> expansions;
    std::vector<DiagnosticNote> notes;
    ClassicForm classic;
    int16_t passIndex = 0;
    uint32_t inputLine = 0;  ///< the line number of the top input level, 0 with no input open
};

}  // namespace tolva
