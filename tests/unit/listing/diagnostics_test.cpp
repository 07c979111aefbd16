/*
 * Drives the diagnostics directly, without running a whole assembly: a typical test opens a source
 * in memory, reads up to a chosen line, pushes macro levels if it needs them, and then reports.
 * One event is checked in several places: the classic form on standard output or the gnu form on
 * standard error, the copy in the listing file, the error count, and the values in
 * shownDiagnostics. All of it hangs on one Assembly, so the line read, the pass and the options
 * must be set before the reporting call.
 */
#include <gtest/gtest.h>

#include "../test_support.h"
#include "exit_status.h"
#include "listing/diagnostics.h"
#include "macro/macro_expansion.h"

namespace tolva {
namespace {

using testing::MemoryRun;

// Puts a macro on top of the expansion stack, so that the next read_line takes its line from body
// instead of the file. The file and lines of its definition stay empty; the classic form is
// checked without them.
void push_macro(Assembly& as, const std::string& name, std::string body) {
    push_macro_level(as.expansions, name, std::make_shared<const MacroBody>(MacroBody{std::move(body), {}, {}}), "");
}

void open_listing_file(MemoryRun& run) {
    ListingState& listing = run.assembly().listing;
    listing.writer.open_file(run.platform.create_output("main.lst", StreamMode::text));
    listing.lineOnPage = 0;  // the page header has been written already
}

TEST(Diagnostics, WithoutAnOpenLevelOneLine) {
    MemoryRun run;
    open_listing_file(run);
    // No source is open, so there is no line to echo and no place to name. The error is still
    // counted and copied into the listing.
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
    // Index 6 is the x, in the middle of the line, so the checks below can tell that a report
    // moves the scan position.
    as.lexer.scanPosition = as.input.lineBuffer.data() + 6;
    as.lexer.lineState = 1;
    as.diagnostics.report(ErrorCode::syntaxError);
    // The line is echoed in full again although the first report has given up the rest of it: the
    // echo does not depend on the scan position.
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
    // Reading stops on the line that calls outer before its level is pushed, because the place
    // reported is the file's current line, 3.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(read_line(as.inputContext));
    push_macro(as, "outer", "x\ninner\n");
    ASSERT_TRUE(read_line(as.inputContext));
    ASSERT_TRUE(read_line(as.inputContext));
    push_macro(as, "inner", "bad one\n");
    ASSERT_TRUE(read_line(as.inputContext));
    // The output has two line numbers: 1 is the line within inner's body, 3 the file line of the
    // outermost call. outer itself is not named.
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
    // The listing now shares the console with the messages, so the copy must be left out or both
    // lines would appear twice.
    console.listing.writer.open_on_console(console.messages);
    console.diagnostics.report(ErrorCode::syntaxError);
    EXPECT_EQ(toConsole.platform.standard_output_text(), expected);
}

/// A run in pass 2 at line 2 of prog.a48, "lab:  mov a,#hi(t)+1".
struct WarningRun {
    MemoryRun run;
    // Bound to the assembly that run owns, so run has to be declared first.
    Assembly& as = run.assembly();

