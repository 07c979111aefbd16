#pragma once
// Reporting problems in the source: numbered diagnostics with their position,
// and the few messages about files that have no number. Each report becomes
// a `Diagnostic` value, which the classic printer shows on standard output
// and in the listing; with "--error-format=gnu" the listing keeps the classic
// form and the GNU printer writes standard error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "input/source_position.h"
#include "line_place.h"
#include "listing/classic_messages.h"
#include "listing/gnu_messages.h"
#include "reporter.h"
#include "symbols/symbol_table.h"
#include "token_span.h"
#include "tolva/assembler_options.h"
#include "tolva/diagnostic.h"
#include "tolva/error_code.h"
#include "tolva/warnings.h"

namespace tolva {

struct InputStack;
struct LexerState;
struct ListingState;
class OutputStream;
struct PassState;

/// An error the pass counted, kept so that tests can assert on codes and lines;
/// the run keeps the whole `Diagnostic` of what it printed beside it.
struct ReportedError {
    ErrorCode code;  // ok for the text of an `error` directive or a warning made an error
    int16_t passIndex;
    uint32_t line;   // line number of the top input level
};

/// Makes the diagnostics, counts them in the pass and hands them to the printers. For the GNU form it listens
/// to the symbol table, to name a redefined label's first definition.
class Diagnostics final : public DefinitionListener, public Reporter {
  public:
    Diagnostics(MessagePrinter& console, OutputStream& errorStream, ListingState& listing,
                const AssemblerOptions& options, InputStack& input, LexerState& lexer, PassState& pass,
                std::vector<ReportedError>& reportedErrors, std::vector<Diagnostic>& shown)
        : classicMessages(console, listing, options), gnuMessages(errorStream), options(options), input(input),
          lexer(lexer), pass(pass), reportedErrors(reportedErrors), shown(shown) {}

    /// Counts the error, gives up the rest of the current line and prints the
    /// diagnostic. ErrorCode::noMemory then ends the run with status 4. Once
    /// the pass has reached the error limit nothing more is counted or printed.
    void report(ErrorCode code) override;
    /// The same with a message of its own, which says more than the code's text.
    void report(ErrorCode code, std::string_view message) override;
    /// Reports a text without a number as an error at the line read: the
    /// program's own, from an `error` directive, or an include of a file the run writes.
    void report_text(std::string_view text) override;
    /// The text of a `warning` directive: two lines like an error's, not
    /// counted; with "--warnings=error" an error of that text.
    void warn(std::string_view text);
    /// A warning of `kind` at the current line, in pass 2 alone (pass 1 may
    /// run several times), unless "--no-warn" turned the kind off. `at`
    /// points into the line buffer for the GNU column; null stands for the
    /// start of the statement. It goes to the console in the classic form,
    /// to standard error in the GNU form, and never into the listing file.
    /// With "--warnings=error" it is an error.
    void warn(Warning kind, std::string_view text, const char* at = nullptr) override;
    /// A warning of `kind` about a line read before, at `place`, in any pass
    /// (the caller makes sure it is printed once), unless the kind is turned off.
    void warn_at(Warning kind, std::string_view text, const LinePlace& place) override;
    /// The current line's place, with the GNU column of `at`.
    LinePlace place_of_line(const char* at) const override;

    /// A source file could not be read to its end: counted as an error of the pass.
    void report_read_error(std::string_view fileName) override;

    /// Whether the pass has counted as many errors as `--max-errors` allows, so
    /// that the rest of it is skipped: what the lines not read would have closed
    /// (a condition, a macro definition) or defined is no error of the source.
    bool error_limit_reached() const;

    /// A name that pass 1 used and nothing defined, at its first use: printed in
    /// the GNU form only, as the symbol report writes the classic line.
    void report_undefined_name(const Symbol& symbol);

    /// A line about the run rather than a statement, "Too many errors": the
    /// text with a full stop in the classic form, at the line read in the GNU form.
    void print_message(Severity severity, std::string_view text);
    /// The text of a `message` directive, printed as written in the classic form.
    void print_note(std::string_view text);
    /// A warning about the whole run after the program's name, such as that
    /// forward references did not settle; `subject` names what is at fault in
    /// the GNU form, at `where` when given, else at the line read.
    void print_run_warning(std::string_view text, std::string subject, const std::optional<SourcePosition>& where);
    /// Where the GNU form saw `name` defined first, if it did.
    std::optional<SourcePosition> first_definition(std::string_view name) const;

