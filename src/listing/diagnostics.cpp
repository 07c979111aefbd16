#include "listing/diagnostics.h"

#include <string>

#include "ascii.h"
#include "assembler_options.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "listing/listing.h"
#include "listing/listing_state.h"
#include "operand/lexer_state.h"
#include "pass_state.h"
#include "platform/platform.h"
#include "product.h"
#include "statement/symbol_table.h"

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

std::string position_line(const InputStack& input, std::string_view message) {
    std::string line = position_text(input);
    line.append(" : ").append(message).append(".\n");
    return line;
}

std::string echo_line(const InputStack& input) {
    std::string line = std::to_string(input.top().lineNumber) + ":";
    std::string_view text(input.lineBuffer.data());
    line.append(text.empty() ? "\n" : text);
    return line;
}

/// "file:line:column: kind: text", without the parts that are not known.
std::string gnu_line(const SourcePosition& position, std::string_view kind, std::string_view text) {
    std::string line = position.file.empty() ? std::string(productName) : position.file;
    if (position.line != 0) {
        line += ':' + std::to_string(position.line);
        if (position.column != 0) line += ':' + std::to_string(position.column);
    }
    line.append(": ").append(kind).append(": ").append(text).append("\n");
    return line;
}

/// The classic message text without its closing period and line end.
std::string_view without_period(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '.')) line.remove_suffix(1);
    return line;
}

}  // namespace

void Diagnostics::write_to_listing(std::string_view line) {
    listing.listingStream->write(line);
    listing_line_done(listing, options);
}

void Diagnostics::emit(Channel channel, std::string_view line) {
    if (pass.repeating) {
        held.emplace_back(channel, std::string(line));
        return;
    }
    switch (channel) {
        case Channel::consoleAndListing:
            console.write(line);
            if (listing.is_file()) write_to_listing(line);
            break;
        case Channel::consoleOnly:
            console.write(line);
            break;
        case Channel::listingOnly:
            if (listing.is_file()) write_to_listing(line);
            break;
        case Channel::errorStream:
            errorStream.write(line);
            break;
    }
}

Diagnostics::Channel Diagnostics::classic_channel() const {
    return keeps_positions() ? Channel::listingOnly : Channel::consoleAndListing;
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
    const std::vector<std::pair<Channel, std::string>> lines = std::move(held);
    held.clear();
    for (const auto& [channel, line] : lines) emit(channel, line);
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
    }
    return position;
}

void Diagnostics::print_classic(std::string_view message) {
    if (input.empty()) {
        std::string line(productName);
        line.append(" : ").append(message).append(".\n");
        emit(classic_channel(), line);
        return;
    }
    emit(classic_channel(), echo_line(input));
    emit(classic_channel(), position_line(input, message));
}

void Diagnostics::print_expansion_notes() {
    // Innermost first: each macro level was called from the line of the level below it.
    for (size_t level = input.levels.size(); level-- > 1;) {
        if (!input.levels[level].is_macro()) break;
        emit(Channel::errorStream, gnu_line(position_of(input.levels[level - 1]), "note",
                                            "in expansion of macro '" + input.levels[level].name + "'"));
    }
}

void Diagnostics::print_gnu_error(std::string_view message, const char* at) {
    const SourcePosition position = positionOverride ? *positionOverride : current_position(at);
    std::string text(message);
    if (!subject.empty()) text.append(": ").append(subject);
    emit(Channel::errorStream, gnu_line(position, "error", text));
    if (!positionOverride) print_expansion_notes();
    for (const auto& [notePosition, note] : notes) emit(Channel::errorStream, gnu_line(notePosition, "note", note));
}

void Diagnostics::forget_report_details() {
    subject.clear();
    positionOverride.reset();
    notes.clear();
    focus = nullptr;
}

