#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../test_support.h"

namespace tolva {
namespace {

/// A reported error: code, pass (0 or 1) and the line number of the top input level.
using Errors = std::vector<testing::ErrorAt>;
using Lines = std::vector<std::string>;

struct Assembled {
    std::unique_ptr<MemoryPlatform> platform = std::make_unique<MemoryPlatform>();
    AssemblyResult result;
    int status = 0;
    Errors errors;

    const std::string& out() const { return platform->standard_output_text(); }
    const SymbolRecord* symbol(const std::string& name) const { return testing::symbol_of(result, name); }
    std::vector<int> bytes(uint16_t from, uint16_t count) const { return testing::bytes_of(result, from, count); }
    /// The text of the listing's lines of macro expansions, after their ">" mark.
    Lines expanded() const {
        const std::string* listing = platform->file("prog.lst");
        return listing == nullptr ? Lines{} : testing::expansion_lines(*listing);
    }
};

Assembled assemble(const std::string& source, std::vector<std::string> options = {},
                   const std::map<std::string, std::string>& files = {}) {
    Assembled assembled;
    assembled.platform->add_file("prog.a48", source);
    for (const auto& [name, contents] : files) assembled.platform->add_file(name, contents);
    assembled.result = testing::assemble_program(*assembled.platform, std::move(options));
    assembled.status = assembled.result.exitStatus;
    assembled.errors = testing::errors_of(assembled.result);
    return assembled;
}

/// The lines that `call` expands to after the definitions of `source`, as the
/// listing of pass 1 shows them: errors in them do not hide them.
Lines expansion(const std::string& source, const std::string& call, std::vector<std::string> options = {},
                const std::map<std::string, std::string>& files = {}) {
    options.insert(options.end(), {"-p", "-m", "-w200"});
    return assemble(source + call + "\n", options, files).expanded();
}

/// A definition of "mac", a call, and the lines the call expands to.
struct BodyCase {
    const char* what;
    std::string source;
    std::vector<std::string> options;
    std::string call;
    Lines expansion;
};

void check_bodies(const std::vector<BodyCase>& cases) {
    for (const BodyCase& c : cases) {
        EXPECT_EQ(assemble(c.source, c.options).errors, Errors{}) << c.what << ": the definition alone";
        EXPECT_EQ(expansion(c.source, c.call, c.options), c.expansion) << c.what;
    }
}

// The parameters are replaced by the arguments, and nothing else of the body.
TEST(MacroDefinition, BodyPlaceholders) {
    check_bodies({
        {"parameters are replaced", "mac macro x,y\n add a,#x+y\n endm\n", {}, " mac 1,2", {" add a,#1+2"}},
        {"a longer name is not a use", "mac macro x,y\n mov a,#xy+yx+x\n endm\n", {}, " mac 7,8",
         {" mov a,#xy+yx+7"}},
        {"double quotes protect, apostrophes do not", "mac macro x\n db \"x, x\",'x'\n endm\n", {}, " mac q",
         {" db \"x, x\",'q'"}},
        {"an unclosed double quote runs to the line end", "mac macro x\n db \"x\n db x\n endm\n", {}, " mac 3",
         {" db \"x", " db 3"}},
        {"names that begin with _, . or ? are matched whole", "mac macro x\n db _x,.x,?x,x_,x.,x?\n endm\n", {},
         " mac 9", {" db _x,.x,?x,x_,x.,x?"}},
        {"a name after another character is a new word", "mac macro x\n db 1x,$x,lbl\\?x\n endm\n", {}, " mac 4",
         {" db 14,$4,lbl00014"}},
        {"a keyword is copied whole", "mac macro sw\n mov a,psw\n endm\n", {}, " mac 5", {" mov a,psw"}},
        {"the first of equal parameter names wins", "mac macro x,x\n db x\n endm\n", {}, " mac 1,2", {" db 1"}},
        {"the ninth parameter", "mac macro q1,q2,q3,q4,q5,q6,q7,q8,q9\n db q9,q1\n endm\n", {},
         " mac 1,2,3,4,5,6,7,8,9", {" db 9,1"}},
        {"backslash sequences of the source stay", "mac macro x\n db \\0,\\3,\\?\n endm\n", {}, " mac 6",
         {" db 1,,0001"}},
        {"a trailing comma and a comment", "mac macro x, ; note\n\tdb x\n\n endm\n", {}, " mac 2", {"\tdb 2", ""}},
        {"white space before endm is removed", "mac macro\n\tnop\n \t endm\n", {}, " mac", {"\tnop"}},
        // The body is " nop" and a ";" without a line end: that last piece is
        // the line that ends the expansion, listed without the mark.
        {"endm after punctuation ends the definition", "mac macro\n nop\n; endm\n", {}, " mac", {" nop"}},
        {"endm after another name is text", "mac macro\nlbl endm\n endm\n", {}, " mac", {"lbl endm"}},
        {"empty body", "mac macro\n endm\n", {}, " mac", {}},
        {"-i: ENDM and parameter names in any case", "mac macro X,y\n mov a,#x+Y\n ENDM\n", {"-i"}, " mac 1,2",
         {" mov a,#1+2"}},
        {"without -i case matters", "mac macro X\n mov a,#x+X\n endm\n", {}, " mac 3", {" mov a,#x+3"}},
    });
    const Assembled punctuation = assemble("mac macro\n nop\n; endm\n mac\n", {"-p", "-m"});
    EXPECT_NE(punctuation.platform->file("prog.lst")->find("> nop\n" + std::string(24, ' ') + ";\n"), std::string::npos)
        << *punctuation.platform->file("prog.lst");
}

// Each local name gets the four digits of the expansion, 0001 for the first.
TEST(MacroDefinition, LocalLabels) {
    check_bodies({
        {"after each use", "mac macro\n local lp\nlp: djnz r2,lp\n endm\n", {}, " mac", {"lp0001: djnz r2,lp0001"}},
        {"several lists", "mac macro\n local a1,b1\n\tlocal c1,\n db a1,b1,c1,d1\n endm\n", {}, " mac",
         {" db a10001,b10001,c10001,d1"}},
        {"a parameter of the same name wins", "mac macro lp\n local lp\n db lp\n endm\n", {}, " mac 5", {" db 5"}},
        // Four spaces make room for the four digits; one stays when a word follows.
        {"spaces before the line end", "mac macro\n local lp\nlp      \n endm\n", {}, " mac", {"lp0001  "}},
        {"six spaces before a word", "mac macro\n local lp\nlp      nop\n endm\n", {}, " mac", {"lp0001  nop"}},
        {"four spaces before a word", "mac macro\n local lp\nlp    nop\n endm\n", {}, " mac", {"lp0001 nop"}},
        {"one space before a word", "mac macro\n local lp\nlp nop\n endm\n", {}, " mac", {"lp0001 nop"}},
        {"a tab is not dropped", "mac macro\n local lp\nlp\tnop\n endm\n", {}, " mac", {"lp0001\tnop"}},
        {"twenty names",
         "mac macro\n local l1,l2,l3,l4,l5,l6,l7,l8,l9,l10\n local l11,l12,l13,l14,l15,l16,l17,l18,l19,l20\n"
         " db l20\n endm\n",
         {}, " mac", {" db l200001"}},
    });
}

TEST(MacroDefinition, LongNamesInTheBody) {
    const std::string word31 = "the_first_thirty_one_characters";
    const std::string parameter40 = "a_parameter_with_forty_characters_in_all";
    const std::string local40 = "a_local_label_with_forty_characters_long";
    ASSERT_EQ(word31.size(), 31u);
    ASSERT_EQ(parameter40.size(), 40u);
    ASSERT_EQ(local40.size(), 40u);
    check_bodies({
        {"a long parameter is replaced whole", "mac macro " + parameter40 + "\n db " + parameter40 + "\n endm\n", {},
         " mac 7", {" db 7"}},
        {"a long local name is numbered whole",
         "mac macro\n local " + local40 + "\n" + local40 + ": jmp " + local40 + "\n endm\n", {}, " mac",
         {local40 + "0001: jmp " + local40 + "0001"}},
        {"names that differ after the 31st character are not the parameter",
         "mac macro " + word31 + "a\n db " + word31 + "b," + word31 + "ab\n endm\n", {}, " mac 7",
         {" db " + word31 + "b," + word31 + "ab"}},
        {"-i: a long parameter in another case",
         "mac macro " + parameter40 + "\n db A_PARAMETER_WITH_FORTY_CHARACTERS_IN_ALL\n endm\n", {"-i"}, " mac 7",
         {" db 7"}},
        // Any other long word is read 31 characters at a time, as bodies always were.
        {"a parameter as the piece after 31 characters", "mac macro x\n db " + word31 + "x\n endm\n", {}, " mac 7",
         {" db " + word31 + "7"}},
        {"a parameter as the piece after 62 characters", "mac macro x\n db " + word31 + word31 + "x\n endm\n", {},
         " mac 7", {" db " + word31 + word31 + "7"}},
        {"a local name as the piece after 31 characters", "mac macro\n local q\n; " + word31 + "q\n endm\n", {},
         " mac", {"; " + word31 + "q0001"}},
        {"a piece that starts with a digit", "mac macro x\n db " + word31 + "5x\n endm\n", {}, " mac 7",
         {" db " + word31 + "57"}},
        {"a keyword as a piece is copied whole", "mac macro sw\n db " + word31 + "psw\n endm\n", {}, " mac 7",
         {" db " + word31 + "psw"}},
    });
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

TEST(MacroDefinition, EachCallExpandsTheDefinitionInForceThere) {
    // In both passes the first call takes the one-byte body, so "mid" is 1 in
    // both and the calls keep their own bytes.
    Assembled result = assemble(
        "val macro\n nop\n endm\n val\nmid:\nval macro\n mov a,#5\n endm\n val\n");
    EXPECT_EQ(result.status, 0) << result.out();
    EXPECT_EQ(result.bytes(0, 4), (std::vector<int>{0x00, 0x23, 0x05, -1}));
    ASSERT_NE(result.symbol("mid"), nullptr);
    EXPECT_EQ(result.symbol("mid")->value, 1);
    // The second call's bytes, 23 05, are the second body's.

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
    // The main file and 20 expansions fill the 21 input levels; the 21st call
    // is refused and not counted, so the next call expands as the 21st.
    Assembled result = assemble("deep macro\n deep\n endm\n deep\nnext macro\n local q\nq: nop\n endm\n next\n");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.errors, (Errors{{ErrorCode::nestingLimit, 0, 1}}));
    EXPECT_NE(result.symbol("q0021"), nullptr);
    EXPECT_EQ(result.symbol("q0022"), nullptr);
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
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].code, ErrorCode::macroDefinitionError);
    EXPECT_EQ(result.errors[0].pass, 0);
    EXPECT_NE(result.out().find("Error in macro definition."), std::string::npos) << result.out();

