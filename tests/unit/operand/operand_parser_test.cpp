// What the parse of an operand field makes of it, on programs: the forms and
// spellings of each kind of statement, the values of expressions and the
// errors of refused operands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_support.h"

namespace tolva {
namespace {

/// What a program of the statements assembles to: the bytes from address 0
/// up to the first unused one, and the errors.
struct Assembled {
    std::vector<int> bytes;
    std::vector<testing::ErrorAt> errors;
    std::string out;
};

Assembled assemble_statements(const std::string& source) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", source);
    const AssemblyResult result = testing::assemble_program(platform, {"-q"});
    Assembled assembled{{}, testing::errors_of(result), platform.standard_output_text()};
    for (uint32_t address = 0; result.used[address]; ++address) assembled.bytes.push_back(result.memory[address]);
    return assembled;
}

// Each kind of statement with the operand forms and spellings its parse
// takes, and the bytes they give.
TEST(OperandParser, WhatEachClassAssemblesTo) {
    struct Case {
        const char* statement;
        std::vector<int> bytes;
    };
    const std::vector<Case> cases = {
        // the moves, form by form
        {"mov a,#5", {0x23, 0x05}},
        {"mov a,psw", {0xC7}},
        {"mov a,r3", {0xFB}},
        {"mov a,@r1", {0xF1}},
        {"mov a,[r1]", {0xF1}},
        {"mov psw,a", {0xD7}},
        {"mov r7,a", {0xAF}},
        {"mov @r0,a", {0xA0}},
        {"mov @r1,#2", {0xB1, 0x02}},
        {"mov a,t", {0x42}},
        {"mov a,timer", {0x42}},
        {"mov a,cnt", {0x42}},
        {"mov a,p2", {0x0A}},  // in a,p2
        {"mov p7,a", {0x3F}},  // movd p7,a
        {"mov a,@a", {0xA3}},  // movp a,@a
        {"mov a,[a]", {0xA3}},
        {"mov r2,#-1", {0xBA, 0xFF}},
        // arithmetic and logic operations, the accumulator written or not
        {"add r3", {0x6B}},
        {"add a,r3", {0x6B}},
        {"add @r0", {0x60}},
        {"add a,#1", {0x03, 0x01}},
        {"anl a,#1", {0x53, 0x01}},
        {"anl bus,#3", {0x98, 0x03}},
        {"anl p4,a", {0x9C}},  // anld p4,a
        {"anld p5,a", {0x9D}},
        // ports and timer names
        {"ins a,bus", {0x08}},
        {"in a,p3", {0x08}},    // p3 is the bus
        {"in a,p1", {0x09}},
        {"in a,tcnt", {0x42}},  // the timer
        {"strt t", {0x55}},
        {"strt counter", {0x45}},
        {"stop tcnti", {0x65}},
        {"en i", {0x05}},
        {"en i,tcnti", {0x05, 0x25}},
        {"en ext,c", {0x05, 0x25}},  // a timer name means the timer interrupt
        {"sel rb0", {0xC5}},
        {"sel rb1", {0xD5}},
        {"sel mb0", {0xE5}},
        {"sel mb1", {0xF5}},
        {"clr f1", {0xA5}},
        {"clr c", {0x97}},
        {"inc a", {0x17}},
        {"inc @r1", {0x11}},
        {"djnz r4,9", {0xEC, 0x09}},
        {"xchd a,@r1", {0x31}},
        {"jmp 12", {0x04, 0x0C}},
        {"jmp @a", {0xB3}},  // jmpp @a
        {"jmp [a]", {0xB3}},
        {"jmpp @a", {0xB3}},
        {"movp a,@a", {0xA3}},
        {"rl a", {0xE7}},
        {"ent0 clk", {0x75}},
        {"ret", {0x83}},
        {"nop", {0x00}},
        {"nop 3", {0x00, 0x00, 0x00}},
        // byte lists: a string standing alone gives its characters
        {"db 'AB',1", {0x41, 0x42, 0x01}},
        {"db 1,'x'", {0x01, 0x78}},
        {"dw 1,2+3", {0x00, 0x01, 0x00, 0x05}},
        // "%" right after the mnemonic starts a binary number
        {"db %101,%11", {0x05, 0x03}},
        // cmap: a list from an index, one value for all, and the identity again
        {"cmap 'a','XY',1\n db 'abcd'", {0x58, 0x59, 0x01, 0x64}},
        {"cmap 7\n db 'ab'", {0x07, 0x07}},
        {"cmap 7\n cmap\n db 'ab'", {0x61, 0x62}},
    };
    for (const Case& c : cases) {
        const Assembled assembled = assemble_statements(std::string(" ") + c.statement + "\n");
        EXPECT_EQ(assembled.errors, std::vector<testing::ErrorAt>{}) << c.statement << "\n" << assembled.out;
        EXPECT_EQ(assembled.bytes, c.bytes) << c.statement;
    }
    // A string with an operator is a number, too large for a byte.
    EXPECT_EQ(assemble_statements(" db 'AB'+1\n").errors,
              (std::vector<testing::ErrorAt>{{ErrorCode::valueOutOfRange, 0, 1}}));
    // A text operand is taken as written.
    EXPECT_EQ(assemble_statements(" message \"a.inc\"\n").out, "a.inc\n");
}

struct ExpressionCase {
    const char* text;
    std::string value;  // "n" and the number, or "u" for a value that stays undefined
};

/// A program that names the value of an expression, and what its run kept.
struct Named {
    AssemblyResult result;
    std::vector<ErrorCode> errors;
};

Named name_value(const std::string& source) {
    MemoryPlatform platform;
    platform.add_file("prog.a48", source);
    Named named{testing::assemble_program(platform, {"--error-format=gnu"}), {}};
    for (const testing::ErrorAt& error : testing::errors_of(named.result)) named.errors.push_back(error.code);
    return named;
}

// The value an equ gives its name; an undefined name makes the whole value
// undefined, which is no error of the expression but of the name, reported
// once when the first pass ends.
TEST(OperandParser, Expressions) {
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
        const Named named = name_value(std::string("value equ ") + c.text + "\n");
        if (c.value == "u") {
            EXPECT_EQ(named.errors, std::vector<ErrorCode>{ErrorCode::undefinedLabel}) << c.text;
            continue;
        }
        EXPECT_EQ(named.errors, std::vector<ErrorCode>{}) << c.text;
        const SymbolRecord* value = testing::symbol_of(named.result, "value");
        ASSERT_NE(value, nullptr) << c.text;
        EXPECT_EQ("n" + std::to_string(value->value), c.value) << c.text;
    }
}

