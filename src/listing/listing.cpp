/*
 * Lays out listing lines and breaks them into pages. A statement becomes one line: a fixed-width
 * prefix with the value, or the address and bytes, then optional clocks, a marker and the source
 * text cut to the page width; struct lines keep the same columns. Both kinds are written first and
 * counted afterwards by listing_line_done, so a page break falls after the line just written. The
 * shared ListingState carries the page number, the line count, the title and the request to list
 * the current line.
 */
#include "listing/listing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "codegen/segments.h"
#include "input/input_stack.h"
#include "listing/listing_state.h"
#include "product.h"
#include "statement_record.h"
#include "text_format.h"
#include "tolva/assembler_options.h"

namespace tolva {

namespace {

/// Above this width, and the room a chip's name takes, the page header also
/// carries the copyright notice.
constexpr int narrowHeaderWidth = 90;

/// The banner, the chip in force if one has been named, the copyright notice
/// where there is room, and the page number at the right margin.
void write_header_line(ListingState& listing, const AssemblerOptions& options) {
    int width = options.pageWidth;
    std::string line = options.banner;
    const std::string_view chipName = listing.chip != nullptr ? listing.chip->name : options.cpuName;
    if (!chipName.empty()) line.append("  CPU ").append(chipName);
    const int chipRoom = static_cast<int>(line.size() - options.banner.size());
    // The page field takes 9 columns, so reserving 10 leaves the last column free: at width 80
    // with 30 characters so far, 40 spaces follow and the line ends in column 79.
    int spaces = width - static_cast<int>(line.size()) - 10;
    if (width > narrowHeaderWidth + chipRoom) {
        line.append("  ").append(copyrightLine);
        spaces -= static_cast<int>(copyrightLine.size()) + 2;
    }
    line.append(static_cast<size_t>(std::max(spaces, 0)), ' ');
    char page[32];
    std::snprintf(page, sizeof page, "Page %4d\n", listing.pageNumber);
    line.append(page);
    write_listing(listing, line);
}

// The three header lines are written without being counted, so lineOnPage stays 0 and
// listing_line_done is not entered again from here. The form feed separates pages, so page 1 has
// none before it.
void start_new_page(ListingState& listing, const AssemblerOptions& options) {
    listing.lineOnPage = 0;
    ++listing.pageNumber;
    if (listing.pageNumber != 1) write_listing(listing, "\f");
    write_header_line(listing, options);
    print_title_line(listing, options, listing.title);
    write_listing(listing, "\n");
}

/// Cuts the line, a C string in the line buffer, to the room the listing has for text.
std::string_view listed_text(const AssemblerOptions& options, char* text) {
    size_t length = std::char_traits<char>::length(text);
    int room = std::max(options.pageWidth - options.textColumn, 0);
    // A longer text has its terminator at index room + 1 or beyond, so both writes stay inside the
    // string. The caller's buffer is changed, and the returned view points into it.
    if (length > static_cast<size_t>(room)) {
        text[room] = '\n';
        text[room + 1] = '\0';
        length = static_cast<size_t>(room) + 1;
    }
    return {text, length};
}

char marker(const StatementRecord& statement) { return statement.fromMacro ? '>' : ' '; }

/// The fields before the text of a source line take at most 31 characters;
/// the text is cut to the page width.
static_assert(FixedLine::capacity >= 31 + maximumPageWidth + 1);

void write_value_line(ListingState& listing, const AssemblerOptions& options, const StatementRecord& statement) {
    int32_t value = statement.value;
    FixedLine line;
    // Signed and unsigned 16-bit values both fit 4 digits: -1 shows as FFFF, while 65536 needs 8.
    // The wider form has four blanks fewer, which keeps the marker in the same column.
    if (value >= -32768 && value <= 65535) {
        append_hex(line, static_cast<uint32_t>(value), 4);
        line += " =                 ";
    } else {
        append_hex(line, static_cast<uint32_t>(value), 8);
        line += " =             ";
    }
    if (options.showCycles) line += "     ";
    line += marker(statement);
    line += listed_text(options, statement.text);
    write_listing(listing, line.view());
}

void write_ordinary_line(ListingState& listing, const AssemblerOptions& options, const StatementRecord& statement) {
    const bool bss = statement.segment == segment::bss;
    FixedLine line;
    if (statement.byteCount != 0 || statement.labelled) {
        append_hex(line, statement.address, 4);
        line += bss ? " = " : " : ";
    } else {
        line += "       ";
    }
    // A bss statement shows its address but no bytes, so the whole byte field is blank.
    size_t shown = bss ? 0 : statement.byteCount;
    // Of a longer statement, all but the last byte that would fit and "..".
    bool dots = shown > listedStatementBytes;
    // The byte field is 16 columns wide in each case: 3 bytes give 6 digits and 10 blanks, 8 bytes
    // fill it, and 9 or more give 7 bytes, 14 digits, plus the two dots.
    if (dots) shown = listedStatementBytes - 1;
    for (size_t i = 0; i < shown; ++i) append_hex(line, statement.bytes[i], 2);
    if (dots) line += "..";
    else line.append(2 * (listedStatementBytes - shown), ' ');
    if (options.showCycles) {
        if (statement.cycles == 0) line += "     ";
        else if (statement.cycles == 99) line += " [  ]";
        else {
            line += " [";
            append_decimal(line, statement.cycles, 2);
            line += ']';
        }
    }
    line += marker(statement);
    line += listed_text(options, statement.text);
    write_listing(listing, line.view());
}

}  // namespace

void list_statement(ListingState& listing, const AssemblerOptions& options, const StatementRecord& statement) {
    // The request is dropped here too, so a hidden macro line does not leave it set for a later
    // statement.
    if (statement.fromMacro && !options.listMacros) {
        listing.listThisLine = false;
        return;
    }
    if (!listing.listThisLine) return;
    // Clearing the request makes it good for one line; a further statement is listed only after it
    // has been set again.
    listing.listThisLine = false;
    if (statement.valueLine) write_value_line(listing, options, statement);
    else write_ordinary_line(listing, options, statement);
    listing_line_done(listing, options);
}

void list_struct_line(ListingState& listing, const AssemblerOptions& options, char* line,
                      std::optional<uint16_t> offset) {
    // Struct lines depend on the level itself and leave listThisLine untouched.
    if (listing.listingLevel <= 0) return;
    char head[32] = "                        ";
    // Either form of the head is 24 columns, the prefix of a statement line including its marker
    // column.
    if (offset) std::snprintf(head, sizeof head, "%04x =                  ", static_cast<unsigned>(*offset));
    write_listing(listing, head);
    if (options.showCycles) write_listing(listing, "     ");
    write_listing(listing, listed_text(options, line));
    listing_line_done(listing, options);
}

void write_listing(ListingState& listing, std::string_view text) { listing.writer.write(text); }

void copy_to_listing_file(ListingState& listing, std::string_view text) {
    if (listing.is_file()) write_listing(listing, text);
}

void list_binary_summary(ListingState& listing, const AssemblerOptions& options, std::string_view summary,
                         std::string_view startLine) {
    if (!listing.is_file()) return;
    write_listing(listing, summary);
    // Only the start line is counted; the summary and the form feed leave lineOnPage as it is.
    if (!startLine.empty()) {
        write_listing(listing, startLine);
        listing_line_done(listing, options);
    }
    write_listing(listing, "\f");
}

void end_last_page(ListingState& listing) { write_listing(listing, "\f"); }

void listing_line_done(ListingState& listing, const AssemblerOptions& options) {
    listing.listingStarted = true;
    // Tested before the page height, so a requested page still starts when the height is 0 and
    // pages are otherwise never broken.
    if (listing.lineOnPage == -1) {
        start_new_page(listing, options);
        return;
    }
    uint16_t height = options.pageHeight;
    if (height == 0) return;
    int16_t before = listing.lineOnPage++;
    // With height 60, the 57th counted line finds before at 56 and ends the page: 57 lines and the
    // 3 uncounted header lines make 60.
    if (before >= height - 4) start_new_page(listing, options);
}

void print_title_line(ListingState& listing, const AssemblerOptions& options, std::string_view text) {
    int width = options.pageWidth;
    std::string line;
    if (text.empty()) {
        line.assign(static_cast<size_t>(width), '-');
    } else {
        // Two blanks around the text and one free column at the end make the 3. An odd remainder
        // goes to the right: "Symbol Table" at width 80 leaves 65, split into 32 and 33 dashes. A
        // text too long for the width gets no dashes and is not cut.
        int room = width - static_cast<int>(text.size()) - 3;
        line.assign(static_cast<size_t>(std::max(room / 2, 0)), '-');
        line.append(" ").append(text).append(" ");
        line.append(static_cast<size_t>(std::max((room + 1) / 2, 0)), '-');
    }
    line.append("\n");
    write_listing(listing, line);
}

}  // namespace tolva