    Assembled upper = assemble("mac macro\n nop\n ENDM\n");
    EXPECT_EQ(upper.errors.size(), 1u) << "ENDM only closes the definition with -i";

    // What was read is still stored: cut off by the end of an included file,
    // the macro is called after it, its body ending in the empty line the
    // file's end delivers.
    const std::string includer = " include \"part.a48\"\n";
    EXPECT_EQ(expansion(includer, " mac 5", {}, {{"part.a48", "mac macro x\n mov a,#x\n"}}),
              (Lines{" mov a,#5", ""}));
    EXPECT_EQ(expansion(includer, " mac", {}, {{"part.a48", "mac macro\n nop\n ENDM\n"}}),
              (Lines{" nop", " ENDM", ""}));
}

TEST(MacroDefinition, DefinitionInsideAnExpansionEndsWithIt) {
    // The inner definition reads the rest of the expansion, including the
    // empty line delivered as the body ends, and then finds the level popped.
    Assembled result = assemble("outer macro\ninner macro\n nop\n endm\n outer\n");
    EXPECT_EQ(result.errors, (Errors{{ErrorCode::macroDefinitionError, 0, 5}})) << result.out();
    // Calling both shows outer's body, then inner's.
    EXPECT_EQ(expansion("outer macro\ninner macro\n nop\n endm\n outer\n", " inner"),
              (Lines{"inner macro", " nop", " nop", ""}));
}

TEST(MacroDefinition, TooManyNamesFailTheDefinitionAndTheRunGoesOn) {
    struct Case {
        const char* what;
        std::string source;
        uint32_t line;  // of the error in the definition
        uint32_t callLine;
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
        EXPECT_EQ(result.bytes(0, 2), (std::vector<int>{0x83, -1})) << c.what;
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
