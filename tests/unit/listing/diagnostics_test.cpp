/*
 * Checks what a reported error writes and what it changes in the assembly. The tests first build
 * the input position, by reading lines from a file and pushing macro levels, and then call report.
 * The message takes its echo and position from the current input level, goes to standard output
 * and is copied to an open listing, while the error count goes up.
 */
#include <gtest/gtest.h>

#include "../test_support.h"
#include "exit_status.h"
#include "listing/diagnostics.h"
#include "macro/macro_expansion.h"

namespace tolva {
namespace {

using testing::MemoryRun;

// Puts a macro level straight on the input stack, without a definition or a call in the source.
// The next read_line then takes its text from the given body.
void push_macro(Assembly& as, const std::string& name, std::string body) {
    push_macro_level(as.inputContext, name, std::make_shared<const MacroBody>(MacroBody{std::move(body), {}, {}}), "");
}

// The listing state owns the file through one member and writes through a plain pointer to it in
// the other, so the two must be set together and the file must stay in place while the pointer is
// used.
void open_listing_file(MemoryRun& run) {
    ListingState& listing = run.assembly().listing;
    listing.file = run.platform.create_output("main.lst", StreamMode::text);
    listing.listingStream = listing.file.get();
    listing.lineOnPage = 0;  // the page header has been written already
}

TEST(Diagnostics, WithoutAnOpenLevelOneLine) {
    MemoryRun run;
    open_listing_file(run);
    run.assembly().diagnostics.report(ErrorCode::fileNotFound);
    EXPECT_EQ(run.platform.standard_output_text(), "Tolva : File not found.\n");
    EXPECT_EQ(*run.platform.file("main.lst"), "Tolva : File not found.\n");
    EXPECT_EQ(run.assembly().pass.errorCount, 1);
}

TEST(Diagnostics, FileLevelEchoAndPosition) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("prog.a48", "one\n  nop x ; c\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "prog.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    ASSERT_TRUE(read_line(as.inputContext));
    // Offset 6 is the 'x' of "  nop x ; c", so the first report happens in the middle of the line.
    // The second one must still echo the whole line, although the first has already moved the scan
    // position to the end.
    as.lexer.scanPosition = as.input.lineBuffer.data() + 6;
    as.lexer.lineState = 1;
    as.diagnostics.report(ErrorCode::syntaxError);
    as.diagnostics.report(ErrorCode::valueOutOfRange);
    EXPECT_EQ(run.platform.standard_output_text(),
              "2:  nop x ; c\n\"prog.a48\",2 : Syntax error.\n"
              "2:  nop x ; c\n\"prog.a48\",2 : Value not within allowed range.\n");
    EXPECT_EQ(as.pass.errorCount, 2);
    EXPECT_STREQ(as.lexer.scanPosition, "") << "the rest of the line is given up";
    EXPECT_EQ(as.lexer.lineState, 0);
}

TEST(Diagnostics, NestedMacroNamesTheInnerMacroAndTheFileLine) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("prog.a48", "a\nb\nouter\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "prog.a48"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(read_line(as.inputContext));
    push_macro(as, "outer", "x\ninner\n");
    ASSERT_TRUE(read_line(as.inputContext));
    ASSERT_TRUE(read_line(as.inputContext));
    push_macro(as, "inner", "bad one\n");
    ASSERT_TRUE(read_line(as.inputContext));
    as.diagnostics.report(ErrorCode::invalidMnemonic);
    EXPECT_EQ(run.platform.standard_output_text(), "1:bad one\n\"prog.a48\",3 (inner) : Invalid mnemonic.\n");
}

TEST(Diagnostics, CopiedIntoAListingFileButNotTwiceOnStandardOutput) {
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("prog.a48", "x\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "prog.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    open_listing_file(run);
    as.diagnostics.report(ErrorCode::syntaxError);
    const std::string expected = "1:x\n\"prog.a48\",1 : Syntax error.\n";
    EXPECT_EQ(*run.platform.file("main.lst"), expected);
    EXPECT_EQ(as.listing.lineOnPage, 2) << "each listing line is counted on the page";

    MemoryRun toConsole;
    Assembly& console = toConsole.assembly();
    toConsole.platform.add_file("prog.a48", "x\n");
    ASSERT_TRUE(open_source_file(console.inputContext, "prog.a48"));
    ASSERT_TRUE(read_line(console.inputContext));
    // The listing now is standard output itself. The pointer and the flag are set together, and
    // the flag tells the reporter that a copy would repeat the message, so the expected text
    // appears once.
    console.listing.listingStream = &toConsole.platform.standard_output();
    console.listing.toStandardOutput = true;
    console.diagnostics.report(ErrorCode::syntaxError);
    EXPECT_EQ(toConsole.platform.standard_output_text(), expected);
}

TEST(Diagnostics, NoMemoryEndsTheRunAfterTheMessage) {
    MemoryRun run;
    try {
        // The report does not return for this code: it writes the message and then throws, so FAIL
        // is reached only if no exception comes.
        run.assembly().diagnostics.report(ErrorCode::noMemory);
        FAIL() << "ErrorCode::noMemory must end the run";
    } catch (const ExitRequest& request) {
        EXPECT_EQ(request.status, exit_status::outOfMemory);
    }
    EXPECT_EQ(run.platform.standard_output_text(), "Tolva : No memory.\n");
}

}  // namespace
}  // namespace tolva
