#include "listing/listing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "assembly.h"
#include "listing/text_format.h"
#include "product.h"
#include "statement/statement_record.h"

namespace tolva {

namespace {

/// Above this width the page header also carries the copyright notice.
constexpr int narrowHeaderWidth = 90;

void write_header_line(Assembly& as) {
    const AssemblerOptions& options = as.options;
    int width = options.pageWidth;
    std::string line = options.banner;
    int spaces = width - static_cast<int>(options.banner.size()) - 10;
    if (width > narrowHeaderWidth) {
        line.append("  ").append(copyrightLine);
        spaces -= static_cast<int>(copyrightLine.size()) + 2;
    }
    line.append(static_cast<size_t>(std::max(spaces, 0)), ' ');
    char page[32];
    std::snprintf(page, sizeof page, "Page %4d\n", as.listing.pageNumber);
    line.append(page);
    write_listing(as, line);
}

void start_new_page(Assembly& as) {
    ListingState& listing = as.listing;
    listing.lineOnPage = 0;
    ++listing.pageNumber;
    if (listing.pageNumber != 1) write_listing(as, "\f");
    write_header_line(as);
    print_title_line(as, listing.title);
    write_listing(as, "\n");
}

/// Cuts the line, a C string in the line buffer, to the room the listing has for text.
std::string_view listed_text(const Assembly& as, char* text) {
    size_t length = std::char_traits<char>::length(text);
    int room = std::max(as.options.pageWidth - as.options.textColumn, 0);
    if (length > static_cast<size_t>(room)) {
        text[room] = '\n';
        text[room + 1] = '\0';
        length = static_cast<size_t>(room) + 1;
    }
    return {text, length};
}

char marker(const StatementRecord& statement) { return statement.fromMacro ? '>' : ' '; }

/// The fields before the text of a source line take at most 31 characters;
/// the text is at most a whole line of the line buffer.
static_assert(FixedLine::capacity >= 31 + InputStack::lineRoom + 1);

void write_value_line(Assembly& as, const StatementRecord& statement) {
    int32_t value = statement.value;
    FixedLine line;
    if (value >= -32768 && value <= 65535) {
        append_hex(line, static_cast<uint32_t>(value), 4);
        line += " =                 ";
    } else {
        append_hex(line, static_cast<uint32_t>(value), 8);
        line += " =             ";
    }
    if (as.options.showCycles) line += "     ";
    line += marker(statement);
    line += listed_text(as, statement.text);
    write_listing(as, line.view());
}

/// Up to 8 bytes are shown; of a longer statement the first 7 and "..".
static_assert(StatementState::keptBytes == 8);

void write_ordinary_line(Assembly& as, const StatementRecord& statement) {
    const bool bss = statement.segment == segment::bss;
    FixedLine line;
    if (statement.byteCount != 0 || statement.labelled) {
        append_hex(line, statement.address, 4);
        line += bss ? " = " : " : ";
    } else {
        line += "       ";
    }
    size_t shown = bss ? 0 : statement.byteCount;
    bool dots = shown > 8;
    if (dots) shown = 7;
    for (size_t i = 0; i < shown; ++i) append_hex(line, statement.bytes[i], 2);
    if (dots) line += "..";
    else line.append(2 * (8 - shown), ' ');
    if (as.options.showCycles) {
        if (statement.cycles == 0) line += "     ";
        else if (statement.cycles == 99) line += " [  ]";
        else {
            line += " [";
            append_decimal(line, statement.cycles, 2);
            line += ']';
        }
    }
    line += marker(statement);
    line += listed_text(as, statement.text);
    write_listing(as, line.view());
}

}  // namespace

void list_statement(Assembly& as, const StatementRecord& statement) {
    ListingState& listing = as.listing;
    if (statement.fromMacro && !as.options.listMacros) {
        listing.listThisLine = false;
        return;
    }
    if (!listing.listThisLine) return;
    listing.listThisLine = false;
    if (statement.valueLine) write_value_line(as, statement);
    else write_ordinary_line(as, statement);
    listing_line_done(as);
}

void list_struct_line(Assembly& as, std::optional<uint16_t> offset) {
    if (as.listing.listingLevel <= 0) return;
    char head[32] = "                        ";
    if (offset) std::snprintf(head, sizeof head, "%04x =                  ", static_cast<unsigned>(*offset));
    write_listing(as, head);
    if (as.options.showCycles) write_listing(as, "     ");
    write_listing(as, listed_text(as, as.input.lineBuffer.data()));
    listing_line_done(as);
}

void write_listing(Assembly& as, std::string_view text) {
    if (as.listing.listingStream != nullptr) as.listing.listingStream->write(text);
}

void listing_line_done(Assembly& as) {
    ListingState& listing = as.listing;
    listing.listingStarted = true;
    if (listing.lineOnPage == -1) {
        start_new_page(as);
        return;
    }
    uint16_t height = as.options.pageHeight;
    if (height == 0) return;
    int16_t before = listing.lineOnPage++;
    if (before >= height - 4) start_new_page(as);
}

void print_title_line(Assembly& as, std::string_view text) {
    int width = as.options.pageWidth;
    std::string line;
    if (text.empty()) {
        line.assign(static_cast<size_t>(width), '-');
    } else {
        int room = width - static_cast<int>(text.size()) - 3;
        line.assign(static_cast<size_t>(std::max(room / 2, 0)), '-');
        line.append(" ").append(text).append(" ");
        line.append(static_cast<size_t>(std::max((room + 1) / 2, 0)), '-');
    }
    line.append("\n");
    write_listing(as, line);
}

}  // namespace tolva
