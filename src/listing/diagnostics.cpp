#include "listing/diagnostics.h"

#include <string>

#include "assembly.h"
#include "exit_status.h"
#include "listing/listing.h"
#include "product.h"

namespace tolva {

namespace {

std::string position_line(const Assembly& as, std::string_view message) {
    const InputLevel& top = as.input.top();
    const InputLevel& file = as.input.innermost_file_level();
    std::string line = "\"" + file.name + "\"," + std::to_string(file.lineNumber);
    if (top.is_macro()) line += " (" + top.name + ")";
    line.append(" : ").append(message).append(".\n");
    return line;
}

std::string echo_line(const Assembly& as) {
    std::string line = std::to_string(as.input.top().lineNumber) + ":";
    std::string_view text(as.input.lineBuffer.data());
    line.append(text.empty() ? "\n" : text);
    return line;
}

}  // namespace

void print_console_and_listing(Assembly& as, std::string_view line) {
    as.platform.standard_output().write(line);
    if (as.listing.is_file()) {
        as.listing.listingStream->write(line);
        listing_line_done(as.listing, as.options);
    }
}

void print_diagnostic(Assembly& as, std::string_view message) {
    if (as.input.empty()) {
        std::string line(productName);
        line.append(" : ").append(message).append(".\n");
        print_console_and_listing(as, line);
        return;
    }
    std::string echo = echo_line(as);
    std::string position = position_line(as, message);
    as.platform.standard_output().write(echo);
    as.platform.standard_output().write(position);
    if (as.listing.is_file()) {
        as.listing.listingStream->write(echo);
        listing_line_done(as.listing, as.options);
        as.listing.listingStream->write(position);
        listing_line_done(as.listing, as.options);
    }
}

namespace {

/// A pass that reaches this many errors is not worth finishing: sources that
/// expand into errors exponentially (a macro or file that calls itself twice)
/// would otherwise run for hours.
constexpr uint32_t errorLimit = 100000;

/// Ends the pass early once it has reached the error limit.
void check_error_limit(Assembly& as) {
    if (as.pass.errorCount != errorLimit) return;
    print_console_and_listing(as, "Too many errors, the rest of the pass is skipped.\n");
    as.input.abandoned = true;
}

}  // namespace

void report_error(Assembly& as, ErrorCode code) {
    ++as.pass.errorCount;
    as.reportedErrors.push_back({code, as.pass.passIndex, as.input.empty() ? uint16_t{0} : as.input.top().lineNumber});
    as.lexer.give_up_line();
    print_diagnostic(as, error_message(code));
    if (code == ErrorCode::noMemory) throw ExitRequest{exit_status::outOfMemory};
    check_error_limit(as);
}

void report_read_error(Assembly& as, std::string_view fileName) {
    ++as.pass.errorCount;
    std::string line = "Error reading input file ";
    line.append(fileName).append(".\n");
    print_console_and_listing(as, line);
    check_error_limit(as);
}

}  // namespace tolva