    // What the next report is about, for the GNU form; the classic form keeps
    // its text. The next report uses them up.
    /// Named after the message: "x.inc (searched: ., lib)", "300, allowed -128 to 255".
    void set_subject(std::string text) override { subject = std::move(text); }
    /// The report's position, for a diagnostic that concerns another line
    /// than the one read (the open `if` at the end of the input).
    void set_position(SourcePosition position) override { positionOverride = std::move(position); }
    /// A note line after the report.
    void add_note(SourcePosition position, std::string text) { notes.push_back({std::move(position), std::move(text)}); }
    /// A note after the report, at the first word of the line read.
    void add_note_at_line(std::string text) override;
    /// The report's column: the start of the field at fault in the line buffer.
    void point_at(const char* field) { focus = field; }
    /// The report's columns: those of the token at fault, when it has a span.
    void point_at(TokenSpan token) override { focusToken = token; }

    /// Whether the GNU form is written, so that its positions must be kept.
    bool keeps_positions() const override { return options.errorFormat == ErrorFormat::gnu; }
    /// Where the top input level's line stands, with the column of `at` when
    /// it points into the line of a file level.
    SourcePosition current_position(const char* at) const override;
    /// The same with the first and last column of `token`, when it has a span in the line of a file level.
    SourcePosition current_position(TokenSpan token) const;

    /// The first use, as the token `name` of the line, of a name not yet
    /// defined, for the GNU form of "Undefined label".
    void note_first_use(const Symbol& symbol, TokenSpan name) {
        if (keeps_positions()) keep_first_use(symbol, name);
    }
    /// A definition in the current line: a later "Redefinition of label" names the first one in a note.
    void defined(const Symbol& symbol) override;
    /// Names a value outside the range from `lowest` to `highest` in the GNU form ("300, allowed -128 to 255").
    void explain_range(int32_t value, int32_t lowest, int32_t highest) override;
    /// Names the symbol of a failed definition (a redefinition, a phase error) in the GNU form.
    void explain_definition_error(std::string_view name, ErrorCode result) override;

    // While pass 1 runs again (`PassState::repeating`) the lines are held, not
    // printed: only the run that settles may show its diagnostics.
    /// Before the first repeated run.
    void begin_holding();
    /// Forgets what the last repeated run held, reports included.
    void drop_held();
    /// Prints what the last repeated run held.
    void show_held();

  private:
    /// Who gives a warning: the program's `warning` directive or the assembler.
    enum class WarningSource : uint8_t { directive, assembler };

    /// Prints the diagnostic, or holds it while pass 1 runs again.
    void show(Diagnostic diagnostic);
    /// A diagnostic of the run at `position`, with the pass and the top input level's line.
    Diagnostic diagnostic_at(Severity severity, ErrorCode code, std::string_view text,
                             SourcePosition position) const;
    /// The macro calls the current line came from, innermost first.
    std::vector<MacroExpansion> expansion_chain() const;
    void report_message(ErrorCode code, std::string_view message);
    void count_error(ErrorCode code);
    /// A warning's two lines, or the error they become with "--warnings=error".
    void print_warning(std::string_view text, const LinePlace& place, WarningSource source);
    void print_warning_as_error(std::string_view text, const LinePlace& place);
    void check_error_limit();
    void forget_report_details();
    void keep_first_use(const Symbol& symbol, TokenSpan name);

    ClassicMessages classicMessages;
    GnuMessages gnuMessages;
    const AssemblerOptions& options;
    InputStack& input;
    LexerState& lexer;
    PassState& pass;
    std::vector<ReportedError>& reportedErrors;
    /// Every diagnostic printed, in the order printed; not those of the repeated pass-1 runs dropped.
    std::vector<Diagnostic>& shown;

    std::vector<Diagnostic> held;
    size_t reportsBeforeHolding = 0;

    std::string subject;
    std::optional<SourcePosition> positionOverride;
    std::vector<DiagnosticNote> notes;
    const char* focus = nullptr;
    /// Set in place of `focus` when a token is at fault.
    TokenSpan focusToken;
    std::unordered_map<const Symbol*, SourcePosition> firstUses;
    /// By the name's collation key: names that collate equal are one name.
    std::unordered_map<std::string, SourcePosition> firstDefinitions;
};

}  // namespace tolva