// The first error of a statement whose operands the parser refuses.
TEST(OperandParser, Errors) {
    std::string bytes100, bytes101;
    for (int i = 0; i < 100; ++i) bytes100 += (i ? ",1" : "1");
    bytes101 = bytes100 + ",1";
    std::string open47(47, '('), close47(47, ')'), open48(48, '('), close48(48, ')');
    struct Case {
        std::string statement;
        ErrorCode error;
    };
    const std::vector<Case> cases = {
        {"x equ z+hi y", ErrorCode::syntaxError},
        {"x equ hi lo 1", ErrorCode::syntaxError},
        {"x equ --5", ErrorCode::syntaxError},
        {"x equ -!5", ErrorCode::syntaxError},
        {"x equ 1/0", ErrorCode::divisionByZero},
        {"x equ 1%0", ErrorCode::divisionByZero},
        {"x equ 'ABC'", ErrorCode::valueOutOfRange},
        {"x equ 'ABCDE'", ErrorCode::valueOutOfRange},
        {" mov a,#a", ErrorCode::syntaxError},
        {"x equ r1", ErrorCode::syntaxError},
        {"x equ psw+1", ErrorCode::syntaxError},
        {"x equ 1 AND", ErrorCode::syntaxError},
        {" ret 1", ErrorCode::syntaxError},
        {" mov a,#`", ErrorCode::invalidFormat},
        {" mov a,#1/0]", ErrorCode::divisionByZero},
        {" mov a,#1]", ErrorCode::syntaxError},
        {"x equ " + open48 + "1" + close48, ErrorCode::stackOverflow},
        {" db " + bytes101, ErrorCode::stackOverflow},
    };
    for (const Case& c : cases) {
        const Named named = name_value(c.statement + "\n");
        ASSERT_FALSE(named.errors.empty()) << c.statement;
        EXPECT_EQ(named.errors.front(), c.error) << c.statement;
    }
    const Named deepest = name_value("x equ " + open47 + "1" + close47 + "\n");
    EXPECT_EQ(deepest.errors, std::vector<ErrorCode>{});
    ASSERT_NE(testing::symbol_of(deepest.result, "x"), nullptr);
    EXPECT_EQ(testing::symbol_of(deepest.result, "x")->value, 1);
    const Named full = name_value(" db " + bytes100 + "\n");
    EXPECT_EQ(full.errors, std::vector<ErrorCode>{});
    EXPECT_EQ(testing::bytes_of(full.result, 0, 101), [] {
        std::vector<int> bytes(100, 1);
        bytes.push_back(testing::unusedByte);
        return bytes;
    }());
}

}  // namespace
}  // namespace tolva
