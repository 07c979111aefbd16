#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "exit_status.h"

namespace tolva {
namespace {

/// A run of prog.a48 with the options, and what it printed and kept.
struct Assembled {
    MemoryPlatform platform;
    AssemblyResult result;

    Assembled(const std::string& source, std::vector<std::string> options) {
        platform.add_file("prog.a48", source);
        result = testing::assemble_program(platform, std::move(options));
    }
    const std::string& out() const { return platform.standard_output_text(); }
    const std::string& err() const { return platform.standard_error_text(); }
    std::string listing() const {
        const std::string* text = platform.file("prog.lst");
        return text == nullptr ? std::string() : *text;
    }
};

/// How often `part` occurs in `text`.
size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// A condition still open at the end is reported when no input is open any more.
TEST(Diagnostics, WithoutAnOpenLevelOneLine) {
    const Assembled run(" if 1\n", {"-q"});
    EXPECT_EQ(run.out(), "Tolva : If without endif.\n1 lines read, 1 error in pass 1.\n");
    EXPECT_NE(run.listing().find("\nTolva : If without endif.\n1 lines read, 1 error in pass 1.\n"), std::string::npos)
        << run.listing();
}

// Each error echoes its line and names its place; an error gives up the rest
// of its line, so that the second value out of range on line 3 is not reported.
TEST(Diagnostics, FileLevelEchoAndPosition) {
    const Assembled run("one\n  ret 1 ; c\n  db 300,256\n", {"-q"});
    EXPECT_EQ(run.out(),
              "2:  ret 1 ; c\n\"prog.a48\",2 : Syntax error.\n"
              "3:  db 300,256\n\"prog.a48\",3 : Value not within allowed range.\n"
              "3 lines read, 2 errors in pass 1.\n");
}

TEST(Diagnostics, NestedMacroNamesTheInnerMacroAndTheFileLine) {
    const Assembled run(
        "inner macro\nbad one\n endm\n"
        "outer macro\nx\n inner\n endm\n"
        " outer\n",
        {"-q"});
    EXPECT_EQ(run.out(), "1:bad one\n\"prog.a48\",8 (inner) : Invalid mnemonic.\n8 lines read, 1 error in pass 1.\n");
}

TEST(Diagnostics, CopiedIntoAListingFileButNotTwiceOnStandardOutput) {
    const std::string expected = "1: ret 1\n\"prog.a48\",1 : Syntax error.\n";
    const Assembled toFile(" ret 1\n", {"-q"});
    EXPECT_EQ(toFile.out(), expected + "1 lines read, 1 error in pass 1.\n");
    EXPECT_NE(toFile.listing().find(expected), std::string::npos) << toFile.listing();

    const Assembled toConsole(" ret 1\n", {"-q", "-l-"});
    EXPECT_EQ(count_of(toConsole.out(), expected), 1u) << toConsole.out();
}

// A page of height 20 holds 17 lines: the two lines of the diagnostic and
// the first 15 source lines fill the first page, so the 16th starts the next.
TEST(Diagnostics, EachListingLineIsCountedOnThePage) {
    std::string source = " ret 1\n";
    for (int line = 2; line <= 16; ++line) source += "; c" + std::to_string(line) + "\n";
    const Assembled run(source, {"-q", "-p", "-h20"});
    const std::string listing = run.listing();
    EXPECT_NE(listing.find("; c15\n\f"), std::string::npos) << listing;
    EXPECT_EQ(count_of(listing, "\f"), 2u) << "a second page, and the form feed that ends the listing";
}

/// A program that warns twice in pass 2: at the hi of line 2, column 14,
/// and at the code of line 5, which runs past the end of its bank: a warning
/// about a whole line, at the column of its first word, 9.
const std::string warningProgram =
    "tb equ 5\n"
    "lab:  mov a,#hi(tb)+1\n"
    "        memsize 13\n"
    "        org     0xfff\n"
    "        mov     a,#1\n";
const std::string hiWarning = "hi applies to the whole expression; write high(tb)+1 or (hi tb)+1";
const std::string bankWarning = "code at 0fffh runs past the end of its bank: it goes on at 0800h, not 1000h";
const std::string hiLine = "2:lab:  mov a,#hi(tb)+1\n\"prog.a48\",2 : Warning: " + hiWarning + ".\n";
const std::string bankLine = "5:        mov     a,#1\n\"prog.a48\",5 : Warning: " + bankWarning + ".\n";

TEST(Diagnostics, WarningOfAKindInBothFormsNotCounted) {
    const Assembled classic(warningProgram, {"-q"});
    EXPECT_EQ(classic.result.exitStatus, 0);
    EXPECT_EQ(classic.out(), hiLine + bankLine) << "no summary counts them";
    EXPECT_EQ(classic.err(), "");

    const Assembled gnu(warningProgram, {"-q", "--error-format=gnu"});
    EXPECT_EQ(gnu.result.exitStatus, 0);
    EXPECT_EQ(gnu.out().find("Warning"), std::string::npos) << gnu.out();
    // A warning about the line as a whole has the column of its first word.
    EXPECT_EQ(gnu.err(), "prog.a48:2:14: warning: " + hiWarning + "\nprog.a48:5:9: warning: " + bankWarning + "\n");
}

TEST(Diagnostics, WarningsOnlyInPass2AndNotWhenTurnedOff) {
    const Assembled once(warningProgram, {"-q"});
    EXPECT_EQ(count_of(once.out(), hiLine), 1u) << "printed in one pass only";
    const Assembled turnedOff(warningProgram, {"-q", "--no-warn=hi-prefix"});
    EXPECT_EQ(turnedOff.out().find("hi applies"), std::string::npos) << turnedOff.out();
    EXPECT_NE(turnedOff.out().find(bankLine), std::string::npos) << "another kind\n" << turnedOff.out();
}

/// The program of the warnings with a `warning` directive as line 6.
const std::string withDirective = warningProgram + "        warning \"of the program\"\n";
const std::string directiveLine = "6:        warning \"of the program\"\n\"prog.a48\",6 : Warning: of the program.\n";

// The listing file is an output: the assembler's warnings stay out of it,
// while the warning directive's lines are in it as they always were.
TEST(Diagnostics, OnlyTheDirectivesWarningsGoIntoTheListingFile) {
    for (const char* format : {"--error-format=classic", "--error-format=gnu"}) {
        const Assembled run(withDirective, {"-q", format});
        EXPECT_EQ(run.listing().find("Warning: hi applies"), std::string::npos) << format;
        EXPECT_EQ(run.listing().find("Warning: code at"), std::string::npos) << format;
        EXPECT_NE(run.listing().find(directiveLine), std::string::npos) << format << "\n" << run.listing();
    }
}

// As an error the warning is counted, but the line goes on: it is assembled
// as it would be, and the listing shows its bytes, 23 00 for hi(tb+1).
TEST(Diagnostics, WarningsAsErrorsAreCountedAndKeepTheLine) {
    const Assembled classic(withDirective, {"-q", "-l", "--warnings=error"});
    EXPECT_EQ(classic.result.exitStatus, 3);
    EXPECT_EQ(classic.out(), "2:lab:  mov a,#hi(tb)+1\n\"prog.a48\",2 : " + hiWarning + ".\n"
                             "5:        mov     a,#1\n\"prog.a48\",5 : " + bankWarning + ".\n"
                             "6:        warning \"of the program\"\n\"prog.a48\",6 : of the program.\n"
                             "3 errors in pass 2.\n");
    EXPECT_NE(classic.listing().find("0000 : 2300" + std::string(13, ' ') + "lab:  mov a,#hi(tb)+1\n"), std::string::npos)
        << classic.listing();

    const Assembled gnu(withDirective, {"-q", "--warnings=error", "--error-format=gnu"});
    EXPECT_EQ(gnu.result.exitStatus, 3);
    EXPECT_EQ(gnu.err(), "prog.a48:2:14: error: " + hiWarning + "\nprog.a48:5:9: error: " + bankWarning +
                             "\nprog.a48:6:9: error: of the program\n");
}

// A body that leaves fewer than 256 of the 5000 bytes of macro storage free
// ends the run at once: no summary follows the message.
TEST(Diagnostics, NoMemoryEndsTheRunAfterTheMessage) {
    const Assembled run("mac macro\n" + std::string(4745, '\n') + " endm\n", {"-q"});
    EXPECT_EQ(run.result.exitStatus, exit_status::outOfMemory);
    ASSERT_GE(run.out().size(), 12u);
    EXPECT_EQ(run.out().substr(run.out().size() - 12), " No memory.\n") << run.out();
    EXPECT_EQ(run.out().find("lines read"), std::string::npos) << run.out();
}

// The values a run keeps: what a caller of the assembler gets without
// reading the printed lines.

TEST(DiagnosticValues, AReportKeepsItsSubjectAndTheColumnsOfTheWordAtFault) {
    const Assembled run("  nop\n  db 300 ; c\n", {"-q", "--error-format=gnu"});
    ASSERT_EQ(run.result.diagnostics.size(), 1u);
    const Diagnostic& shown = run.result.diagnostics[0];
    EXPECT_EQ(shown.code, ErrorCode::valueOutOfRange);
    EXPECT_EQ(shown.severity, Severity::error);
    EXPECT_EQ(shown.text, "Value not within allowed range");
    EXPECT_EQ(shown.subject, "300, allowed -128 to 255");
    EXPECT_EQ(shown.position, (SourcePosition{"prog.a48", 2, 6, 8})) << "300 spans columns 6 to 8";
    EXPECT_TRUE(shown.expansions.empty());
    EXPECT_EQ(shown.classic.echo, "2:  db 300 ; c\n");
    EXPECT_EQ(shown.classic.place, "\"prog.a48\",2");
    EXPECT_EQ(shown.inputLine, 2u);
    EXPECT_EQ(run.err(), "prog.a48:2:6: error: Value not within allowed range: 300, allowed -128 to 255\n");
}

TEST(DiagnosticValues, AReportInANestedMacroKeepsTheCallsInnermostFirst) {
    const Assembled run(
        "inner   macro   w\n        db      w\n        endm\n"
        "outer   macro   v\n        inner   v\n        endm\n"
        "        outer   999\n",
        {"-q", "--error-format=gnu"});
    ASSERT_EQ(run.result.diagnostics.size(), 1u);
    const Diagnostic& shown = run.result.diagnostics[0];
    EXPECT_EQ(shown.position, (SourcePosition{"prog.a48", 2, 0, 0})) << "a macro line has no columns";
    ASSERT_EQ(shown.expansions.size(), 2u);
    EXPECT_EQ(shown.expansions[0].macro, "inner");
    EXPECT_EQ(shown.expansions[0].call, (SourcePosition{"prog.a48", 5, 0, 0}));
    EXPECT_EQ(shown.expansions[1].macro, "outer");
    EXPECT_EQ(shown.expansions[1].call, (SourcePosition{"prog.a48", 7, 0, 0}));
    EXPECT_EQ(shown.classic.place, "\"prog.a48\",7 (inner)");
    EXPECT_EQ(run.err(),
              "prog.a48:2: error: Value not within allowed range: 999, allowed -128 to 255\n"
              "prog.a48:5: note: in expansion of macro 'inner'\n"
              "prog.a48:7: note: in expansion of macro 'outer'\n");
}

TEST(DiagnosticValues, WarningsAndNotesAreKeptWithTheirSeverity) {
    const Assembled run("tb equ 5\nlab:  mov a,#hi(tb)+1\n        warning \"of the program\"\n        message \"as written\"\n",
                        {"-q"});
    const std::vector<Diagnostic>& shown = run.result.diagnostics;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].severity, Severity::warning);
    EXPECT_EQ(shown[0].position, (SourcePosition{"prog.a48", 2, 14, 21})) << "hi(tb)+1 spans columns 14 to 21";
    EXPECT_EQ(shown[0].classic.reach, ClassicReach::consoleOnly);
    EXPECT_EQ(shown[1].severity, Severity::warning);
    EXPECT_EQ(shown[1].classic.reach, ClassicReach::consoleAndListing);
    EXPECT_EQ(shown[2].severity, Severity::note);
    EXPECT_EQ(run.out(), hiLine + "3:        warning \"of the program\"\n\"prog.a48\",3 : Warning: of the program.\n"
                         "as written\n");
}

// Pass 1 runs again until the long jnz settles; only the last run shows
// its diagnostics, so the jnt0 that it pushes out of reach is reported once.
TEST(DiagnosticValues, HeldDiagnosticsAreKeptOnlyWhenShown) {
    const Assembled run(
        "        org     0xf8\n        jnz     L4\n        jnt0    far\n        rl      a\n        nop\n"
        "L4:     swap    a\n        org     0x180\nfar:    ret\n",
        {"-q"});
    ASSERT_EQ(run.result.diagnostics.size(), 1u);
    EXPECT_EQ(run.result.diagnostics[0].code, ErrorCode::valueOutOfRange);
    EXPECT_EQ(run.result.diagnostics[0].inputLine, 3u);
    EXPECT_EQ(testing::errors_of(run.result).size(), 1u);
    EXPECT_EQ(run.out(), "3:        jnt0    far\n\"prog.a48\",3 : Value not within allowed range.\n"
                         "8 lines read, 1 error in pass 1.\n");
}

}  // namespace
}  // namespace tolva
