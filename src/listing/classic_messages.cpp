/*
 * Prints a diagnostic as an optional echo line and a message line. The destinations are chosen
 * once, from the error format and the diagnostic's reach, and write_line applies them to both
 * lines.
 */
#include "listing/classic_messages.h"

#include <string>

#include "listing/listing.h"
#include "listing/listing_state.h"
#include "listing/message_printer.h"
#include "tolva/assembler_options.h"

namespace tolva {

namespace {

// Place "a.asm",12 and text Bad value with fullStop give "a.asm",12 : Bad value. and a newline; an
// empty place drops the separator too.
std::string message_line(const ClassicForm& form) {
    std::string line = form.place;
    if (!line.empty()) line.append(" : ");
    line.append(form.text);
    if (form.fullStop) line.push_back('.');
    line.push_back('\n');
    return line;
}

}  // namespace

void ClassicMessages::print(const Diagnostic& diagnostic) {
    const ClassicForm& form = diagnostic.classic;
    if (form.reach == ClassicReach::none) return;
    const bool toConsole = options.errorFormat == ErrorFormat::classic;
    const bool toListing = form.reach == ClassicReach::consoleAndListing && listing.is_file();
    if (!form.echo.empty()) write_line(form.echo, toConsole, toListing);
    write_line(message_line(form), toConsole, toListing);
}

void ClassicMessages::write_line(std::string_view line, bool toConsole, bool toListing) {
    if (toConsole) console.print(line);
    if (toListing) {
        write_listing(listing, line);
        listing_line_done(listing, options);
    }
}

}  // namespace tolva
