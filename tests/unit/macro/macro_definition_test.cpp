/*
 * Assembles small in-memory programs from end to end and checks how macro definitions are read,
 * stored, called and refused. `assemble` puts the source into a fresh run, lets both passes go
 * through it and copies the reported errors; the tests then read the symbol table, the output text
 * and the memory image through the returned `Assembled`. A stored body is compared as text in its
 * own notation, where `\1` to `\9` stand for parameters and `\?` after a name marks a local label.
 * Programs that also call the macro are checked by the bytes they emit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "../test_support.h"
#include "driver/run.h"

namespace tolva {
namespace {

using testing::MemoryRun;

/// A reported error: code, pass (0 or 1) and the line number of the top input level.
using Error = std::tuple<ErrorCode, int, int>;
using Errors = std::vector<Error>;

// The run is held by pointer, so it keeps its address when `assemble` returns the struct. The
// references and symbol pointers handed out below point into that run and must not outlive the
// struct.
struct Assembled {
    std::unique_ptr<MemoryRun> run = std::make_unique<MemoryRun>();
    int status = 0;
    // In the order reported. Tests compare the whole list, so an extra error, or the same one
    // repeated in the second pass, fails them too.
    Errors errors;

    Assembly& as() { return run->assembly(); }
    const std::string& out() const { return run->platform.standard_output_text(); }
    // Null when the program defined no such symbol, so tests assert on the pointer before they
    // read a value through it.
    const Symbol* symbol(const std::string& name) { return run->symbol(name); }
    /// The stored body of a macro, or a text that no body can be when there is none.
    std::string body(const std::string& name) {
        const Symbol* macro = symbol(name);
        // The order matters: the type can be read only after the null check. Three different texts
        // let a failed comparison show which step was missing.
        if (macro == nullptr) return "<no symbol>";
        if (macro->type != SymbolType::macro) return "<not a macro>";
        if (!macro->macroBody) return "<no body>";
        return macro->macroBody->text;
    }
    // An address that nothing was assembled to gives -1, which no emitted byte equals. Asking for
    // one byte more than expected therefore also proves that the output stops there: `{0x03, 0x03,
    // -1}` means exactly two bytes from address 0.
    std::vector<int> bytes(uint16_t from, uint16_t count) {
        std::vector<int> result;
        for (uint16_t i = 0; i < count; ++i) {
            // The sum is an `int`; the cast brings it back to 16 bits, so a range that passes
            // 0xFFFF goes on at address 0.
            uint16_t address = static_cast<uint16_t>(from + i);
            result.push_back(as().image.used(address) ? as().image.byte_at(address) : -1);
        }
        return result;
    }
};

// The file name also appears in the messages, and the nesting test searches the output for it.
// Options are passed on as they would be written on a command line, such as `-i` or `-Dmac=1`.
Assembled assemble(const std::string& source, std::vector<std::string> options = {}) {
    Assembled result;
    result.run->platform.add_file("prog.a48", source);
    // In these tests the status is 0 for a clean run, 3 when errors were reported and 4 when the
    // body buffer was full.
    result.status = testing::run_on_program(*result.run, std::move(options));
    for (const ReportedError& error : result.as().reportedErrors) {
        result.errors.emplace_back(error.code, error.passIndex, error.line);
    }
    return result;
}

// A parameter is replaced by its position in the list: with `x,y`, the text `#x+y` is stored as
// `#\1+\2`. Replacement works on whole words, so `xy` stays as it is.
TEST(MacroDefinition, BodyPlaceholders) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> options;
        std::string body;
    };
    // Two cases depend on where the body stops. White space directly before `endm` is cut off, and
    // `endm` counts after punctuation: ` nop`, then `; endm` stores the semicolon with neither the
    // space nor a line end after it. After another name, as in `lbl endm`, the word is ordinary
    // text and the definition goes on to the next `endm`.
    const std::vector<Case> cases = {
        {"parameters become numbered placeholders", "mac macro x,y\n add a,#x+y\n endm\n", {}, " add a,#\\1+\\2\n"},
        {"a longer name is not a use", "mac macro x,y\n mov a,#xy+yx+x\n endm\n", {}, " mov a,#xy+yx+\\1\n"},
        {"double quotes protect, apostrophes do not", "mac macro x\n db \"x, x\",'x'\n endm\n", {},
         " db \"x, x\",'\\1'\n"},
        {"an unclosed double quote runs to the line end", "mac macro x\n db \"x\n db x\n endm\n", {},
         " db \"x\n db \\1\n"},
        {"names that begin with _, . or ? are matched whole", "mac macro x\n db _x,.x,?x,x_,x.,x?\n endm\n", {},
         " db _x,.x,?x,x_,x.,x?\n"},
        {"a name after another character is a new word", "mac macro x\n db 1x,$x,lbl\\?x\n endm\n", {},
         " db 1\\1,$\\1,lbl\\?\\1\n"},
        {"a keyword is copied whole", "mac macro sw\n mov a,psw\n endm\n", {}, " mov a,psw\n"},
        {"the first of equal parameter names wins", "mac macro x,x\n db x\n endm\n", {}, " db \\1\n"},
        {"the ninth parameter", "mac macro q1,q2,q3,q4,q5,q6,q7,q8,q9\n db q9,q1\n endm\n", {}, " db \\9,\\1\n"},
        {"backslash sequences of the source stay", "mac macro x\n db \\0,\\3,\\?\n endm\n", {}, " db \\0,\\3,\\?\n"},
        {"a trailing comma and a comment", "mac macro x, ; note\n\tdb x\n\n endm\n", {},
         "\tdb \\1\n\n"},
        {"white space before endm is removed", "mac macro\n\tnop\n \t endm\n", {}, "\tnop\n"},
        {"endm after punctuation ends the definition", "mac macro\n nop\n; endm\n", {}, " nop\n;"},
        {"endm after another name is text", "mac macro\nlbl endm\n endm\n", {}, "lbl endm\n"},
        {"empty body", "mac macro\n endm\n", {}, ""},
        {"-i: ENDM and parameter names in any case", "mac macro X,y\n mov a,#x+Y\n ENDM\n", {"-i"},
         " mov a,#\\1+\\2\n"},
        {"without -i case matters", "mac macro X\n mov a,#x+X\n endm\n", {}, " mov a,#x+\\1\n"},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source, c.options);
        EXPECT_EQ(result.body("mac"), c.body) << c.what;
        // No case calls its macro, so this shows that reading a definition reports nothing about
        // the statements in its body.
        EXPECT_EQ(result.errors, Errors{}) << c.what;
    }
}

// The `local` lines themselves are not stored. Each later use of a listed name gets `\?` appended,
// which an expansion turns into four digits.
TEST(MacroDefinition, LocalLabels) {
    struct Case {
        const char* what;
        std::string source;
        std::string body;
    };
    // The spacing cases keep columns in line. `lp` and six spaces fill eight columns; stored as
    // `lp\?` and two spaces, it expands to `lp0001` and two spaces, again eight. With only four
    // spaces none would be left before `nop`, so one is kept and the word moves right by one
    // column.
    const std::vector<Case> cases = {
        {"after each use", "mac macro\n local lp\nlp: djnz r2,lp\n endm\n", "lp\\?: djnz r2,lp\\?\n"},
        {"several lists", "mac macro\n local a1,b1\n\tlocal c1,\n db a1,b1,c1,d1\n endm\n",
         " db a1\\?,b1\\?,c1\\?,d1\n"},
        {"a parameter of the same name wins", "mac macro lp\n local lp\n db lp\n endm\n", " db \\1\n"},
        // Four spaces make room for the four digits; one stays when a word follows.
        {"spaces before the line end", "mac macro\n local lp\nlp      \n endm\n", "lp\\?  \n"},
        {"six spaces before a word", "mac macro\n local lp\nlp      nop\n endm\n", "lp\\?  nop\n"},
        {"four spaces before a word", "mac macro\n local lp\nlp    nop\n endm\n", "lp\\? nop\n"},
        {"one space before a word", "mac macro\n local lp\nlp nop\n endm\n", "lp\\? nop\n"},
        {"a tab is not dropped", "mac macro\n local lp\nlp\tnop\n endm\n", "lp\\?\tnop\n"},
        {"twenty names", "mac macro\n local l1,l2,l3,l4,l5,l6,l7,l8,l9,l10\n local l11,l12,l13,l14,l15,l16,l17,l18,l19,l20\n"
                         " db l20\n endm\n",
         " db l20\\?\n"},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source);
        EXPECT_EQ(result.body("mac"), c.body) << c.what;
        EXPECT_EQ(result.errors, Errors{}) << c.what;
    }
}

// Parameters and local names are matched over their full length, while other long words are looked
// up in pieces of 31 characters. The cases place a name exactly on such a piece boundary.
TEST(MacroDefinition, LongNamesInTheBody) {
    const std::string word31 = "the_first_thirty_one_characters";
    const std::string parameter40 = "a_parameter_with_forty_characters_in_all";
    const std::string local40 = "a_local_label_with_forty_characters_long";
    // The lengths are part of the test. If this word were one character shorter or longer, the `x`
    // appended to it would no longer start a new piece and the expected bodies would be wrong.
    ASSERT_EQ(word31.size(), 31u);
    ASSERT_EQ(parameter40.size(), 40u);
    ASSERT_EQ(local40.size(), 40u);
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> options;
        std::string body;
    };
    // With parameter `x`, the 31 letters plus `x` are read as one piece that matches nothing and a
    // second piece `x`, which becomes `\1`. A 32-character parameter must not match a word that
    // shares only its first 31 characters, so that case stays unchanged.
    const std::vector<Case> cases = {
        {"a long parameter is replaced whole", "mac macro " + parameter40 + "\n db " + parameter40 + "\n endm\n", {},
         " db \\1\n"},
        {"a long local name is numbered whole",
         "mac macro\n local " + local40 + "\n" + local40 + ": jmp " + local40 + "\n endm\n", {},
         local40 + "\\?: jmp " + local40 + "\\?\n"},
        {"names that differ after the 31st character are not the parameter",
         "mac macro " + word31 + "a\n db " + word31 + "b," + word31 + "ab\n endm\n", {},
         " db " + word31 + "b," + word31 + "ab\n"},
        {"-i: a long parameter in another case",
         "mac macro " + parameter40 + "\n db A_PARAMETER_WITH_FORTY_CHARACTERS_IN_ALL\n endm\n", {"-i"}, " db \\1\n"},
        // Any other long word is read 31 characters at a time, as bodies always were.
        {"a parameter as the piece after 31 characters", "mac macro x\n db " + word31 + "x\n endm\n", {},
         " db " + word31 + "\\1\n"},
        {"a parameter as the piece after 62 characters", "mac macro x\n db " + word31 + word31 + "x\n endm\n", {},
         " db " + word31 + word31 + "\\1\n"},
        {"a local name as the piece after 31 characters", "mac macro\n local q\n; " + word31 + "q\n endm\n", {},
         "; " + word31 + "q\\?\n"},
        {"a piece that starts with a digit", "mac macro x\n db " + word31 + "5x\n endm\n", {},
         " db " + word31 + "5\\1\n"},
        {"a keyword as a piece is copied whole", "mac macro sw\n db " + word31 + "psw\n endm\n", {},
         " db " + word31 + "psw\n"},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source, c.options);
        EXPECT_EQ(result.body("mac"), c.body) << c.what;
        EXPECT_EQ(result.errors, Errors{}) << c.what;
    }
}

TEST(MacroDefinition, ArgumentsAreAssembled) {
    Assembled result = assemble("sum macro x,y\n add a,#x+y\n endm\n sum 1,2\n");
    EXPECT_EQ(result.status, 0) << result.out();
    // The call becomes `add a,#1+2`: opcode 0x03, then the sum 3. The unused third address shows
    // that the definition emitted nothing itself.
    EXPECT_EQ(result.bytes(0, 3), (std::vector<int>{0x03, 0x03, -1}));
}

TEST(MacroDefinition, EachExpansionNumbersItsLocalLabels) {
    // Both passes number the expansions from 1: the labels agree, so there is
    // no phase error, and the jumps of pass 2 reach their own labels.
    Assembled result = assemble("loop macro\n local lp\nlp: djnz r2,lp\n endm\n loop\n loop\n");
    EXPECT_EQ(result.status, 0) << result.out();
    ASSERT_NE(result.symbol("lp0001"), nullptr);
    ASSERT_NE(result.symbol("lp0002"), nullptr);
    // Each expansion is one two-byte `djnz`, so the first label is at 0 and the second at 2.
    EXPECT_EQ(result.symbol("lp0001")->value, 0);
    EXPECT_EQ(result.symbol("lp0002")->value, 2);
    // Only the numbered forms are defined; the bare name never reaches the symbol table.
    EXPECT_EQ(result.symbol("lp"), nullptr);
    // The second byte of each `djnz` is its jump target, so 0x00 and 0x02 show each loop jumping
    // to its own start.
    EXPECT_EQ(result.bytes(0, 4), (std::vector<int>{0xEA, 0x00, 0xEA, 0x02}));
}

// Defining a macro again under the same name is no error; the newer body serves the calls that
// follow it.
TEST(MacroDefinition, EachCallExpandsTheDefinitionInForceThere) {
    // In both passes the first call takes the one-byte body, so "mid" is 1 in
    // both and the calls keep their own bytes.
    Assembled result = assemble(
        "val macro\n nop\n endm\n val\nmid:\nval macro\n mov a,#5\n endm\n val\n");
    EXPECT_EQ(result.status, 0) << result.out();
    EXPECT_EQ(result.bytes(0, 4), (std::vector<int>{0x00, 0x23, 0x05, -1}));
    ASSERT_NE(result.symbol("mid"), nullptr);
    // If pass 2 started with the two-byte body left over from pass 1, the first call would grow
    // and `mid` would move from 1 to 2.
    EXPECT_EQ(result.symbol("mid")->value, 1);
    EXPECT_EQ(result.body("val"), " mov a,#5\n");

    // A definition further down does not help an earlier call. The call is refused in the first
    // pass, on its own line.
    Errors early = assemble(" val\nval macro\n nop\n endm\n").errors;
    EXPECT_EQ(early, (Errors{{ErrorCode::invalidMnemonic, 0, 1}})) << "a call before any definition";
}

TEST(MacroDefinition, ExitmEndsTheExpansion) {
    Assembled result = assemble("part macro\n nop\n exitm\n ret\n endm\n part\n part\n");
    EXPECT_EQ(result.status, 0) << result.out();
    // Each call emits the `nop` and leaves before the `ret`, so two zero bytes follow each other
    // and no 0x83 appears.
    EXPECT_EQ(result.bytes(0, 3), (std::vector<int>{0x00, 0x00, -1}));

    Errors outside = assemble(" nop\n exitm\n").errors;
    EXPECT_EQ(outside, (Errors{{ErrorCode::outsideMacro, 0, 2}}));

    // exitm inside an if of the body leaves no open condition behind.
    Assembled guarded = assemble("part macro\n if 1\n exitm\n endif\n nop\n endm\n part\n ret\n");
    EXPECT_EQ(guarded.status, 0) << guarded.out();
    EXPECT_EQ(guarded.bytes(0, 2), (std::vector<int>{0x83, -1}));
}

TEST(MacroDefinition, UnguardedRecursionStopsAtTheNestingLimit) {
    // The main file and 20 expansions fill the 21 input levels; the 21st call is refused.
    Assembled result = assemble("deep macro\n deep\n endm\n deep\n");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.errors, (Errors{{ErrorCode::nestingLimit, 0, 1}}));
    // The refused call has taken a number too, hence 21 after 20 expansions.
    EXPECT_EQ(result.as().macros.expansionCounter, 21);
    EXPECT_NE(result.out().find("\"prog.a48\",4 (deep) : Include file nesting limit reached.\n"), std::string::npos)
        << result.out();
}

// Every case ends with status 3, and each error belongs to the first pass only.
TEST(MacroDefinition, DefinitionErrors) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> options;
        Errors errors;
    };
    const std::vector<Case> cases = {
        // A refused list leaves the body to the statement loop: its endm is then out of place.
        {"two names without a comma", "mac macro x y\n nop\n endm\n", {},
         {{ErrorCode::syntaxError, 0, 1}, {ErrorCode::outsideMacro, 0, 3}}},
        {"a leading comma", "mac macro ,x\n endm\n", {}, {{ErrorCode::syntaxError, 0, 1}, {ErrorCode::outsideMacro, 0, 2}}},
        {"two commas", "mac macro x,,y\n endm\n", {}, {{ErrorCode::syntaxError, 0, 1}, {ErrorCode::outsideMacro, 0, 2}}},
        {"a register name", "mac macro a\n endm\n", {}, {{ErrorCode::syntaxError, 0, 1}, {ErrorCode::outsideMacro, 0, 2}}},
        {"a number", "mac macro 1\n endm\n", {}, {{ErrorCode::syntaxError, 0, 1}, {ErrorCode::outsideMacro, 0, 2}}},
        {"a bad local list", "mac macro\n nop\n local x y\n endm\n", {},
         {{ErrorCode::syntaxError, 0, 3}, {ErrorCode::outsideMacro, 0, 4}}},
        {"a macro without a name", " macro\n endm\n", {}, {{ErrorCode::labelMustBePresent, 0, 1}, {ErrorCode::outsideMacro, 0, 2}}},
        {"the name is a label", "mac: nop\nmac macro\n endm\n", {}, {{ErrorCode::redefinition, 0, 3}}},
        {"the name is a -D constant", "mac macro\n endm\n", {"-Dmac=1"}, {{ErrorCode::redefinition, 0, 2}}},
        {"local outside a definition", " local\n", {}, {{ErrorCode::outsideMacro, 0, 1}}},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source, c.options);
        EXPECT_EQ(result.errors, c.errors) << c.what << "\n" << result.out();
        EXPECT_EQ(result.status, 3) << c.what;
    }
}

TEST(MacroDefinition, NothingAfterEndmIsAssembled) {
    Assembled result = assemble("mac macro\n nop\n endm ret\n ret\n");
    EXPECT_EQ(result.status, 0) << result.out();
    // Had the `ret` behind `endm` been assembled as well, 0x83 would also be at address 1.
    EXPECT_EQ(result.bytes(0, 2), (std::vector<int>{0x83, -1})) << "only the line after endm emits";
}

TEST(MacroDefinition, InputEndingBeforeEndm) {
    Assembled result = assemble("mac macro x\n mov a,#x\n");
    EXPECT_EQ(result.status, 3);
    // Stops the test here when the list is empty, since the next lines index its first entry.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(std::get<0>(result.errors[0]), ErrorCode::macroDefinitionError);
    EXPECT_EQ(std::get<1>(result.errors[0]), 0);
    EXPECT_EQ(result.body("mac"), " mov a,#\\1\n") << "what was read is still stored";
    EXPECT_NE(result.out().find("Error in macro definition."), std::string::npos) << result.out();

    // Without `-i` the upper-case word is body text, so the definition runs to the end of the
    // input and fails there.
    Assembled upper = assemble("mac macro\n nop\n ENDM\n");
    EXPECT_EQ(upper.errors.size(), 1u) << "ENDM only closes the definition with -i";
    EXPECT_EQ(upper.body("mac"), " nop\n ENDM\n");
}

// The first `endm` ends `outer`; definitions do not nest while a body is being read. That leaves
// `inner` without an `endm` of its own when `outer` is expanded.
TEST(MacroDefinition, DefinitionInsideAnExpansionEndsWithIt) {
    // The inner definition reads the rest of the expansion, including the
    // empty line delivered as the body ends, and then finds the level popped.
    Assembled result = assemble("outer macro\ninner macro\n nop\n endm\n outer\n");
    EXPECT_EQ(result.errors, (Errors{{ErrorCode::macroDefinitionError, 0, 5}})) << result.out();
    EXPECT_EQ(result.body("outer"), "inner macro\n nop\n");
    // The second line end is the empty line that closes the expansion.
    EXPECT_EQ(result.body("inner"), " nop\n\n");
}

// Unlike a syntax error in the list, too many names still let the reader find the `endm`, so no
// out-of-place error follows. The later call fails because no macro was stored.
TEST(MacroDefinition, TooManyNamesFailTheDefinitionAndTheRunGoesOn) {
    struct Case {
        const char* what;
        std::string source;
        int line;      // of the error in the definition
        int callLine;
    };
    const std::vector<Case> cases = {
        {"a tenth parameter", "mac macro q1,q2,q3,q4,q5,q6,q7,q8,q9,q10\n nop\n endm\n ret\n mac\n", 1, 5},
        {"a twenty-first local name, reported once",
         "mac macro\n local l1,l2,l3,l4,l5,l6,l7,l8,l9,l10,l11,l12,l13,l14,l15,l16,l17,l18,l19,l20,l21\n"
         " local l22\n nop\n endm\n ret\n mac\n",
         2, 7},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source);
        EXPECT_EQ(result.status, 3) << c.what;
        // The body up to endm is skipped, the run goes on with the ret, and
        // the macro is not defined.
        EXPECT_EQ(result.errors, (Errors{{ErrorCode::macroDefinitionError, 0, c.line},
                                         {ErrorCode::invalidMnemonic, 0, c.callLine}}))
            << c.what << "\n" << result.out();
        // Only the `ret` is in memory, so the `nop` of the skipped body was not assembled.
        EXPECT_EQ(result.bytes(0, 2), (std::vector<int>{0x83, -1})) << c.what;
        // This is the message of a full body buffer, which ends the run; too many names must not
        // be treated that way.
        EXPECT_EQ(result.out().find("No memory"), std::string::npos) << c.what;
    }
}

TEST(MacroDefinition, AFullBodyBufferEndsTheRun) {
    struct Case {
        const char* what;
        std::string source;
        int status;
    };
    // 5000 - 256 = 4744 one-byte lines fill the buffer exactly to the limit. The ` endm` line can
    // still be read then; with one more empty line only 255 bytes are free, and reading it ends
    // the run with status 4.
    std::string lines4744(4744, '\n');
    const std::vector<Case> cases = {
        // Each empty line stores one byte; a line is taken while 256 of the 5000 bytes are free.
        {"a body that leaves 256 bytes free", "mac macro\n" + lines4744 + " endm\n", 0},
        {"a body that leaves 255 bytes free", "mac macro\n" + lines4744 + "\n endm\n", 4},
    };
    for (const Case& c : cases) {
        Assembled result = assemble(c.source);
        EXPECT_EQ(result.status, c.status) << c.what;
        // The message must appear exactly when the status is 4, so both directions are checked.
        EXPECT_EQ(result.out().find("No memory") != std::string::npos, c.status == 4) << c.what;
    }
}

}  // namespace
}  // namespace tolva
