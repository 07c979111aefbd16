#pragma once
// The command line: the options record every part of the assembler reads, the
// banner, the usage line and the option help, and the parser that fills the
// record from the arguments.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tolva {

inline constexpr std::string_view productName = "Tolva";
inline constexpr std::string_view bannerFamily = " Assembler for i8048/49/50";
inline constexpr std::string_view bannerVersion = " [1.30].";
inline constexpr std::string_view copyrightLine = "Copyright (c) 2026 The Tolva developers";

/// The listing level of a pass for which no listing was requested.
inline constexpr int16_t noListingLevel = -12345;

/// One "-D" definition, in command-line order. The symbol table keeps the
/// first definition of a name, so a repeated name keeps its first value.
struct SymbolDefinition {
    std::string name;
    int32_t value;
};

struct AssemblerOptions {
    std::string banner;            // "Tolva Assembler for i8048/49/50 [1.30]."
    bool verbose = false;
    bool quiet = false;
    bool showCycles = false;
    uint16_t textColumn = 25;      // listing column where the source text starts
    uint16_t pageHeight = 65;      // 0: no paging
    uint16_t pageWidth = 79;
    bool listMacros = false;
    bool symbolTable = false;
    bool usageMap = false;
    bool debugInfo = false;
    uint16_t objectFormat = 0;     // 0 binary, 1 S-records, 2 Intel hex
    uint8_t fillByte = 0xFF;
    bool ignoreCase = false;
    int16_t pass1ListingLevel = 0;  // noListingLevel after parsing when no listing
    int16_t pass2ListingLevel = 0;
    bool disableOptimizations = false;  // "-n": the run starts with optimizationState 1
    std::string includePath = ";";      // entries separated by ";", the first one empty
    std::string sourceName;        // once located, the name under which the source was found
    std::string objectName;
    std::string listingName;       // "-" stands for standard output
    std::string debugName;
    std::string title;
    std::vector<SymbolDefinition> definitions;
};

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

/// Fills the options from the arguments (without the program name). Prints on
/// the platform's standard output and throws ExitRequest{1} when the help or the
/// usage is shown, an option is unknown or the source is missing or named twice.
AssemblerOptions parse_command_line(const std::vector<std::string>& arguments, Platform& platform);

}  // namespace tolva
