// Tests of the expression arithmetic: prefix and infix operators, undefined
// operands, division by zero, escape sequences and string values.

#include "operand/expression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tolva {
namespace {

using namespace std::string_view_literals;

// The one value without a positive counterpart: negating it, or dividing it by -1, wraps back to
// itself.
constexpr int32_t minInt = std::numeric_limits<int32_t>::min();
constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();

// Pairs an operator with its spelling, for lookup and failure messages. It is a template because
// infix and prefix operators are separate types, and `-` is spelled the same in both.
template <typename Operator>
struct OperatorText {
    Operator op;
    std::string_view text;
};

// The undefined-operand test walks through this table, so an operator that is not listed here is
// not covered by it.
constexpr OperatorText<InfixOperator> infixOperators[] = {
    {InfixOperator::bitwiseOr, "|"},  {InfixOperator::bitwiseXor, "^"},   {InfixOperator::bitwiseAnd, "&"},
    {InfixOperator::equal, "="},      {InfixOperator::notEqual, "!="},    {InfixOperator::less, "<"},
    {InfixOperator::greater, ">"},    {InfixOperator::lessEqual, "<="},   {InfixOperator::greaterEqual, ">="},
    {InfixOperator::shiftLeft, "<<"}, {InfixOperator::shiftRight, ">>"},  {InfixOperator::add, "+"},
    {InfixOperator::subtract, "-"},   {InfixOperator::multiply, "*"},     {InfixOperator::divide, "/"},
    {InfixOperator::remainder, "%"},  {InfixOperator::logicalOr, "||"},   {InfixOperator::logicalAnd, "&&"},
};
constexpr OperatorText<PrefixOperator> prefixOperators[] = {
    {PrefixOperator::negate, "-"},     {PrefixOperator::logicalNot, "!"}, {PrefixOperator::complement, "~"},
    {PrefixOperator::highByte, "hi"},  {PrefixOperator::lowByte, "lo"},
};

/// The operator written `text` in `operators`.
template <typename Operator, size_t N>
Operator operator_named(const OperatorText<Operator> (&operators)[N], std::string_view text) {
    // The first match wins, so a spelling must occur once per table. A misspelled one marks the
    // test as failed but still returns the first operator, because a value is needed; the test
    // runs on, and its later failures then mean little.
    for (const OperatorText<Operator>& entry : operators) {
        if (entry.text == text) {
            return entry.op;
        }
    }
    ADD_FAILURE() << "no operator " << text;
    return operators[0].op;
}

// A marker entry placed below the operands: it must survive every operation.
constexpr int32_t sentinel = 0x5A5A;

// Operands stand in written order, so `{7, "/", 2, 3}` reads as 7 / 2 = 3.
struct InfixCase {
    int32_t left;
    std::string_view op;
    int32_t right;
    int32_t expected;
};

// Each table entry runs as a test of its own, so a fatal assertion stops that entry and not the
// others.
class InfixArithmetic : public testing::TestWithParam<InfixCase> {};

TEST_P(InfixArithmetic, ReplacesBothOperandsByTheResult) {
    const InfixCase& c = GetParam();
    ValueStack stack;
    stack.push_number(sentinel);
    stack.push_number(c.left);
    // The right operand goes on last and is therefore the top entry. Swapping these pushes would
    // turn 2 - 3 into 3 - 2.
    stack.push_number(c.right);
    ASSERT_EQ(infix_op(stack, operator_named(infixOperators, c.op)), ErrorCode::ok);
    // Three entries went in; the result replaces two of them and the marker stays below. The check
    // is fatal because the next lines read both entries.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.top().type, ValueType::number);
    EXPECT_EQ(stack.top().value, c.expected) << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(stack.at(0).value, sentinel);
}

// The remainder takes the sign of the left operand, so quotient and remainder fit together: -7 / 2
// is -3, -7 % 2 is -1, and -3 * 2 - 1 is -7 again. For `minInt` and -1 the true quotient
// 2147483648 does not fit, and plain C++ division would be undefined, so this pair needs its own
// handling.
INSTANTIATE_TEST_SUITE_P(
    DivisionTruncatesTowardZero, InfixArithmetic,
    testing::Values(InfixCase{7, "/", 2, 3}, InfixCase{-7, "/", 2, -3}, InfixCase{7, "/", -2, -3},
                    InfixCase{-7, "/", -2, 3}, InfixCase{-7, "%", 2, -1}, InfixCase{7, "%", -2, 1},
                    InfixCase{-7, "%", -2, -1}, InfixCase{7, "%", 2, 1}, InfixCase{0, "/", 5, 0},
                    InfixCase{minInt, "/", 2, -1073741824}, InfixCase{minInt, "/", 1, minInt},
                    // the one quotient that overflows wraps instead of trapping
                    InfixCase{minInt, "/", -1, minInt}, InfixCase{minInt, "%", -1, 0},
                    InfixCase{minInt, "%", 3, -2}));

// C++ leaves shifts by 32 or more undefined for this type, so large counts have fixed results: 0
// to the left, and to the right 0 or -1 depending on the sign. Since only 16 bits of the count are
// used, 65537 shifts by 1 and 65536 does not shift at all.
INSTANTIATE_TEST_SUITE_P(
    Shifts, InfixArithmetic,
    testing::Values(InfixCase{1, "<<", 31, minInt}, InfixCase{1, "<<", 32, 0}, InfixCase{5, "<<", 31, minInt},
                    InfixCase{-1, "<<", 31, minInt}, InfixCase{3, "<<", 0, 3}, InfixCase{-8, ">>", 1, -4},
                    InfixCase{-1, ">>", 40, -1}, InfixCase{8, ">>", 40, 0}, InfixCase{maxInt, ">>", 31, 0},
                    InfixCase{minInt, ">>", 31, -1}, InfixCase{minInt, ">>", 1, -1073741824},
                    InfixCase{0x40000000, ">>", 30, 1},
                    // the count is the low 16 bits of R, unsigned: -1 is 65535
                    InfixCase{1, "<<", -1, 0}, InfixCase{-16, ">>", -1, -1}, InfixCase{16, ">>", -1, 0},
                    InfixCase{1, "<<", 65537, 2}, InfixCase{4, ">>", 65538, 1}, InfixCase{1, "<<", 65536, 1}));

// Results are taken modulo 2^32 and read as signed. 65537 * 65537 is 2^32 + 131073, which leaves
// 131073; `maxInt` * 2 is 2^32 - 2, which reads as -2. Signed overflow is undefined in C++, so the
// arithmetic cannot simply be done on `int32_t`.
INSTANTIATE_TEST_SUITE_P(
    WrapAround, InfixArithmetic,
    testing::Values(InfixCase{2, "+", 3, 5}, InfixCase{2, "-", 3, -1}, InfixCase{-3, "*", 7, -21},
                    InfixCase{maxInt, "+", 1, minInt}, InfixCase{minInt, "-", 1, maxInt},
                    InfixCase{0, "-", minInt, minInt}, InfixCase{65536, "*", 65536, 0},
                    InfixCase{65537, "*", 65537, 131073}, InfixCase{minInt, "*", -1, minInt},
                    InfixCase{maxInt, "*", 2, -2}));

// True is 1 and false is 0. Compared as unsigned numbers, -1 would be the largest value and `-1 <
// 1` would fail. Equal operands are included to tell `<` from `<=` and `>` from `>=`.
INSTANTIATE_TEST_SUITE_P(
    ComparisonsAreSigned, InfixArithmetic,
    testing::Values(InfixCase{-1, "<", 1, 1}, InfixCase{1, "<", -1, 0}, InfixCase{-1, ">", 1, 0},
                    InfixCase{3, ">", 2, 1}, InfixCase{minInt, "<", maxInt, 1}, InfixCase{minInt, ">=", 0, 0},
                    InfixCase{-1, "<=", -1, 1}, InfixCase{2, "<=", 2, 1}, InfixCase{3, "<=", 2, 0},
                    InfixCase{-2, ">=", -1, 0}, InfixCase{2, ">=", 2, 1}, InfixCase{2, "<", 2, 0},
                    InfixCase{5, "=", 5, 1}, InfixCase{5, "=", -5, 0}, InfixCase{5, "!=", 5, 0},
                    InfixCase{-1, "!=", 1, 1}));

// 2 and 4 have no bit in common, so `2 & 4` would be 0, while `2 && 4` is 1 because both are
// nonzero. In the same way `2 || 3` gives 1, where `|` would give 3.
INSTANTIATE_TEST_SUITE_P(
    BitwiseAndLogical, InfixArithmetic,
    testing::Values(InfixCase{0xF0, "|", 0x0F, 0xFF}, InfixCase{0xFF, "^", 0x0F, 0xF0},
                    InfixCase{0xF0, "&", 0x3C, 0x30}, InfixCase{-1, "&", 0xFF, 0xFF},
                    InfixCase{minInt, "|", 1, minInt + 1}, InfixCase{-1, "^", maxInt, minInt},
                    // logical operators give 0 or 1, never the bit pattern
                    InfixCase{2, "||", 3, 1}, InfixCase{0, "||", 0, 0}, InfixCase{0, "||", 5, 1},
                    InfixCase{-7, "||", 0, 1}, InfixCase{2, "&&", 4, 1}, InfixCase{-1, "&&", 2, 1},
                    InfixCase{3, "&&", 0, 0}, InfixCase{0, "&&", 0, 0}));

TEST(InfixOperator, UndefinedOperandGivesUndefinedForEveryOperator) {
    // L undefined, R undefined, both undefined; a zero divisor does not matter.
    for (const auto& [op, text] : infixOperators) {
        // 0 leaves the left operand undefined, 1 the right one, 2 both.
        for (int which = 0; which < 3; ++which) {
            ValueStack stack;
            stack.push_number(sentinel);
            if (which == 1) {
                // The known operand is 0 on purpose: `0 && undefined` and `0 * undefined` could be
                // settled from the zero alone, but must still come out undefined.
                stack.push_number(0);
            } else {
                stack.push_undefined();
            }
            if (which == 0) {
                // For `/` and `%` this is a zero divisor. The undefined left operand has to be
                // noticed first, or the result would be `divisionByZero` instead of ok.
                stack.push_number(0);
            } else {
                stack.push_undefined();
            }
            EXPECT_EQ(infix_op(stack, op), ErrorCode::ok) << text << " " << which;
            ASSERT_EQ(stack.size(), 2u);
            EXPECT_EQ(stack.top().type, ValueType::undefined) << text;
            // An undefined entry carries the value 0, so nothing of the known operand is left in
            // it.
            EXPECT_EQ(stack.top().value, 0);
            EXPECT_EQ(stack.at(0).value, sentinel);
        }
    }
}

// After this error the stack is one entry shorter than after a success. A caller must not take the
// top entry for a result: here it is the marker, in an expression it would be whatever lay below.
TEST(InfixOperator, DivisionByZeroRemovesOperandsAndPushesNothing) {
    const InfixCase cases[] = {{1, "/", 0, 0}, {1, "%", 0, 0}, {0, "/", 0, 0}, {minInt, "%", 0, 0}};
    for (const InfixCase& c : cases) {
        ValueStack stack;
        stack.push_number(sentinel);
        stack.push_number(c.left);
        stack.push_number(c.right);
        EXPECT_EQ(infix_op(stack, operator_named(infixOperators, c.op)), ErrorCode::divisionByZero)
            << c.left << " " << c.op;
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_EQ(stack.top().value, sentinel);
    }
}

// `op` is looked up among the prefix operators, where `-` means negation.
struct PrefixCase {
    std::string_view op;
    int32_t operand;
    int32_t expected;
};

TEST(PrefixOperator, ReplacesTheTopEntryByANumber) {
    // `hi` takes bits 8 to 15 and `lo` bits 0 to 7, both as a number from 0 to 255. From 0x123456
    // `hi` gives 0x34, not 0x12; -256 is 0xFFFFFF00, so its `hi` is 255 and its `lo` is 0. `!`
    // gives 1 for 0 and 0 for anything else, and `~5` is -6.
    const PrefixCase cases[] = {
        {"-", 5, -5},         {"-", 0, 0},           {"-", minInt, minInt},   {"-", -maxInt, maxInt},
        {"!", 0, 1},          {"!", 7, 0},           {"!", -1, 0},            {"!", minInt, 0},
        {"~", 0, -1},         {"~", 5, -6},          {"~", minInt, maxInt},
        {"hi", 0x1234, 0x12}, {"lo", 0x1234, 0x34},  {"hi", -1, 255},         {"hi", 0x123456, 0x34},
        {"lo", -1, 255},      {"lo", 0x1280, 0x80},  {"hi", 0x8000, 0x80},    {"hi", minInt, 0},
        {"hi", -256, 255},    {"lo", -256, 0},
    };
    for (const PrefixCase& c : cases) {
        ValueStack stack;
        stack.push_number(sentinel);
        stack.push_number(c.operand);
        unary_op(stack, operator_named(prefixOperators, c.op));
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_EQ(stack.top().type, ValueType::number);
        EXPECT_EQ(stack.top().value, c.expected) << c.op << " " << c.operand;
        EXPECT_EQ(stack.at(0).value, sentinel);
    }
}

TEST(PrefixOperator, UndefinedOperandStaysUndefined) {
    for (const auto& [op, text] : prefixOperators) {
        ValueStack stack;
        stack.push_number(sentinel);
        stack.push_undefined();
        unary_op(stack, op);
        // The entry is replaced in place, so the depth stays the same for undefined operands as
        // well.
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_EQ(stack.top().type, ValueType::undefined) << text;
        EXPECT_EQ(stack.top().value, 0);
    }
}

// Views carry their length, so an expected text may contain a zero byte. Such entries need the
// `sv` suffix; without it the text would end at the first zero.
struct UnescapeCase {
    std::string_view raw;
    std::string_view expected;
};

TEST(Unescape, InterpretsEscapeSequences) {
    // A sequence takes no more digits than it may, and the rest is plain text: `\1234` is
    // character 123, a brace, followed by 4, and `\x123` is byte 0x12 followed by 3. Three decimal
    // digits can exceed a byte, so 999 becomes 999 - 3 * 256 = 231, or 0xE7. Of three backslashes
    // the first two make one, and the last has nothing to escape.
    const UnescapeCase cases[] = {
        {"plain text", "plain text"},
        {"\\a\\b\\e\\f\\n\\r\\t\\v", "\x07\x08\x1b\x0c\x0a\x0d\x09\x0b"},
        // any other character stands for itself; the letters are lower case only
        {"\\\\", "\\"},
        {"\\'", "'"},
        {"\\\"", "\""},
        {"\\q", "q"},
        {"\\N", "N"},
        {"\\X41", "X41"},
        // hexadecimal: up to two digits of either case; none gives byte 0
        {"\\x41", "A"},
        {"\\xAb", "\xab"},
        {"\\xff", "\xff"},
        {"\\x4g", "\x04g"},
        {"\\x123", "\x12" "3"},
        {"\\xg", "\0g"sv},
        {"\\x", "\0"sv},
        {"\\x\\x41", "\0A"sv},
        // decimal, not octal: one to three digits, modulo 256
        {"\\65\\66", "AB"},
        {"\\101", "e"},
        {"\\1234", "{4"},
        {"\\999", "\xe7"},
        {"\\256", "\0"sv},
        {"\\9x", "\x09x"},
        {"a\\0b", "a\0b"sv},
        // a backslash at the very end is dropped
        {"ab\\", "ab"},
        {"\\", ""},
        {"\\\\\\", "\\"},
        {"", ""},
    };
    for (const UnescapeCase& c : cases) {
        // `unescape` changes its argument in place, so it gets a copy of the literal.
        std::string text(c.raw);
        unescape(text);
        EXPECT_EQ(text, std::string(c.expected)) << "raw: " << c.raw;
    }
}

struct StringCase {
    std::string_view raw;  // the text between the quotes, escapes not interpreted
    ErrorCode error;
    int32_t expected;      // the value when `error` is ok
};

// Lengths 0, 1, 2 and 4 have a value; 3 and anything above 4 are refused.
TEST(StringValue, ConvertsUpToFourCharactersToANumber) {
    // `AB` is 65 * 256 + 66 = 16706, and `ABCD` is 16706 * 65536 + 67 * 256 + 68 = 1094861636.
    // Characters from 0x80 up count as negative, so two bytes 0x80 give -128 * 256 - 128 = -32896,
    // which wraps in 16 bits to 32640. A negative low byte also borrows from the high one: 0x01,
    // 0x80 is 256 - 128 = 128, times 65536 for the pair in front.
    const StringCase cases[] = {
        {"", ErrorCode::ok, 0},
        {"A", ErrorCode::ok, 65},
        {"AB", ErrorCode::ok, 16706},
        {"ABC", ErrorCode::valueOutOfRange, 0},
        {"ABCD", ErrorCode::ok, 1094861636},
        {"ABCDE", ErrorCode::valueOutOfRange, 0},
        // the length counts characters after escapes
        {"\\x41", ErrorCode::ok, 65},
        {"\\65", ErrorCode::ok, 65},
        {"\\101", ErrorCode::ok, 101},
        {"\\q", ErrorCode::ok, 113},
        {"\\x", ErrorCode::ok, 0},
        {"\\0", ErrorCode::ok, 0},
        {"\\999", ErrorCode::ok, -25},
        {"\\xff", ErrorCode::ok, -1},
        {"\\xFF", ErrorCode::ok, -1},
        {"A\\", ErrorCode::ok, 65},
        {"\\", ErrorCode::ok, 0},
        {"\\x41\\x42", ErrorCode::ok, 16706},
        {"AB\\x43D", ErrorCode::ok, 0x41424344},
        {"\\x41\\x42\\x43", ErrorCode::valueOutOfRange, 0},
        {"ABC\\", ErrorCode::valueOutOfRange, 0},
        {"\\a", ErrorCode::ok, 7},
        {"\\b", ErrorCode::ok, 8},
        {"\\e", ErrorCode::ok, 27},
        {"\\f", ErrorCode::ok, 12},
        {"\\n", ErrorCode::ok, 10},
        {"\\r", ErrorCode::ok, 13},
        {"\\t", ErrorCode::ok, 9},
        {"\\v", ErrorCode::ok, 11},
        // two characters: c0 * 256 + c1 with signed characters, wrapped to 16 bits
        {"\\x00\\x80", ErrorCode::ok, -128},
        {"A\\x80", ErrorCode::ok, 16512},
        {"\\xff\\xff", ErrorCode::ok, -257},
        {"\\x80\\x80", ErrorCode::ok, 32640},
        {"\\x7f\\xff", ErrorCode::ok, 32511},
        // four characters: pair(c0, c1) * 65536 + c2 * 256 + c3, all signed
        {"\\x12\\x34\\x56\\x78", ErrorCode::ok, 305419896},
        {"\\xff\\xff\\xff\\xff", ErrorCode::ok, -16843009},
        {"\\x80\\0\\0\\0", ErrorCode::ok, minInt},
        {"\\0\\0\\x80\\0", ErrorCode::ok, -32768},
        {"\\x01\\x80\\0\\0", ErrorCode::ok, 8388608},
        {"\\x80\\x80\\0\\0", ErrorCode::ok, 2139095040},
    };
    for (const StringCase& c : cases) {
        ValueStack stack;
        stack.push_number(sentinel);
        // The raw text is pushed, so `string_value` has to interpret the escapes before it counts:
        // `\x41\x42` has eight characters here but a length of 2.
        stack.push_string(std::string(c.raw));
        EXPECT_EQ(string_value(stack), c.error) << "'" << c.raw << "'";
        EXPECT_EQ(stack.at(0).value, sentinel);
        if (c.error == ErrorCode::ok) {
            ASSERT_EQ(stack.size(), 2u) << "'" << c.raw << "'";
            EXPECT_EQ(stack.top().type, ValueType::number);
            EXPECT_EQ(stack.top().value, c.expected) << "'" << c.raw << "'";
        } else {
            // A string of the wrong length is consumed although no number replaces it, so success
            // and failure leave different depths.
            EXPECT_EQ(stack.size(), 1u) << "'" << c.raw << "': entry removed, nothing pushed";
        }
    }
}

// A wrong type is handled differently from a wrong length: the entry stays on the stack unchanged,
// so the caller can still use it or has to remove it.
TEST(StringValue, RefusesAnEntryThatIsNotAString) {
    const ValueEntry others[] = {
        {ValueType::number, 39, {}}, {ValueType::undefined, 0, {}}, {ValueType::registerCode, 9, {}}};
    for (const ValueEntry& other : others) {
        ValueStack stack;
        stack.push(other);
        EXPECT_EQ(string_value(stack), ErrorCode::syntaxError);
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_EQ(stack.top().type, other.type);
        EXPECT_EQ(stack.top().value, other.value);
    }
    // An empty stack is reported as the same error, so the function may be called without checking
    // the depth first.
    ValueStack empty;
    EXPECT_EQ(string_value(empty), ErrorCode::syntaxError);
}

}  // namespace
}  // namespace tolva
