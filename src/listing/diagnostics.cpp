#include "listing/diagnostics.h"

#include <string>

#include "assembler_options.h"
#include "exit_status.h"
#include "input/input_stack.h"
#include "listing/listing.h"
#include "listing/listing_state.h"
#include "operand/lexer_state.h"
#include "pass_state.h"
#include "platform/platform.h"
#include "product.h"

namespace tolva {

namespace {

std::string position_line(const InputStack& input, std::string_view message) {
    const InputLevel& top = input.top();
    const InputLevel& file = input.innermost_file_level();
    std::string line = "\"" + file.name + "\"," + std::to_string(file.lineNumber);
    if (top.is_macro()) line += " (" + top.name + ")";
    line.append(" : ").append(message).append(".\n");
    return line;
}

std::string echo_line(const InputStack& input) {
    std::string line = std::to_string(input.top().lineNumber) + ":";
    std::string_view text(input.lineBuffer.data());
    line.append(text.empty() ? "\n" : text);
    return line;
}

}  // namespace

void Diagnostics::write_to_listing(std::string_view line) {
    listing.listingStream->write(line);
    listing_line_done(listing, options);
}

void Diagnostics::print_console_and_listing(std::string_view line) {
    if (pass.repeating) {
        held.emplace_back(line);
        return;
    }
    console.write(line);
    if (listing.is_file()) write_to_listing(line);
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
    const std::vector<std::string> lines = std::move(held);
    held.clear();
    for (const std::string& line : lines) print_console_and_listing(line);
}

void Diagnostics::print_diagnostic(std::string_view message) {
    if (input.empty()) {
        std::string line(productName);
        line.append(" : ").append(message).append(".\n");
        print_console_and_listing(line);
        return;
    }
    print_console_and_listing(echo_line(input));
    print_console_and_listing(position_line(input, message));
}

/// Ends the pass early once it has reached the error limit: sources that
/// expand into errors exponentially (a macro or file that calls itself twice)
/// would otherwise run for hours.
void Diagnostics::check_error_limit() {
    if (options.errorLimit == 0 || pass.errorCount != options.errorLimit) return;
    print_console_and_listing("Too many errors, the rest of the pass is skipped.\n");
    input.abandoned = true;
}

void Diagnostics::report(ErrorCode code) {
    ++pass.errorCount;
    reportedErrors.push_back({code, pass.passIndex, input.empty() ? uint16_t{0} : input.top().lineNumber});
    lexer.give_up_line();
    print_diagnostic(error_message(code));
    subject.clear();
    if (code == ErrorCode::noMemory) throw ExitRequest{exit_status::outOfMemory};
    check_error_limit();
}

void Diagnostics::report_read_error(std::string_view fileName) {
    ++pass.errorCount;
    std::string line = "Error reading input file ";
    line.append(fileName).append(".\n");
    print_console_and_listing(line);
    check_error_limit();
}

}  // namespace tolva
