#pragma once
// The command line: the banner, the usage line and the option help, and the
// parser that fills the options record from the arguments.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "product.h"
#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

/// Room in the help table.
inline constexpr size_t helpTableCapacity = 30;

/// The option help lines, sorted for display.
struct HelpTable {
    std::array<std::string_view, helpTableCapacity> lines{};
    size_t count = 0;

    std::span<const std::string_view> entries() const { return {lines.data(), count}; }
};

/// The display order of help lines: by option letter (the second byte), then
/// "-" before "+", then by the whole text byte by byte.
bool help_line_before(std::string_view a, std::string_view b);

/// Builds a help table from the general, processor-family and object-format
/// lines in that order, keeping what fits in the room of the table, and sorts it.
HelpTable make_help_table(std::span<const std::string_view> generalLines,
                          std::span<const std::string_view> processorLines,
                          std::span<const std::string_view> formatLines);

/// The help table of this assembler.
const HelpTable& help_table();

/// The option summary of a usage line: "-", the letters of the "-" lines with
/// each letter once, then " +" and the letters of the "+" lines if there are any.
std::string option_summary(const HelpTable& table);

/// The banner line "%s  %s\n\n" (banner, two spaces, copyright line, empty line).
std::string banner_line(const AssemblerOptions& options);

/// "Usage: %s [%s] file\n" with the product name and the option summary.
std::string usage_line();

/// "\nOptions:\n" and "\t%s.\n" per help line in display order.
std::string help_text();

/// "\nLong options:\n" and "\t%s.\n" per long option, which only "--help" shows.
std::string long_option_help();

/// Fills the options from the arguments (without the program name). Prints on
/// the platform's standard output and throws ExitRequest{1} when the help or the
/// usage is shown, an option is unknown or the source is missing or named twice.
AssemblerOptions parse_command_line(const std::vector<std::string>& arguments, Platform& platform);

}  // namespace tolva
