/*
 * Tests of the directives list, nolist, page and title. Most cases call dir_listing directly on
 * the listingContext of a fresh MemoryRun: the operand is planted on the value stack, for page
 * together with operandForm, and the effect is read back from the listing state. The last test
 * runs a whole source through the driver instead, so that the operands are parsed from text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"
#include "operand/operand_forms.h"
#include "listing/listing_directives.h"

namespace tolva {
namespace {

using testing::MemoryRun;
using namespace listing_control;

// The level is a counter, not a switch: two nolist take it from 1 to -1, so one list would only
// bring it back to 0, and three are needed to reach 2.
TEST(ListingDirectives, ListAndNolistMoveTheLevel) {
    MemoryRun run;
    Assembly& as = run.assembly();
    as.listing.listingLevel = 1;
    EXPECT_EQ(dir_listing(as.listingContext, nolist), ErrorCode::ok);
    EXPECT_EQ(as.listing.listingLevel, 0);
    EXPECT_EQ(dir_listing(as.listingContext, nolist), ErrorCode::ok);
    EXPECT_EQ(as.listing.listingLevel, -1);
    EXPECT_EQ(dir_listing(as.listingContext, list), ErrorCode::ok);
    EXPECT_EQ(dir_listing(as.listingContext, list), ErrorCode::ok);
    EXPECT_EQ(dir_listing(as.listingContext, list), ErrorCode::ok);
    EXPECT_EQ(as.listing.listingLevel, 2);

    // The directive gives this level no special treatment and moves it by one like any other
    // number.
    as.listing.listingLevel = -12345;  // no listing requested
    dir_listing(as.listingContext, list);
    EXPECT_EQ(as.listing.listingLevel, -12344);

    // -32768 - 1 is -32769, which is 32767 modulo 65536.
    as.listing.listingLevel = -32768;  // the level wraps as a 16-bit number
    dir_listing(as.listingContext, nolist);
    EXPECT_EQ(as.listing.listingLevel, 32767);
}

// The state before one page directive, then the code it returns and the line position it leaves. A
// lineOnPageAfter of -1 is a requested page end; an unchanged position means the directive did
// nothing to the page.
struct PageCase {
    const char* what;
    OptionalExpressionForm form;  // present: a count on the value stack
    ValueEntry count;
    uint16_t pageHeight;
    int16_t lineOnPage;
    bool listingStarted;
    int16_t listingLevel;
    ErrorCode result;
    int16_t lineOnPageAfter;
};

ValueEntry number(int32_t value) { return ValueEntry{ValueType::number, value, {}}; }
// Its value is 0, yet it is accepted where number(0) is refused, so the range check has to look at
// the type first.
const ValueEntry undefined{ValueType::undefined, 0, {}};

TEST(ListingDirectives, PageEndsThePageWhenTheCountDoesNotFit) {
    using enum OptionalExpressionForm;
    // A page ends when lineOnPage plus the count exceeds pageHeight: 61 + 5 = 66 does not fit on
    // 65, 60 + 5 = 65 does. An absent operand counts as 99 lines. The last row has 5 in its low 16
    // bits, so it is refused only if the range is checked before the value is narrowed.
    const std::vector<PageCase> cases = {
        {"5 more lines do not fit after 61", present, number(5), 65, 61, true, 1, ErrorCode::ok, -1},
        {"5 more lines fit after 60", present, number(5), 65, 60, true, 1, ErrorCode::ok, 60},
        {"without a count 99 lines never fit on 65", absent, {}, 65, 0, true, 1, ErrorCode::ok, -1},
        {"99 lines fit on a page of 200 after 101", absent, {}, 200, 101, true, 1, ErrorCode::ok, 101},
        {"but not after 102", absent, {}, 200, 102, true, 1, ErrorCode::ok, -1},
        {"1 is the smallest count", present, number(1), 65, 64, true, 1, ErrorCode::ok, 64},
        {"99 is the largest count", present, number(99), 200, 102, true, 1, ErrorCode::ok, -1},
        {"nothing counted in this pass yet", present, number(5), 65, 61, false, 1, ErrorCode::ok, 61},
        {"the listing is switched off", present, number(5), 65, 61, true, 0, ErrorCode::ok, 61},
        {"no listing requested", absent, {}, 65, 61, true, -12345, ErrorCode::ok, 61},
        {"no paging", absent, {}, 0, 61, true, 1, ErrorCode::ok, 61},
        {"a page is already requested", absent, {}, 65, -1, true, 1, ErrorCode::ok, -1},
        {"an undefined count is 0 and not checked", present, undefined, 65, 61, true, 1, ErrorCode::ok, 61},
        {"a count of 0", present, number(0), 65, 61, true, 1, ErrorCode::valueOutOfRange, 61},
        {"a count of 100", present, number(100), 65, 0, true, 1, ErrorCode::valueOutOfRange, 0},
        {"a negative count", present, number(-5), 65, 61, true, 1, ErrorCode::valueOutOfRange, 61},
        {"a count beyond 16 bits", present, number(65536 + 5), 65, 61, true, 1, ErrorCode::valueOutOfRange, 61},
    };
    for (const PageCase& c : cases) {
        MemoryRun run;
        Assembly& as = run.assembly();
        as.operands.operandForm = static_cast<int16_t>(c.form);
        // The stack holds a count only when the form announces one.
        if (c.form == OptionalExpressionForm::present) as.values.push(c.count);
        as.options.pageHeight = c.pageHeight;
        as.listing.lineOnPage = c.lineOnPage;
        as.listing.listingStarted = c.listingStarted;
        as.listing.listingLevel = c.listingLevel;
        EXPECT_EQ(dir_listing(as.listingContext, page), c.result) << c.what;
        EXPECT_EQ(as.listing.lineOnPage, c.lineOnPageAfter) << c.what;
        EXPECT_EQ(as.listing.listingLevel, c.listingLevel) << c.what;
    }
}

// The backslash and the t stay two characters; the title gets no tab.
TEST(ListingDirectives, TitleTakesTheStringAsWritten) {
    MemoryRun run;
    Assembly& as = run.assembly();
    as.listing.title = "PROG.A48";
    as.values.push_string("Main\\tloop");
    EXPECT_EQ(dir_listing(as.listingContext, title), ErrorCode::ok);
    EXPECT_EQ(as.listing.title, "Main\\tloop");
    // The directive has to take its operand off the stack.
    EXPECT_TRUE(as.values.empty());
    // An empty string replaces the title too, rather than leaving the previous one in force.
    as.values.push_string("");
    dir_listing(as.listingContext, title);
    EXPECT_EQ(as.listing.title, "");
}

TEST(ListingDirectives, PageCountsAreCheckedInASource) {
    MemoryRun run;
    run.platform.add_file("prog.a48", "  page 0\n  page 1\n  page 99\n  page 100\n  page 1+1\n  page\n");
    EXPECT_EQ(tolva::run(run.assembly(), {"-onul", "prog.a48"}), 3);
    std::vector<std::pair<ErrorCode, uint16_t>> errors;
    for (const ReportedError& error : run.assembly().reportedErrors) errors.emplace_back(error.code, error.line);
    const std::vector<std::pair<ErrorCode, uint16_t>> expected = {{ErrorCode::valueOutOfRange, 1},
                                                                  {ErrorCode::valueOutOfRange, 4}};
    EXPECT_EQ(errors, expected);
}

}  // namespace
}  // namespace tolva