    explicit WarningRun(ErrorFormat format = ErrorFormat::classic) {
        as.options.errorFormat = format;
        run.platform.add_file("prog.a48", "  nop\nlab:  mov a,#hi(t)+1\n");
        // EXPECT_TRUE is used because ASSERT_TRUE returns from the function, which GoogleTest does
        // not allow in a constructor.
        EXPECT_TRUE(open_source_file(as.inputContext, "prog.a48"));
        EXPECT_TRUE(read_line(as.inputContext));
        EXPECT_TRUE(read_line(as.inputContext));
        // passIndex counts from 0, so 1 is pass 2; in pass 1 the warnings would be dropped.
        as.pass.passIndex = 1;
    }
    // Index 13 is the h of hi: "lab:" takes 0 to 3, mov 6 to 8, and # is at 12. Columns count from
    // 1, so it is reported as 14.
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
    // Without a position the column falls back to 1.
    gnu.as.diagnostics.warn(Warning::bank, "no column given");
    EXPECT_EQ(gnu.out(), "");
    EXPECT_EQ(gnu.err(), "prog.a48:2:14: warning: hi applies\nprog.a48:2:1: warning: no column given\n");
    EXPECT_EQ(gnu.as.pass.errorCount, 0);
}

TEST(Diagnostics, WarningsOnlyInPass2AndNotWhenTurnedOff) {
    WarningRun run;
    run.as.pass.passIndex = 0;
    run.as.diagnostics.warn(Warning::forwardCondition, "in pass 1");
    // The pass now allows warnings, so only the disabled kind can silence the next one. The last
    // call shows that the switch works for each kind separately.
    run.as.pass.passIndex = 1;
    run.as.options.disabledWarnings.add(Warning::forwardCondition);
    run.as.diagnostics.warn(Warning::forwardCondition, "turned off");
    EXPECT_EQ(run.out(), "");
    run.as.diagnostics.warn(Warning::bankWrap, "another kind");
    EXPECT_EQ(run.out(), "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Warning: another kind.\n");
}

// The listing file is an output: the assembler's warnings stay out of it,
// while the warning directive's lines are in it as they always were.
TEST(Diagnostics, OnlyTheDirectivesWarningsGoIntoTheListingFile) {
    for (ErrorFormat format : {ErrorFormat::classic, ErrorFormat::gnu}) {
        WarningRun run(format);
        open_listing_file(run.run);
        run.as.diagnostics.warn(Warning::hiPrefix, "of the assembler", run.at_hi());
        EXPECT_EQ(*run.run.platform.file("main.lst"), "");
        // A call without a kind stands for the directive. Its listing lines have the classic form
        // even when the error format is gnu.
        run.as.diagnostics.warn("of the program");
        EXPECT_EQ(*run.run.platform.file("main.lst"),
                  "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Warning: of the program.\n");
    }
}

// As an error the warning is counted, but the line goes on: the rest of it is not given up.
TEST(Diagnostics, WarningsAsErrorsAreCountedAndKeepTheLine) {
    for (ErrorFormat format : {ErrorFormat::classic, ErrorFormat::gnu}) {
        WarningRun run(format);
        run.as.options.warningsAsErrors = true;
        // A report would empty this position; the check below compares pointers to show that a
        // warning leaves it alone.
        run.as.lexer.scanPosition = run.at_hi();
        run.as.diagnostics.warn(Warning::hiPrefix, "hi applies", run.at_hi());
        run.as.diagnostics.warn("from the directive");
        EXPECT_EQ(run.as.pass.errorCount, 2);
        EXPECT_EQ(run.as.lexer.scanPosition, run.at_hi());
        // The classic line loses its "Warning:" and the gnu line says error. The directive's
        // warning has column 1 although the scan position is at column 14, so the column is not
        // taken from there.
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
        // The call prints its message and then throws, so the line after it is reached only if the
        // run was not ended.
        run.assembly().diagnostics.report(ErrorCode::noMemory);
        FAIL() << "ErrorCode::noMemory must end the run";
    } catch (const ExitRequest& request) {
        EXPECT_EQ(request.status, exit_status::outOfMemory);
    }
    EXPECT_EQ(run.platform.standard_output_text(), "Tolva : No memory.\n");
}

// The values the run keeps: what a caller of the assembler gets without
// reading the printed lines.

void push_macro_defined_at(Assembly& as, const std::string& name, std::string body, std::vector<uint32_t> lines) {
    push_macro_level(as.expansions, name,
                     std::make_shared<const MacroBody>(MacroBody{std::move(body), "defs.inc", std::move(lines)}), "");
}

TEST(DiagnosticValues, AReportKeepsItsSubjectAndTheColumnsOfTheWordAtFault) {
    MemoryRun run;
    Assembly& as = run.assembly();
    as.options.errorFormat = ErrorFormat::gnu;
    run.platform.add_file("prog.a48", "  nop\n  mov a,#300 ; c\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "prog.a48"));
    ASSERT_TRUE(read_line(as.inputContext));
    ASSERT_TRUE(read_line(as.inputContext));
    // Index 8 is the # of the operand. point_at and explain_range only prepare details for the
    // next report, so they must come before it.
    as.diagnostics.point_at(as.input.lineBuffer.data() + 8);
    as.diagnostics.explain_range(300, -128, 255);
    as.diagnostics.report(ErrorCode::valueOutOfRange);

    ASSERT_EQ(as.shownDiagnostics.size(), 1u);
    const Diagnostic& shown = as.shownDiagnostics[0];
    EXPECT_EQ(shown.code, ErrorCode::valueOutOfRange);
    EXPECT_EQ(shown.severity, Severity::error);
    EXPECT_EQ(shown.text, "Value not within allowed range");
    // The subject is kept apart from the fixed text; the printed gnu line joins the two with a
    // colon.
    EXPECT_EQ(shown.subject, "300, allowed -128 to 255");
    EXPECT_EQ(shown.position, (SourcePosition{"prog.a48", 2, 9, 12})) << "#300 spans columns 9 to 12";
    EXPECT_TRUE(shown.expansions.empty());
    EXPECT_EQ(shown.classic.echo, "2:  mov a,#300 ; c\n");
    EXPECT_EQ(shown.classic.place, "\"prog.a48\",2");
    EXPECT_EQ(shown.inputLine, 2u);
    EXPECT_EQ(run.platform.standard_error_text(),
              "prog.a48:2:9: error: Value not within allowed range: 300, allowed -128 to 255\n");
}

TEST(DiagnosticValues, AReportInANestedMacroKeepsTheCallsInnermostFirst) {
    MemoryRun run;
    Assembly& as = run.assembly();
    as.options.errorFormat = ErrorFormat::gnu;
    run.platform.add_file("prog.a48", "a\nb\nouter\n");
    ASSERT_TRUE(open_source_file(as.inputContext, "prog.a48"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(read_line(as.inputContext));
    push_macro_defined_at(as, "outer", "x\ninner\n", {10, 11});
    ASSERT_TRUE(read_line(as.inputContext));
    ASSERT_TRUE(read_line(as.inputContext));
    push_macro_defined_at(as, "inner", "bad one\n", {20});
    ASSERT_TRUE(read_line(as.inputContext));
    // This position does not reach the result: the columns stay 0, and the printed places leave
    // them out.
    as.diagnostics.point_at(as.input.lineBuffer.data() + 4);
    as.diagnostics.report(ErrorCode::invalidMnemonic);

    ASSERT_EQ(as.shownDiagnostics.size(), 1u);
    const Diagnostic& shown = as.shownDiagnostics[0];
    EXPECT_EQ(shown.position, (SourcePosition{"defs.inc", 20, 0, 0})) << "a macro line has no columns";
    ASSERT_EQ(shown.expansions.size(), 2u);
    EXPECT_EQ(shown.expansions[0].macro, "inner");
    EXPECT_EQ(shown.expansions[0].call, (SourcePosition{"defs.inc", 11, 0, 0}));
    EXPECT_EQ(shown.expansions[1].macro, "outer");
    EXPECT_EQ(shown.expansions[1].call, (SourcePosition{"prog.a48", 3, 0, 0}));
    EXPECT_EQ(shown.classic.place, "\"prog.a48\",3 (inner)");
    EXPECT_EQ(run.platform.standard_error_text(),
              "defs.inc:20: error: Invalid mnemonic\n"
              "defs.inc:11: note: in expansion of macro 'inner'\n"
              "prog.a48:3: note: in expansion of macro 'outer'\n");
}

TEST(DiagnosticValues, WarningsAndNotesAreKeptWithTheirSeverity) {
    WarningRun run;
    run.as.diagnostics.warn(Warning::hiPrefix, "hi applies", run.at_hi());
    run.as.diagnostics.warn("of the program");
    // A note is kept like the warnings but printed as it stands, with no echo, place or full stop.
    run.as.diagnostics.print_note("as written");

    const std::vector<Diagnostic>& shown = run.as.shownDiagnostics;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].severity, Severity::warning);
    EXPECT_EQ(shown[0].position, (SourcePosition{"prog.a48", 2, 14, 20})) << "hi(t)+1 spans columns 14 to 20";
    // The reach tells whether the listing gets a copy: a warning with a kind is for the console
    // only, one without goes to both.
    EXPECT_EQ(shown[0].classic.reach, ClassicReach::consoleOnly);
    EXPECT_EQ(shown[1].severity, Severity::warning);
    EXPECT_EQ(shown[1].classic.reach, ClassicReach::consoleAndListing);
    EXPECT_EQ(shown[2].severity, Severity::note);
    EXPECT_EQ(run.out(), "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Warning: hi applies.\n"
                         "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Warning: of the program.\n"
                         "as written\n");
}

// Only the repeated run of pass 1 that settles shows its diagnostics.
TEST(DiagnosticValues, HeldDiagnosticsAreKeptOnlyWhenShown) {
    WarningRun run;
    // From here on reports are collected instead of printed, until show_held.
    run.as.diagnostics.begin_holding();
    run.as.pass.repeating = true;
    run.as.diagnostics.report(ErrorCode::syntaxError);
    // Discards the first error without ending the holding, so the next report is still neither
    // printed nor kept in shownDiagnostics.
    run.as.diagnostics.drop_held();
    run.as.diagnostics.report(ErrorCode::invalidFormat);
    EXPECT_TRUE(run.as.shownDiagnostics.empty());
    EXPECT_EQ(run.out(), "");

    run.as.pass.repeating = false;
    run.as.diagnostics.show_held();
    // Only the error reported after drop_held survives, in the values, in reportedErrors and in
    // the output alike.
    ASSERT_EQ(run.as.shownDiagnostics.size(), 1u);
    EXPECT_EQ(run.as.shownDiagnostics[0].code, ErrorCode::invalidFormat);
    ASSERT_EQ(run.as.reportedErrors.size(), 1u);
    EXPECT_EQ(run.as.reportedErrors[0].code, ErrorCode::invalidFormat);
    EXPECT_EQ(run.out(), "2:lab:  mov a,#hi(t)+1\n\"prog.a48\",2 : Invalid format.\n");
}

}  // namespace
}  // namespace tolva
