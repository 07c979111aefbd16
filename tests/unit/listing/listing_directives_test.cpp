#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "../test_support.h"

namespace tolva {
namespace {

using Lines = std::vector<std::string>;

/// The listing of prog.a48 assembled with the options, or "" without one.
std::string listing_of(const std::string& source, std::vector<std::string> options) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", source);
    testing::run_on_program(platform, std::move(options));
    const std::string* listing = platform.file("prog.lst");
    return listing == nullptr ? std::string() : *listing;
}

/// The text of the listed source lines: those that start with seven blanks
/// or with an address and " : " or " = ".
Lines listed_lines(const std::string& listing) {
    Lines lines;
    for (const std::string& line : testing::lines_of(listing)) {
        if (line.size() < 24) continue;
        const bool blank = line.compare(0, 7, std::string(7, ' ')) == 0;
        const bool address = std::isxdigit(static_cast<unsigned char>(line[0])) &&
                             (line.compare(4, 3, " : ") == 0 || line.compare(4, 3, " = ") == 0);
        if (blank || address) lines.push_back(line.substr(24));
    }
    return lines;
}

// A line is listed when the level is above 0 as it is read: the line of the
// nolist that ends the listing still is, the line of the list that resumes it
// is not, and each nolist needs its list.
TEST(ListingDirectives, ListAndNolistMoveTheLevel) {
    const std::string source =
        " db 1\n nolist\n db 3\n nolist\n db 5\n list\n db 7\n list\n db 9\n list\n db 11\n nolist\n db 13\n";
    EXPECT_EQ(listed_lines(listing_of(source, {"-q", "-l"})),
              (Lines{" db 1", " nolist", " db 9", " list", " db 11", " nolist", " db 13"}));
    // No listing requested: list does not switch one on.
    EXPECT_EQ(listed_lines(listing_of(" list\n list\n db 1\n", {"-q"})), Lines{});
    // The level is a 16-bit number: 32770 nolist take it from 1 past -32768
    // to 32767, in each of the two passes listed.
    std::string wrapping;
    for (int i = 0; i < 32770; ++i) wrapping += " nolist\n";
    EXPECT_EQ(listed_lines(listing_of(wrapping + " db 1\n", {"-q", "-p", "-l"})),
              (Lines{" nolist", " db 1", " nolist", " db 1"}));
}

/// A page directive as line `line` of a first pass listed with the options:
/// comment lines before it, one after it. Whether its page ends with it.
bool page_ends_after(const std::string& directive, int line, std::vector<std::string> options) {
    std::string source;
    for (int before = 1; before < line; ++before) source += "; line " + std::to_string(before) + "\n";
    source += directive + "\n; after\n";
    options.insert(options.end(), {"-q", "-p"});
    return listing_of(source, options).find(directive + "\n\f") != std::string::npos;
}

// "page n" ends the page when fewer than n lines are left on it: when the
// lines already on it and n are more than the page height. A page of height
// h holds h - 3 lines, so the line read with k lines on the page finds k of them.
TEST(ListingDirectives, PageEndsThePageWhenTheCountDoesNotFit) {
    struct Case {
        const char* what;
        std::string directive;
        int line;  // of the directive; line - 1 lines are on the page before it
        std::vector<std::string> options;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"6 more lines do not fit after 60", "  page 6", 61, {}, true},
        {"5 more lines fit after 60", "  page 5", 61, {}, false},
        {"without a count 99 lines never fit on 65", "  page", 4, {}, true},
        {"99 lines fit on a page of 200 after 101", "  page", 102, {"-h200"}, false},
        {"but not after 102", "  page", 103, {"-h200"}, true},
        {"1 is the smallest count", "  page 1", 61, {}, false},
        {"99 is the largest count", "  page 99", 103, {"-h200"}, true},
        {"nothing listed in this pass yet", "  page 5", 1, {}, false},
        {"no paging", "  page", 61, {"-h0"}, false},
        {"an undefined count is 0 and not checked", "  page later", 61, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(page_ends_after(c.directive, c.line, c.options), c.ends) << c.what;

    // With the listing switched off, or none requested, the page goes on.
    EXPECT_EQ(listing_of("; one\n nolist\n  page\n nop\n", {"-q", "-p"}).find("Page    2"), std::string::npos);
    EXPECT_EQ(listing_of("; one\n  page\n nop\n", {"-q"}).find("Page    2"), std::string::npos);
}

// The title is taken as written, and shown from the next page on: centred
// between dashes, or a line of dashes only when it is empty.
TEST(ListingDirectives, TitleTakesTheStringAsWritten) {
    const std::string listing =
        listing_of(" title \"Main\\tloop\"\n page\n title \"\"\n page\n nop\n", {"-q", "-l"});
    const std::string titled = std::string(33, '-') + " Main\\tloop " + std::string(33, '-') + "\n";
    EXPECT_NE(listing.find("Page    2\n" + titled), std::string::npos) << listing;
    EXPECT_NE(listing.find("Page    3\n" + std::string(79, '-') + "\n"), std::string::npos) << listing;
}

TEST(ListingDirectives, PageCountsAreCheckedInASource) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", "  page 0\n  page 1\n  page 99\n  page 100\n  page 1+1\n  page\n  page -5\n  page 65541\n");
    const AssemblyResult result = testing::assemble_program(platform, {});
    EXPECT_EQ(result.exitStatus, 3);
    const std::vector<testing::ErrorAt> expected = {{ErrorCode::valueOutOfRange, 0, 1},
                                                    {ErrorCode::valueOutOfRange, 0, 4},
                                                    {ErrorCode::valueOutOfRange, 0, 7},
                                                    {ErrorCode::valueOutOfRange, 0, 8}};
    EXPECT_EQ(testing::errors_of(result), expected);
}

}  // namespace
}  // namespace tolva
