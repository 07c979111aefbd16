#include <gtest/gtest.h>

#include "../test_support.h"
#include "exit_status.h"
#include "listing/diagnostics.h"
#include "macro/macro_expansion.h"

namespace tolva {
namespace {

using testing::MemoryRun;

void push_macro(Assembly& as, const std::string& name, std::string body) {
    push_macro_level(as.inputContext, name, std::make_shared<const MacroBody>(MacroBody{std::move(body), {}, {}}), "");
}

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
    console.listing.listingStream = &toConsole.platform.standard_output();
    console.listing.toStandardOutput = true;
    console.diagnostics.report(ErrorCode::syntaxError);
    EXPECT_EQ(toConsole.platform.standard_output_text(), expected);
}

/// A run in pass 2 at line 2 of prog.a48, "lab:  mov a,#hi(t)+1".
struct WarningRun {
    MemoryRun run;
    Assembly& as = run.assembly();

    explicit WarningRun(ErrorFormat format = ErrorFormat::classic) {
        as.options.errorFormat = format;
        run.platform.add_file("prog.a48", "  nop\nlab:  mov a,#hi(t)+1\n");
        EXPECT_TRUE(open_source_file(as.inputContext, "prog.a48"));
        EXPECT_TRUE(read_line(as.inputContext));
        EXPECT_TRUE(read_line(as.inputContext));
        as.pass.passIndex = 1;
    }
    const char* at_hi() const { return as.input.lineBuffer.data() + 13; }
    std::string out() const { return run.platform.standard_output_text(); }
    std::string err() const { return run.platform.standard_error_text(); }
};

TEST(Diagnostics, WarningOfAKindInBothFormsNotCounted) {
    WarningRun classic;
    classic.as.diagnostics.warn(Warning::hiPrefix, "hi applies", classic.at_hi());
    EXPECT_EQ(classic.out(), "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Warning: hi applies.\n");
    EXPECT_EQ(classic.err(), "");
    EXPECT_EQ(classic.as.pass.errorCount, 0);

    WarningRun gnu(ErrorFormat::gnu);
    gnu.as.diagnostics.warn(Warning::hiPrefix, "hi applies", gnu.at_hi());
    gnu.as.diagnostics.warn(Warning::bank, "no column given");
    EXPECT_EQ(gnu.out(), "");
    EXPECT_EQ(gnu.err(), "prog.a48:2:14: warning: hi applies\nprog.a48:2:1: warning: no column given\n");
    EXPECT_EQ(gnu.as.pass.errorCount, 0);
}

TEST(Diagnostics, WarningsOnlyInPass2AndNotWhenTurnedOff) {
    WarningRun run;
    run.as.pass.passIndex = 0;
    run.as.diagnostics.warn(Warning::forwardCondition, "in pass 1");
    run.as.pass.passIndex = 1;
    run.as.options.disabledWarnings.add(Warning::forwardCondition);
    run.as.diagnostics.warn(Warning::forwardCondition, "turned off");
    EXPECT_EQ(run.out(), "");
    run.as.diagnostics.warn(Warning::bankWrap, "another kind");
    EXPECT_EQ(run.out(), "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Warning: another kind.\n");
}

// As an error the warning is counted, but the line goes on: the rest of it is not given up.
TEST(Diagnostics, WarningsAsErrorsAreCountedAndKeepTheLine) {
    for (ErrorFormat format : {ErrorFormat::classic, ErrorFormat::gnu}) {
        WarningRun run(format);
        run.as.options.warningsAsErrors = true;
        run.as.lexer.scanPosition = run.at_hi();
        run.as.diagnostics.warn(Warning::hiPrefix, "hi applies", run.at_hi());
        run.as.diagnostics.warn("from the directive");
        EXPECT_EQ(run.as.pass.errorCount, 2);
        EXPECT_EQ(run.as.lexer.scanPosition, run.at_hi());
        if (format == ErrorFormat::classic) {
            EXPECT_EQ(run.out(), "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : hi applies.\n"
                                 "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : from the directive.\n");
        } else {
            EXPECT_EQ(run.err(), "prog.a48:2:14: error: hi applies\nprog.a48:2:1: error: from the directive\n");
        }
    }
}

TEST(Diagnostics, NoMemoryEndsTheRunAfterTheMessage) {
    MemoryRun run;
    try {
        run.assembly().diagnostics.report(ErrorCode::noMemory);
        FAIL() << "ErrorCode::noMemory must end the run";
    } catch (const ExitRequest& request) {
        EXPECT_EQ(request.status, exit_status::outOfMemory);
    }
    EXPECT_EQ(run.platform.standard_output_text(), "Tolva : No memory.\n");
}

}  // namespace
}  // namespace tolva
