#include "listing/diagnostics.h"

#include <string>

#include "ascii.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "operand/lexer_state.h"
#include "pass_state.h"
#include "product.h"
#include "symbols/symbol_table.h"
#include "tolva/assembler_options.h"

namespace tolva {

namespace {

/// "file",line of the classic form, with the macro in parentheses.
std::string position_text(const InputStack& input) {
    const InputLevel& top = input.top();
    const InputLevel& file = input.innermost_file_level();
    std::string text = "\"" + file.name + "\"," + std::to_string(file.lineNumber);
    if (top.is_macro()) text += " (" + top.name + ")";
    return text;
}

std::string echo_line(const InputStack& input) {
    std::string line = std::to_string(input.top().lineNumber) + ":";
    std::string_view text(input.lineBuffer.data());
    line.append(text.empty() ? "\n" : text);
    return line;
}

/// The last byte of the word that starts at `at`, which ends before a blank,
/// a comma, a semicolon or the end of the line; `at` itself when no word starts there.
const char* last_of_word(const char* at, const char* lineEnd) {
    const char* end = at;
    while (end < lineEnd && *end != '\0' && !ascii::is_space(*end) && *end != ',' && *end != ';') ++end;
    return end == at ? at : end - 1;
}

/// The classic form of a diagnostic about the line read: its echo and place.
ClassicForm classic_form_of_line(const InputStack& input, std::string_view text) {
    if (input.empty()) return ClassicForm{"", std::string(productName), std::string(text)};
    return ClassicForm{echo_line(input), position_text(input), std::string(text)};
}

}  // namespace

void Diagnostics::show(Diagnostic diagnostic) {
    if (pass.repeating) {
        held.push_back(std::move(diagnostic));
        return;
    }
    classicMessages.print(diagnostic);
    if (keeps_positions()) gnuMessages.print(diagnostic);
    shown.push_back(std::move(diagnostic));
}

void Diagnostics::begin_holding() {
    held.clear();
    reportsBeforeHolding = reportedErrors.size();
}

void Diagnostics::drop_held() {
    held.clear();
    reportedErrors.resize(reportsBeforeHolding);
}

void Diagnostics::show_held() {
    std::vector<Diagnostic> diagnostics = std::move(held);
    held.clear();
    for (Diagnostic& diagnostic : diagnostics) show(std::move(diagnostic));
}

SourcePosition Diagnostics::current_position(const char* at) const {
    if (input.empty()) return SourcePosition{options.sourceName, 0, 0};
    const InputLevel& top = input.top();
    SourcePosition position = position_of(top);
    const char* const line = input.lineBuffer.data();
    // A macro line is the body with its parameters replaced: its columns are
    // not those of the definition.
    if (!top.is_macro() && at != nullptr && at >= line && at < line + input.lineBuffer.size()) {
        at = ascii::skip_blanks(at);
        position.column = static_cast<uint32_t>(at - line + 1);
        position.lastColumn = static_cast<uint32_t>(last_of_word(at, line + input.lineBuffer.size()) - line + 1);
    }
    return position;
}

SourcePosition Diagnostics::current_position(TokenSpan token) const {
    if (!token.known() || input.empty()) return current_position(nullptr);
    SourcePosition position = position_of(input.top());
    const char* const line = input.lineBuffer.data();
    if (!input.top().is_macro() && token.start >= line && token.start < line + input.lineBuffer.size()) {
        position.column = static_cast<uint32_t>(token.start - line + 1);
        position.lastColumn = static_cast<uint32_t>(position.column + (token.length == 0 ? 0 : token.length - 1));
    }
    return position;
}

Diagnostic Diagnostics::diagnostic_at(Severity severity, ErrorCode code, std::string_view text,
                                      SourcePosition position) const {
    Diagnostic diagnostic;
    diagnostic.code = code;
    diagnostic.severity = severity;
    diagnostic.text = text;
    diagnostic.position = std::move(position);
    diagnostic.passIndex = pass.passIndex;
    diagnostic.inputLine = input.empty() ? 0 : input.top().lineNumber;
    return diagnostic;
}

std::vector<MacroExpansion> Diagnostics::expansion_chain() const {
    std::vector<MacroExpansion> chain;
    // Each macro level was called from the line of the level below it.
    for (size_t level = input.levels.size(); level-- > 1;) {
        if (!input.levels[level].is_macro()) break;
        chain.push_back({input.levels[level].name, position_of(input.levels[level - 1])});
    }
    return chain;
}

void Diagnostics::forget_report_details() {
    subject.clear();
    positionOverride.reset();
    notes.clear();
    focus = nullptr;
    focusToken = {};
}

/// Ends the pass early once it has reached the error limit: sources that
/// expand into errors exponentially (a macro or file that calls itself twice)
/// would otherwise run for hours.
void Diagnostics::check_error_limit() {
    if (options.errorLimit == 0 || pass.errorCount != options.errorLimit) return;
    print_message(Severity::note, "Too many errors, the rest of the pass is skipped");
    input.abandoned = true;
}

bool Diagnostics::error_limit_reached() const {
    return options.errorLimit != 0 && pass.errorCount >= options.errorLimit;
}

void Diagnostics::report(ErrorCode code) { report_message(code, error_message(code)); }

void Diagnostics::report(ErrorCode code, std::string_view message) { report_message(code, message); }

void Diagnostics::report_text(std::string_view text) {
    // The column of the directive's word, after the blanks that open the line.
    point_at(input.lineBuffer.data());
    report_message(ErrorCode::ok, text);
}

void Diagnostics::warn(std::string_view text) {
    print_warning(text, place_of_line(input.lineBuffer.data()), WarningSource::directive);
}

void Diagnostics::warn(Warning kind, std::string_view text, const char* at) {
    if (pass.passIndex == 0 || options.disabledWarnings.contains(kind)) return;
    print_warning(text, place_of_line(at != nullptr ? at : input.lineBuffer.data()), WarningSource::assembler);
}

void Diagnostics::warn_at(Warning kind, std::string_view text, const LinePlace& place) {
    if (!options.disabledWarnings.contains(kind)) print_warning(text, place, WarningSource::assembler);
}

LinePlace Diagnostics::place_of_line(const char* at) const {
    ClassicForm form = classic_form_of_line(input, "");
    return LinePlace{std::move(form.echo), std::move(form.place), current_position(at)};
}

void Diagnostics::print_warning(std::string_view text, const LinePlace& place, WarningSource source) {
    if (options.warningsAsErrors) {
        print_warning_as_error(text, place);
        return;
    }
    // The assembler's own warnings stay out of the listing file, which is
    // an output file as the program's `warning` directive has always written it.
    Diagnostic warning = diagnostic_at(Severity::warning, ErrorCode::ok, text, place.where);
    warning.classic = {place.echo, place.position, "Warning: " + std::string(text), true,
                       source == WarningSource::directive ? ClassicReach::consoleAndListing : ClassicReach::consoleOnly};
    show(std::move(warning));
}

/// Printed like an error but without giving up the rest of the line, so that
/// the line assembles as it would with the warning, and without the details
/// a report in the making may have set.
void Diagnostics::print_warning_as_error(std::string_view text, const LinePlace& place) {
    if (error_limit_reached()) return;
    count_error(ErrorCode::ok);
    Diagnostic error = diagnostic_at(Severity::error, ErrorCode::ok, text, place.where);
    error.expansions = expansion_chain();
    error.classic = {place.echo, place.position, std::string(text), true, ClassicReach::consoleAndListing};
    show(std::move(error));
    check_error_limit();
}

void Diagnostics::count_error(ErrorCode code) {
    ++pass.errorCount;
    reportedErrors.push_back({code, pass.passIndex, input.empty() ? uint16_t{0} : input.top().lineNumber});
}

void Diagnostics::report_message(ErrorCode code, std::string_view message) {
    if (code != ErrorCode::noMemory && error_limit_reached()) {
        forget_report_details();
        return;
    }
    count_error(code);
    lexer.give_up_line();
    Diagnostic error = diagnostic_at(Severity::error, code, message,
                                     positionOverride     ? *positionOverride
                                     : focusToken.known() ? current_position(focusToken)
                                                          : current_position(focus));
    error.subject = std::move(subject);
    // A report about another line than the one read comes from no macro call.
    if (!positionOverride) error.expansions = expansion_chain();
    error.notes = std::move(notes);
    error.classic = classic_form_of_line(input, message);
    forget_report_details();
    show(std::move(error));
    if (code == ErrorCode::noMemory) throw ExitRequest{exit_status::outOfMemory};
    check_error_limit();
}

void Diagnostics::report_read_error(std::string_view fileName) {
    if (error_limit_reached()) return;
    ++pass.errorCount;
    print_message(Severity::error, "Error reading input file " + std::string(fileName));
    check_error_limit();
}

void Diagnostics::report_undefined_name(const Symbol& symbol) {
    const auto found = firstUses.find(&symbol);
    const SourcePosition position = found != firstUses.end()
                                        ? found->second
                                        : SourcePosition{options.sourceName, static_cast<uint32_t>(symbol.value), 0};
    Diagnostic error =
        diagnostic_at(Severity::error, ErrorCode::undefinedLabel, "Undefined label '" + symbol.name + "'", position);
    // The symbol report writes the classic line.
    error.classic.reach = ClassicReach::none;
    show(std::move(error));
}

void Diagnostics::print_message(Severity severity, std::string_view text) {
    Diagnostic message = diagnostic_at(severity, ErrorCode::ok, text, current_position(nullptr));
    message.classic.text = text;
    show(std::move(message));
}

void Diagnostics::print_note(std::string_view text) {
    Diagnostic note = diagnostic_at(Severity::note, ErrorCode::ok, text, current_position(nullptr));
    note.classic.text = text;
    note.classic.fullStop = false;
    show(std::move(note));
}

void Diagnostics::print_run_warning(std::string_view text, std::string subject,
                                    const std::optional<SourcePosition>& where) {
    Diagnostic warning = diagnostic_at(Severity::warning, ErrorCode::ok, text, where ? *where : current_position(nullptr));
    warning.subject = std::move(subject);
    warning.classic.place = productName;
    warning.classic.text = text;
    show(std::move(warning));
}

std::optional<SourcePosition> Diagnostics::first_definition(std::string_view name) const {
    const auto found = firstDefinitions.find(collation_key(name));
    if (found == firstDefinitions.end()) return std::nullopt;
    return found->second;
}

void Diagnostics::keep_first_use(const Symbol& symbol, TokenSpan name) {
    firstUses.try_emplace(&symbol, current_position(name));
}

void Diagnostics::defined(const Symbol& symbol) {
    // Only constants and macros can be defined twice; a name is defined at the start of its line.
    if (pass.passIndex != 0 || (symbol.type != SymbolType::constant && symbol.type != SymbolType::macro)) return;
    firstDefinitions.try_emplace(collation_key(symbol.name), current_position(input.lineBuffer.data()));
}

void Diagnostics::explain_range(int32_t value, int32_t lowest, int32_t highest) {
    if (keeps_positions()) {
        set_subject(std::to_string(value) + ", allowed " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
}

void Diagnostics::add_note_at_line(std::string text) {
    add_note(current_position(input.lineBuffer.data()), std::move(text));
}

void Diagnostics::explain_definition_error(std::string_view name, ErrorCode result) {
    if (!keeps_positions() || name.empty() || !subject.empty()) return;
    if (result != ErrorCode::redefinition && result != ErrorCode::phaseError) return;
    set_subject("'" + std::string(name) + "'");
    const auto found = firstDefinitions.find(collation_key(name));
    if (result == ErrorCode::redefinition && found != firstDefinitions.end()) {
        add_note(found->second, "first defined here");
    }
}

}  // namespace tolva
