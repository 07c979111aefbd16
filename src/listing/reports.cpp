#include "listing/reports.h"

#include <cstdio>
#include <string>

#include "assembly.h"
#include "listing/listing.h"
#include "listing/text_format.h"

namespace tolva {

namespace {

constexpr uint32_t blockSize = 64;

/// A name used in an operand but never defined; its value is the main-file
/// line of the first use.
void report_undefined(Assembly& as, const Symbol& symbol) {
    std::string line = "File ";
    line.append(as.options.sourceName)
        .append(", Line ")
        .append(std::to_string(symbol.value))
        .append(" : Undefined label ")
        .append(symbol.name)
        .append("\n");
    as.platform.standard_output().write(line);
    if (as.listing.is_file()) as.listing.listingStream->write(line);
    ++as.pass.errorCount;
    listing_line_done(as);
}

void write_counted(Assembly& as, std::string_view text) {
    write_listing(as, text);
    listing_line_done(as);
}

/// The name as the listing shows it: up to a zero byte, like a C string.
std::string_view shown_name(const Symbol& symbol) { return symbol.name.c_str(); }

/// A value that fits 16 bits (signed or unsigned) shows 4 hex digits, any other 8.
void write_symbol_line(Assembly& as, const Symbol& symbol) {
    std::string& line = as.listing.outputLine;
    line.clear();
    append_right(line, shown_name(symbol), 20);
    line += " : $";
    const auto bits = static_cast<uint32_t>(symbol.value);
    if (symbol.value >= -32768 && symbol.value <= 65535) {
        append_hex(line, bits, 4);
        line += "     ";
    } else {
        append_hex(line, bits, 8);
        line += ' ';
    }
    append_decimal(line, symbol.value, 10);
    if (symbol.type == SymbolType::variable) line += "   *";
    line += '\n';
    write_counted(as, line);
}

}  // namespace

void report_undefined_names(Assembly& as) {
    // A scan first checks whether there is any, so that a clean run needs no ordering.
    bool anyUndefined = false;
    as.symbols.for_each_symbol(
        [&](const Symbol& symbol) { anyUndefined = anyUndefined || symbol.type == SymbolType::undefined; });
    if (!anyUndefined) return;
    as.symbols.walk_in_order([&](const Symbol& symbol) {
        if (symbol.type == SymbolType::undefined) report_undefined(as, symbol);
    });
}

void list_symbol_table(Assembly& as) {
    int16_t labelsUsed = 0;
    if (as.listing.listingStarted) {
        write_listing(as, "\n");
        as.listing.lineOnPage = -1;
        listing_line_done(as);
    }
    print_title_line(as, "Symbol Table");
    listing_line_done(as);
    write_counted(as, "\n");
    write_counted(as, "              Symbol   Value        Decimal\n");
    write_counted(as, "\n");
    as.symbols.walk_in_order([&](const Symbol& symbol) {
        switch (symbol.type) {
        case SymbolType::macro: {
            std::string& line = as.listing.outputLine;
            line.clear();
            append_right(line, shown_name(symbol), 20);
            line += " : <macro>\n";
            write_counted(as, line);
            break;
        }
        case SymbolType::constant:
        case SymbolType::variable:
            ++labelsUsed;
            write_symbol_line(as, symbol);
            break;
        case SymbolType::undefined:
            break;
        }
    });
    char line[48];
    std::snprintf(line, sizeof line, "\n%d labels used\n\n", labelsUsed);
    write_counted(as, line);
}


void list_memory_map(Assembly& as, uint32_t limit) {
    print_title_line(as, "Memory Usage Map ('x'=used, '-'=unused)");
    listing_line_done(as);
    write_counted(as, "\n");
    // "%04x : " and 4 groups of 16 marks, each followed by a space, then the line end.
    char line[7 + 4 * 17 + 2];
    for (uint32_t block = 0; block < limit; block += blockSize) {
        bool anyUsed = false;
        for (uint32_t i = 0; i < blockSize && !anyUsed; ++i) {
            anyUsed = as.image.probe_byte(static_cast<uint16_t>(block + i)).used;
        }
        if (!anyUsed) continue;
        std::snprintf(line, sizeof line, "%04x : ", static_cast<unsigned>(block));
        char* mark = line + 7;
        for (uint32_t i = 0; i < blockSize; ++i) {
            *mark++ = as.image.probe_byte(static_cast<uint16_t>(block + i)).used ? 'x' : '-';
            if (i % 16 == 15) *mark++ = ' ';
        }
        *mark++ = '\n';
        *mark = '\0';
        write_counted(as, line);
    }
    write_counted(as, "\n");
}

}  // namespace tolva