/// Ends the pass early once it has reached the error limit: sources that
/// expand into errors exponentially (a macro or file that calls itself twice)
/// would otherwise run for hours.
void Diagnostics::check_error_limit() {
    if (options.errorLimit == 0 || pass.errorCount != options.errorLimit) return;
    print_message("Too many errors, the rest of the pass is skipped.\n", "note",
                  "Too many errors, the rest of the pass is skipped");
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
    if (input.empty()) return LinePlace{"", std::string(productName), current_position(nullptr)};
    return LinePlace{echo_line(input), position_text(input), current_position(at)};
}

void Diagnostics::print_warning(std::string_view text, const LinePlace& place, WarningSource source) {
    if (options.warningsAsErrors) {
        print_warning_as_error(text, place);
        return;
    }
    // The assembler's own warnings stay out of the listing file, which is
    // an output file as the program's `warning` directive has always written it.
    const bool intoListing = source == WarningSource::directive;
    const std::string classicLine = place.position + " : Warning: " + std::string(text) + ".\n";
    if (keeps_positions()) {
        if (intoListing) {
            if (!place.echo.empty()) emit(Channel::listingOnly, place.echo);
            emit(Channel::listingOnly, classicLine);
        }
        emit(Channel::errorStream, gnu_line(place.where, "warning", text));
        return;
    }
    const Channel channel = intoListing ? Channel::consoleAndListing : Channel::consoleOnly;
    if (!place.echo.empty()) emit(channel, place.echo);
    emit(channel, classicLine);
}

/// Printed like an error but without giving up the rest of the line, so that
/// the line assembles as it would with the warning, and without the details
/// a report in the making may have set.
void Diagnostics::print_warning_as_error(std::string_view text, const LinePlace& place) {
    if (error_limit_reached()) return;
    count_error(ErrorCode::ok);
    if (!place.echo.empty()) emit(classic_channel(), place.echo);
    emit(classic_channel(), place.position + " : " + std::string(text) + ".\n");
    if (keeps_positions()) {
        emit(Channel::errorStream, gnu_line(place.where, "error", text));
        print_expansion_notes();
    }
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
    const char* const at = focus;
    lexer.give_up_line();
    print_classic(message);
    if (keeps_positions()) print_gnu_error(message, at);
    forget_report_details();
    if (code == ErrorCode::noMemory) throw ExitRequest{exit_status::outOfMemory};
    check_error_limit();
}

void Diagnostics::report_read_error(std::string_view fileName) {
    if (error_limit_reached()) return;
    ++pass.errorCount;
    std::string line = "Error reading input file ";
    line.append(fileName).append(".\n");
    print_message(line, "error", without_period(line));
    check_error_limit();
}

void Diagnostics::report_undefined_name(const Symbol& symbol) {
    const auto found = firstUses.find(&symbol);
    const SourcePosition position = found != firstUses.end()
                                        ? found->second
                                        : SourcePosition{options.sourceName, static_cast<uint32_t>(symbol.value), 0};
    emit(Channel::errorStream, gnu_line(position, "error", "Undefined label '" + symbol.name + "'"));
}

void Diagnostics::print_message(std::string_view classicLine, std::string_view kind, std::string_view text,
                                const std::optional<SourcePosition>& where) {
    emit(classic_channel(), classicLine);
    if (keeps_positions()) emit(Channel::errorStream, gnu_line(where ? *where : current_position(nullptr), kind, text));
}

std::optional<SourcePosition> Diagnostics::first_definition(std::string_view name) const {
    const auto found = firstDefinitions.find(collation_key(name));
    if (found == firstDefinitions.end()) return std::nullopt;
    return found->second;
}

void Diagnostics::keep_first_use(const Symbol& symbol, const char* at) {
    firstUses.try_emplace(&symbol, current_position(at));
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

void Diagnostics::explain_numeral(std::string_view numeral, uint32_t radix) {
    if (keeps_positions()) {
        set_subject("'" + std::string(numeral) + "' has a digit outside radix " + std::to_string(radix));
    }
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
