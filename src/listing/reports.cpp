#include "listing/reports.h"

#include <cstdio>
#include <string>

#include "codegen/memory_image.h"
#include "listing/diagnostics.h"
#include "listing/listing.h"
#include "listing/listing_state.h"
#include "listing/message_printer.h"
#include "symbols/symbol_table.h"
#include "text_format.h"
#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

namespace {

// Bytes covered by one line of the memory map, and the step from one line's address to the next.
constexpr uint32_t blockSize = 64;

/// A name used in an operand but never defined; its value is the main-file
/// line of the first use.
void report_undefined(Diagnostics& diagnostics, MessagePrinter& console, ListingState& listing,
                      const AssemblerOptions& options, const Symbol& symbol) {
    std::string line = "File ";
    line.append(options.sourceName)
        .append(", Line ")
        .append(std::to_string(symbol.value))
        .append(" : Undefined label ")
        .append(symbol.name)
        .append("\n");
    // The GNU form writes its own line on standard error; the run keeps the diagnostic in both forms.
    if (options.errorFormat == ErrorFormat::classic) console.print(line);
    diagnostics.report_undefined_name(symbol);
    copy_to_listing_file(listing, line);
    listing_line_done(listing, options);
}

// Counts one line per call, however many line ends the text holds.
void write_counted(ListingState& listing, const AssemblerOptions& options, std::string_view text) {
    write_listing(listing, text);
    listing_line_done(listing, options);
}

/// The name as the listing shows it: up to a zero byte, like a C string.
std::string_view shown_name(const Symbol& symbol) { return symbol.name.c_str(); }

/// A value that fits 16 bits (signed or unsigned) shows 4 hex digits, any other 8.
void write_symbol_line(ListingState& listing, const AssemblerOptions& options, const Symbol& symbol) {
    std::string& line = listing.outputLine;
    line.clear();
    append_right(line, shown_name(symbol), 20);
    line += " : $";
    const auto bits = static_cast<uint32_t>(symbol.value);
    // Both branches fill 9 columns, 4 digits and 5 spaces or 8 digits and 1 space, so the decimal
    // column stays in line. 65535 still takes the short form, 65536 the long one.
    if (symbol.value >= -32768 && symbol.value <= 65535) {
        append_hex(line, bits, 4);
        line += "     ";
    } else {
        append_hex(line, bits, 8);
        line += ' ';
    }
    append_decimal(line, symbol.value, 10);
    // The star tells a variable from a constant.
    if (symbol.type == SymbolType::variable) line += "   *";
    line += '\n';
    write_counted(listing, options, line);
}

}  // namespace

uint32_t report_undefined_names(SymbolTable& symbols, Diagnostics& diagnostics, MessagePrinter& console,
                                ListingState& listing,
                                const AssemblerOptions& options) {
    // A scan first checks whether there is any, so that a clean run needs no ordering.
    bool anyUndefined = false;
    symbols.for_each_symbol(
        [&](const Symbol& symbol) { anyUndefined = anyUndefined || symbol.type == SymbolType::undefined; });
    if (!anyUndefined) return 0;
    uint32_t reported = 0;
    symbols.walk_in_order([&](const Symbol& symbol) {
        if (symbol.type != SymbolType::undefined) return;
        report_undefined(diagnostics, console, listing, options, symbol);
        ++reported;
    });
    return reported;
}

void list_symbol_table(SymbolTable& symbols, ListingState& listing, const AssemblerOptions& options) {
    int16_t labelsUsed = 0;
    // Setting `lineOnPage` to -1 makes the next counted line open a page, whatever the page
    // height, so the table starts under a fresh header. If no line has been counted in this pass,
    // the table goes on from where the listing stands.
    if (listing.listingStarted) {
        write_listing(listing, "\n");
        listing.lineOnPage = -1;
        listing_line_done(listing, options);
    }
    print_title_line(listing, options, "Symbol Table");
    listing_line_done(listing, options);
    write_counted(listing, options, "\n");
    // "Symbol" ends in column 20, as the names do, and "Decimal" in column 43, the sum of 20 for
    // the name, 4 for the separator, 9 for the hex field and 10 for the number.
    write_counted(listing, options, "              Symbol   Value        Decimal\n");
    write_counted(listing, options, "\n");
    symbols.walk_in_order([&](const Symbol& symbol) {
        switch (symbol.type) {
        // A macro has no value to show and is left out of the count of labels.
        case SymbolType::macro: {
            std::string& line = listing.outputLine;
            line.clear();
            append_right(line, shown_name(symbol), 20);
            line += " : <macro>\n";
            write_counted(listing, options, line);
            break;
        }
        case SymbolType::constant:
        case SymbolType::variable:
            ++labelsUsed;
            write_symbol_line(listing, options, symbol);
            break;
        case SymbolType::undefined:
        case SymbolType::carried:  // none is left once pass 1 has settled
            break;
        }
    });
    char line[48];
    std::snprintf(line, sizeof line, "\n%d labels used\n\n", labelsUsed);
    write_counted(listing, options, line);
}


// `limit` is the first address not examined and must not exceed 65536, because probed addresses
// are cut to 16 bits. A limit inside a block still shows that whole block.
void list_memory_map(const MemoryImage& image, ListingState& listing, const AssemblerOptions& options,
                     uint32_t limit) {
    print_title_line(listing, options, "Memory Usage Map ('x'=used, '-'=unused)");
    listing_line_done(listing, options);
    write_counted(listing, options, "\n");
    // "%04x : " and 4 groups of 16 marks, each followed by a space, then the line end.
    char line[7 + 4 * 17 + 2];
    // The 32-bit counter can reach a limit of 65536 and end the loop; a 16-bit one would wrap to 0
    // after the block at ffc0.
    for (uint32_t block = 0; block < limit; block += blockSize) {
        bool anyUsed = false;
        // Stops at the first used byte. A block without one gets no line, so the addresses in the
        // map may jump.
        for (uint32_t i = 0; i < blockSize && !anyUsed; ++i) {
            anyUsed = image.probe_byte(static_cast<uint16_t>(block + i)).used;
        }
        if (!anyUsed) continue;
        std::snprintf(line, sizeof line, "%04x : ", static_cast<unsigned>(block));
        // The marks start over the terminator that `snprintf` left after the 7 characters of the
        // address. 64 marks, 4 spaces, the line end and a new terminator then fill the 77
        // characters of the buffer exactly.
        char* mark = line + 7;
        for (uint32_t i = 0; i < blockSize; ++i) {
            *mark++ = image.probe_byte(static_cast<uint16_t>(block + i)).used ? 'x' : '-';
            if (i % 16 == 15) *mark++ = ' ';
        }
        *mark++ = '\n';
        *mark = '\0';
        write_counted(listing, options, line);
    }
    write_counted(listing, options, "\n");
}

}  // namespace tolva
