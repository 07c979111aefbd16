// Expression arithmetic. Every wrapping operation is done on uint32_t and
// converted back, so no signed overflow and no out-of-range shift can occur.

#include "operand/expression.h"

#include <cassert>
#include <cstdint>

#include "ascii.h"

namespace tolva {

namespace {

constexpr uint32_t as_unsigned(int32_t v) { return static_cast<uint32_t>(v); }
constexpr int32_t as_signed(uint32_t v) { return static_cast<int32_t>(v); }
constexpr int32_t truth(bool b) { return b ? 1 : 0; }

/// L shifted left by `count`; counts of 32 or more shift everything out.
int32_t shift_left(int32_t l, uint32_t count) {
    return count >= 32 ? 0 : as_signed(as_unsigned(l) << count);
}

/// L shifted right by `count`, copying the sign bit into the vacated bits.
int32_t shift_right_arithmetic(int32_t l, uint32_t count) {
    if (count >= 32) {
        return l < 0 ? -1 : 0;
    }
    const uint32_t u = as_unsigned(l);
    return as_signed(l < 0 ? ~(~u >> count) : u >> count);
}

/// Truncating quotient; the one overflowing case, INT32_MIN / -1, wraps to INT32_MIN.
int32_t truncated_quotient(int32_t l, int32_t r) {
    if (r == -1) {
        return as_signed(0u - as_unsigned(l));
    }
    return l / r;
}

/// Remainder with the sign of L; INT32_MIN % -1 is 0.
int32_t signed_remainder(int32_t l, int32_t r) {
    if (r == -1) {
        return 0;
    }
    return l % r;
}


/// The byte that backslash followed by the letter `c` stands for, or `c` itself.
char simple_escape(char c) {
    switch (c) {
        case 'a': return '\x07';
        case 'b': return '\x08';
        case 'e': return '\x1b';
        case 'f': return '\x0c';
        case 'n': return '\x0a';
        case 'r': return '\x0d';
        case 't': return '\x09';
        case 'v': return '\x0b';
        default: return c;
    }
}

/// A result byte taken as a signed 8-bit number.
int32_t signed_char(char c) { return static_cast<int8_t>(static_cast<unsigned char>(c)); }

/// The two-character value: c0 * 256 + c1, wrapped to 16 bits and sign-extended.
int32_t pair_value(char c0, char c1) {
    const uint32_t sum = as_unsigned(signed_char(c0)) * 256u + as_unsigned(signed_char(c1));
    return static_cast<int16_t>(static_cast<uint16_t>(sum & 0xFFFFu));
}

}  // namespace

void unary_op(ValueStack& stack, PrefixOperator op) {
    assert(!stack.empty());
    ValueEntry& entry = stack.top();
    if (entry.type == ValueType::undefined) {
        entry.name = nullptr;  // no longer the name itself
        return;
    }
    const int32_t v = entry.value;
    int32_t result = 0;
    switch (op) {
        case PrefixOperator::negate: result = as_signed(0u - as_unsigned(v)); break;
        case PrefixOperator::logicalNot: result = truth(v == 0); break;
        case PrefixOperator::complement: result = as_signed(~as_unsigned(v)); break;
        case PrefixOperator::highByte: result = as_signed((as_unsigned(v) >> 8) & 0xFFu); break;
        case PrefixOperator::lowByte: result = as_signed(as_unsigned(v) & 0xFFu); break;
        default: assert(false && "unknown prefix operator"); break;
    }
    stack.replace_top(ValueType::number, result);
}

ErrorCode infix_op(ValueStack& stack, InfixOperator op) {
    assert(stack.size() >= 2);
    // The operands are numbers or undefined, so they are read in place and
    // the result replaces them without moving any text.
    const ValueType rightType = stack.top().type;
    const int32_t r = stack.top().value;
    stack.drop_top();
    ValueEntry& left = stack.top();
    if (rightType == ValueType::undefined || left.type == ValueType::undefined) {
        stack.replace_top(ValueType::undefined, 0);
        return ErrorCode::ok;
    }
    const int32_t l = left.value;
    const uint32_t shiftCount = as_unsigned(r) & 0xFFFFu;
    int32_t result = 0;
    switch (op) {
        case InfixOperator::bitwiseOr: result = as_signed(as_unsigned(l) | as_unsigned(r)); break;
        case InfixOperator::bitwiseXor: result = as_signed(as_unsigned(l) ^ as_unsigned(r)); break;
        case InfixOperator::bitwiseAnd: result = as_signed(as_unsigned(l) & as_unsigned(r)); break;
        case InfixOperator::equal: result = truth(l == r); break;
        case InfixOperator::notEqual: result = truth(l != r); break;
        case InfixOperator::less: result = truth(l < r); break;
        case InfixOperator::greater: result = truth(l > r); break;
        case InfixOperator::lessEqual: result = truth(l <= r); break;
        case InfixOperator::greaterEqual: result = truth(l >= r); break;
        case InfixOperator::shiftLeft: result = shift_left(l, shiftCount); break;
        case InfixOperator::shiftRight: result = shift_right_arithmetic(l, shiftCount); break;
        case InfixOperator::add: result = as_signed(as_unsigned(l) + as_unsigned(r)); break;
        case InfixOperator::subtract: result = as_signed(as_unsigned(l) - as_unsigned(r)); break;
        case InfixOperator::multiply: result = as_signed(as_unsigned(l) * as_unsigned(r)); break;
        case InfixOperator::divide:
            if (r == 0) {
                stack.drop_top();  // both operands are gone, as on success
                return ErrorCode::divisionByZero;
            }
            result = truncated_quotient(l, r);
            break;
        case InfixOperator::remainder:
            if (r == 0) {
                stack.drop_top();  // both operands are gone, as on success
                return ErrorCode::divisionByZero;
            }
            result = signed_remainder(l, r);
            break;
        case InfixOperator::logicalOr: result = truth(l != 0 || r != 0); break;
        case InfixOperator::logicalAnd: result = truth(l != 0 && r != 0); break;
        default: assert(false && "unknown infix operator"); break;
    }
    stack.replace_top(ValueType::number, result);
    return ErrorCode::ok;
}

void unescape(std::string& text) {
    const size_t length = text.size();
    size_t in = 0;
    size_t out = 0;  // never passes `in`, so the result can overwrite the source
    while (in < length) {
        const char c = text[in++];
        if (c != '\\') {
            text[out++] = c;
            continue;
        }
        if (in == length) {
            break;  // a lone backslash at the end is dropped
        }
        const char e = text[in++];
        if (e == 'x') {
            uint32_t value = 0;
            for (int digits = 0; digits < 2 && in < length; ++digits) {
                const int digit = ascii::hex_digit_value(text[in]);
                if (digit < 0) break;
                value = value * 16u + static_cast<uint32_t>(digit);
                ++in;
            }
            text[out++] = static_cast<char>(static_cast<unsigned char>(value));
        } else if (ascii::is_digit(e)) {
            uint32_t value = static_cast<uint32_t>(e - '0');
            for (int digits = 1; digits < 3 && in < length && ascii::is_digit(text[in]); ++digits) {
                value = value * 10u + static_cast<uint32_t>(text[in++] - '0');
            }
            text[out++] = static_cast<char>(static_cast<unsigned char>(value & 0xFFu));
        } else {
            text[out++] = simple_escape(e);
        }
    }
    text.resize(out);
}

ErrorCode string_value(ValueStack& stack) {
    if (stack.empty() || stack.top().type != ValueType::string) {
        return ErrorCode::syntaxError;
    }
    std::string text = stack.pop().text;
    unescape(text);
    int32_t value = 0;
    switch (text.size()) {
        case 0: value = 0; break;
        case 1: value = signed_char(text[0]); break;
        case 2: value = pair_value(text[0], text[1]); break;
        case 4:
            value = as_signed(as_unsigned(pair_value(text[0], text[1])) * 65536u +
                              as_unsigned(signed_char(text[2]) * 256) +
                              as_unsigned(signed_char(text[3])));
            break;
        default: return ErrorCode::valueOutOfRange;
    }
    stack.push_number(value);  // cannot fail: the string was just removed
    return ErrorCode::ok;
}

}  // namespace tolva
