// What a parse of an operand field leaves behind: the values on the stack
// and the operand form, class by class, and the values of expressions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"
#include "operand/operand_forms.h"
#include "operand/operand_parser.h"
#include "operand/register_codes.h"

namespace tolva {
namespace {

using testing::MemoryRun;

/// One stack entry written compactly: "n5" number, "u" undefined, "r9" register code, "s'ab'" string.
std::string describe(const ValueEntry& entry) {
    // An undefined entry shows no number, so a test sees that it is undefined but not what its
    // value field holds. The letter keeps a register code apart from a plain number of the same
    // value.
    switch (entry.type) {
        case ValueType::number: return "n" + std::to_string(entry.value);
        case ValueType::undefined: return "u";
        case ValueType::registerCode: return "r" + std::to_string(entry.value);
        case ValueType::string: return "s'" + entry.text + "'";
    }
    // Reached when the type matches none of the cases. No expected value in these tests is written
    // "?", so such an entry makes the comparison fail.
    return "?";
}

// What one parse left behind, copied out as plain values so that it outlives the run that `parse`
// creates and drops. `values` keeps the order of the stack from index 0, and `errors` keeps the
// order of reporting, so its front is the first error.
struct Parsed {
    bool accepted;
    int16_t form;
    std::vector<std::string> values;
    std::vector<ErrorCode> errors;
};

/// A form that no parse sets: the one each parse below starts with.
constexpr int16_t unchanged = -7;

/// Parses `operands` as the operand field of a statement of `statementClass`.
Parsed parse(Token statementClass, const std::string& operands) {
    // Each call has a run of its own, so neither values, errors nor the operand form carry over
    // from one case to the next.
    MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", " x " + operands + "\nnext\n");
    EXPECT_TRUE(open_source_file(as.inputContext, "t.a48"));
    // Set before the parse so that a statement class that never writes the form can be told from
    // one that does: such cases expect `unchanged` and not a leftover value.
    as.operands.operandForm = unchanged;
    EXPECT_TRUE(read_line(as.inputContext));
    // Skips the three characters " x " put in front of the operands, so that scanning starts at
    // the first operand character. The prefix in the source text and this offset have to change
    // together.
    as.lexer.scanPosition = as.input.lineBuffer.data() + 3;
    if (statementClass == token::structClass) as.lexer.enter_struct_body();
    as.lexer.previousToken = token::identifier;  // the mnemonic, as the statement loop leaves it
    // Braced initializers are evaluated from left to right, so `parse_operands` has finished
    // before `operandForm` is read. With the two swapped, `form` would hold the -7 set above.
    Parsed parsed{parse_operands(as.operandContext, statementClass), as.operands.operandForm, {}, {}};
    for (size_t i = 0; i < as.values.size(); ++i) parsed.values.push_back(describe(as.values.at(i)));
    for (const ReportedError& error : as.reportedErrors) parsed.errors.push_back(error.code);
    return parsed;
}

/// The operand form `form` as `OperandState::operandForm` holds it.
template <typename Form>
constexpr int16_t form_value(Form form) {
    // The cast lets one int16_t field be compared with forms of several enum types. The type is
    // lost on the way, so a comparison sees only the number, not which enum it came from.
    return static_cast<int16_t>(form);
}
/// A register-code entry as `describe` writes it.
std::string code(RegisterCode registerCode) {
    // Going through `describe` gives expected and actual entries the same notation, and keeps the
    // numeric register codes out of the tables below.
    return describe(ValueEntry{ValueType::registerCode, code_value(registerCode), {}});
}

// One operand field with the form and the stack it should leave. `form` is `unchanged` where the
// class is expected to leave the form alone.
struct FormCase {
    Token statementClass;
    const char* operands;
    int16_t form;
    std::vector<std::string> values;
};

// Checks form and values together, because an operand may show up in just one of them: "a,psw"
// leaves an empty stack and is known by its form alone, while "a,r3" needs the code of r3 as well.
// For "i,tcnti" and "ext,c" the stacks are equal and only the form tells the timer names apart.
TEST(OperandParser, WhatEachClassLeaves) {
    using enum RegisterCode;
    // Quoted text depends on its place. In a byte list 'AB' alone stays a string, but 'AB'+1 is
    // arithmetic: 65 * 256 + 66 + 1 = 16707. A single quoted character stays a string in a byte
    // list, yet as the first operand of `cmap` 'a' becomes the number 97.
    const std::vector<FormCase> cases = {
        // the move class, form by form
        {token::move, "a,#5", form_value(MoveForm::aFromImmediate), {"n5"}},
        {token::move, "a,psw", form_value(MoveForm::aFromPsw), {}},
        {token::move, "a,r3", form_value(MoveForm::aFromRegister), {code(r3)}},
        {token::move, "a,@r1", form_value(MoveForm::aFromIndirect), {code(atR1)}},
        {token::move, "a,[r1]", form_value(MoveForm::aFromIndirect), {code(atR1)}},
        {token::move, "psw,a", form_value(MoveForm::pswFromA), {}},
        {token::move, "r7,a", form_value(MoveForm::registerFromA), {code(r7)}},
        {token::move, "@r0,a", form_value(MoveForm::indirectFromA), {code(atR0)}},
        {token::move, "@r1,#2", form_value(MoveForm::indirectFromImmediate), {code(atR1), "n2"}},
        {token::move, "a,t", form_value(MoveForm::aFromPort), {code(timer)}},
        {token::move, "a,timer", form_value(MoveForm::aFromPort), {code(timer)}},
        {token::move, "a,cnt", form_value(MoveForm::aFromPort), {code(timer)}},
        {token::move, "a,p2", form_value(MoveForm::aFromPort), {code(p2)}},
        {token::move, "p7,a", form_value(MoveForm::portFromA), {code(p7)}},
        {token::move, "a,@a", form_value(MoveForm::aFromIndirectA), {}},
        {token::move, "a,[a]", form_value(MoveForm::aFromIndirectA), {}},
        {token::move, "r2,#-1", form_value(MoveForm::registerFromImmediate), {code(r2), "n-1"}},
        // alu and logic operations
        {token::aluop, "r3", form_value(AluForm::aWithRegister), {code(r3)}},
        {token::aluop, "a,r3", form_value(AluForm::aWithRegister), {code(r3)}},
        {token::aluop, "@r0", form_value(AluForm::aWithIndirect), {code(atR0)}},
        {token::aluop, "a,#1", form_value(AluForm::aWithImmediate), {"n1"}},
        {token::andor, "a,#1", form_value(AluForm::aWithImmediate), {"n1"}},
        {token::andor, "bus,#3", form_value(AluForm::portWithImmediate), {code(bus), "n3"}},
        {token::andor, "p4,a", form_value(AluForm::portWithA), {code(p4)}},
        {token::output, "p5,a", form_value(AluForm::portWithA), {code(p5)}},
        // ports and timer names; a timer name leaves its own form
        {token::input, "a,bus", unchanged, {code(bus)}},
        {token::input, "a,p3", unchanged, {code(bus)}},
        {token::input, "a,p1", unchanged, {code(p1)}},
        {token::input, "a,tcnt", form_value(TimerForm::interrupt), {code(timer)}},
        {token::start, "t", form_value(TimerForm::timer), {}},
        {token::start, "counter", form_value(TimerForm::counter), {}},
        {token::start, "tcnti", form_value(TimerForm::interrupt), {}},
        {token::enable, "i", unchanged, {code(externalInterrupt)}},
        {token::enable, "i,tcnti", form_value(TimerForm::interrupt), {code(externalInterrupt), code(timerInterrupt)}},
        {token::enable, "ext,c", form_value(TimerForm::counter), {code(externalInterrupt), code(timerInterrupt)}},
        {token::select, "rb0", form_value(BankForm::registerBank0), {}},
        {token::select, "rb1", form_value(BankForm::registerBank1), {}},
        {token::select, "mb0", form_value(BankForm::memoryBank0), {}},
        {token::select, "mb1", form_value(BankForm::memoryBank1), {}},
        {token::clrcpl, "f1", form_value(BitForm::flag1), {}},
        {token::clrcpl, "c", form_value(BitForm::carry), {}},
        {token::incdec, "a", unchanged, {code(accumulator)}},
        {token::incdec, "@r1", unchanged, {code(atR1)}},
        {token::djnz, "r4,9", unchanged, {code(r4), "n9"}},
        {token::xchd, "a,@r1", unchanged, {code(atR1)}},
        {token::jump, "12", form_value(JumpForm::address), {"n12"}},
        {token::jump, "@a", form_value(JumpForm::indirectA), {}},
        {token::jump, "[a]", form_value(JumpForm::indirectA), {}},
        {token::jmpp, "@a", unchanged, {}},
        {token::movp, "a,@a", unchanged, {}},
        {token::accu, "a", unchanged, {}},
        {token::clk, "clk", unchanged, {}},
        {token::blank, "", unchanged, {}},
        {token::optexpr, "", form_value(OptionalExpressionForm::absent), {}},
        {token::optexpr, "3", form_value(OptionalExpressionForm::present), {"n3"}},
        {token::text, "\"a.inc\"", unchanged, {"s'a.inc'"}},
        {token::cmap, "", form_value(CmapForm::restoreIdentity), {}},
        {token::cmap, "7", form_value(CmapForm::fillAll), {"n7"}},
        {token::cmap, "'a','XY',1", form_value(CmapForm::listFromIndex), {"n97", "s'XY'", "n1"}},
        // byte lists: a string standing alone stays a string
        {token::bytelist, "'AB',1", unchanged, {"s'AB'", "n1"}},
        {token::bytelist, "'AB'+1", unchanged, {"n16707"}},
        {token::bytelist, "1,'x'", unchanged, {"n1", "s'x'"}},
        {token::wordlist, "1,2+3", unchanged, {"n1", "n5"}},
        // "%" right after the mnemonic starts a binary number
        {token::bytelist, "%101,%11", unchanged, {"n5", "n3"}},
    };
    for (const FormCase& c : cases) {
        Parsed parsed = parse(c.statementClass, c.operands);
        EXPECT_TRUE(parsed.accepted) << tokenNames[static_cast<size_t>(c.statementClass)] << " " << c.operands;
        EXPECT_EQ(parsed.form, c.form) << c.operands;
        // Order counts here: "@r1,#2" must leave the register code below the number.
        EXPECT_EQ(parsed.values, c.values) << c.operands;
    }
}

// An expression and its result. The result is text so that one table can hold both numbers and the
// undefined "u".
struct ExpressionCase {
    const char* text;
    std::string value;  // as `describe` writes the one entry left
};

// Pins down arithmetic and precedence through cases where another rule would give another result.
// For "1 | 2 = 2" the comparison goes first, 1 | 1 = 1, where the other order gives 3 = 2, which
// is 0. "1<<2+1" is 1<<3 = 8, and "hi $1234+$100" takes the high byte of the whole sum $1334,
// which is 19.
TEST(OperandParser, Expressions) {
    // Division truncates toward zero, so -7/2 is -3 and the remainder is -1. Shifting left by 32
    // or by a negative count gives 0, while -1>>40 stays -1. A decimal escape keeps its low byte
    // as a signed value: 999 is $3E7, and $E7 is -25. In "**2" the first star is the location, 0
    // here, and the second multiplies. An undefined operand makes the result undefined, even in
    // "u/0".
    const std::vector<ExpressionCase> cases = {
        {"7/2", "n3"}, {"-7/2", "n-3"}, {"-7%2", "n-1"}, {"7%-2", "n1"},
        {"1<<31", "n-2147483648"}, {"1<<32", "n0"}, {"-8>>1", "n-4"}, {"-1>>40", "n-1"}, {"1<<-1", "n0"},
        {"hi $1234", "n18"}, {"lo $1234", "n52"}, {"hi -1", "n255"}, {"hi $123456", "n52"},
        {"!0", "n1"}, {"!7", "n0"}, {"~0", "n-1"}, {"-(-2147483647-1)", "n-2147483648"},
        {"''", "n0"}, {"'A'", "n65"}, {"'AB'", "n16706"}, {"'ABCD'", "n1094861636"},
        {"'\\x41'", "n65"}, {"'\\65'", "n65"}, {"'\\101'", "n101"}, {"'\\q'", "n113"}, {"'\\x'", "n0"},
        {"'\\999'", "n-25"}, {"'\\xff'", "n-1"},
        {"1<<2+1", "n8"}, {"1 | 2 = 2", "n1"}, {"2 & 3 = 3", "n0"}, {"-5", "n-5"}, {"-(-5)", "n5"},
        {"!!5", "n1"}, {"~-5", "n4"}, {"hi $1234+$100", "n19"}, {"(hi $1234)+1", "n19"},
        {"7 %11", "n7"}, {"%11", "n3"}, {"1 || 0 && 0", "n1"}, {"3 >= 3", "n1"}, {"-1 < 0", "n1"},
        {"$", "n0"}, {"*", "n0"}, {"**2", "n0"}, {"0x1F+$1f+16#1F+%11111+0b11111+31", "n186"},
        {"u+1", "u"}, {"hi u", "u"}, {"-u", "u"}, {"u/0", "u"}, {"1/u", "u"},
        // Reserved words that may be labels, where only a value can stand.
        {"label+1", "u"}, {"timer*2", "u"}, {"1+end", "u"},
        // The operator words, in any case, with the precedence of their signs.
        {"6 OR 1", "n7"}, {"7 xor 2", "n5"}, {"7 Mod 4", "n3"}, {"1 shl 2+1", "n8"}, {"-8 SHR 1", "n-4"},
        {"3 AND 5 = 1", "n0"}, {"3 eq 3", "n1"}, {"3 NE 3", "n0"}, {"2 lt 3", "n1"}, {"2 le 1", "n0"},
        {"3 gt 2", "n1"}, {"2 ge 3", "n0"}, {"NOT 0", "n-1"}, {"not not 5", "n5"}, {"NOT(1)+1", "n-1"},
        {"1 <> 2", "n1"}, {"(1)and 3", "n1"}, {"'A' OR 20h", "n97"},
    };
    for (const ExpressionCase& c : cases) {
        Parsed parsed = parse(token::expression, c.text);
        EXPECT_TRUE(parsed.accepted) << c.text;
        // Comparing with a list of one also checks that the operands were taken off the stack and
        // just the result remains.
        EXPECT_EQ(parsed.values, std::vector<std::string>{c.value}) << c.text;
        EXPECT_TRUE(parsed.errors.empty()) << c.text;
    }
}

// An operand field that must fail, with the first error it should report; later errors are not
// compared.
struct ErrorCase {
    Token statementClass;
    std::string operands;
    ErrorCode error;
};

// Covers rejected input and both sides of two limits: 47 nested parentheses pass and 48 overflow,
// and 100 list values pass and 101 overflow. Among the strings, 'ABC' is out of range although two
// and four characters are accepted in the test above.
TEST(OperandParser, Errors) {
    std::string bytes100, bytes101;
    // The first value gets no comma, so the loop yields 100 values joined by 99 commas.
    for (int i = 0; i < 100; ++i) bytes100 += (i ? ",1" : "1");
    bytes101 = bytes100 + ",1";
    std::string open47(47, '('), close47(47, ')'), open48(48, '('), close48(48, ')');
    // "a,#1/0]" holds two faults, and the division by zero must come first; "a,#1]" shows that the
    // stray bracket alone is a syntax error.
    const std::vector<ErrorCase> cases = {
        {token::expression, "x+hi y", ErrorCode::syntaxError},
        {token::expression, "hi lo 1", ErrorCode::syntaxError},
        {token::expression, "--5", ErrorCode::syntaxError},
        {token::expression, "-!5", ErrorCode::syntaxError},
        {token::expression, "1/0", ErrorCode::divisionByZero},
        {token::expression, "1%0", ErrorCode::divisionByZero},
        {token::expression, "'ABC'", ErrorCode::valueOutOfRange},
        {token::expression, "'ABCDE'", ErrorCode::valueOutOfRange},
        {token::move, "a,#a", ErrorCode::syntaxError},
        {token::expression, "r1", ErrorCode::syntaxError},
        {token::expression, "psw+1", ErrorCode::syntaxError},
        {token::expression, "1 AND", ErrorCode::syntaxError},
        {token::blank, "1", ErrorCode::syntaxError},
        {token::move, "a,#`", ErrorCode::invalidFormat},
        {token::move, "a,#1/0]", ErrorCode::divisionByZero},
        {token::move, "a,#1]", ErrorCode::syntaxError},
        {token::expression, open48 + "1" + close48, ErrorCode::stackOverflow},
        {token::bytelist, bytes101, ErrorCode::stackOverflow},
    };
    for (const ErrorCase& c : cases) {
        Parsed parsed = parse(c.statementClass, c.operands);
        // An ASSERT and not an EXPECT, because the next line calls `front()`, which is undefined
        // on an empty vector.
        ASSERT_FALSE(parsed.errors.empty()) << c.operands;
        EXPECT_EQ(parsed.errors.front(), c.error) << c.operands;
        // The byte list overflow is judged by its error code alone; whether that parse counts as
        // accepted is left unchecked. The overflow from nested parentheses must still be refused.
        if (c.error != ErrorCode::stackOverflow || c.statementClass != token::bytelist) {
            EXPECT_FALSE(parsed.accepted) << c.operands;
        }
    }
    // The accepted side of each limit, so that a limit that became smaller would fail here and not
    // go unnoticed.
    EXPECT_TRUE(parse(token::expression, open47 + "1" + close47).accepted);
    Parsed full = parse(token::bytelist, bytes100);
    EXPECT_TRUE(full.accepted);
    EXPECT_EQ(full.values.size(), 100u);
}

}  // namespace
}  // namespace tolva
