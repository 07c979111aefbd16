#pragma once
// The expression operators that the grammar's unary_op and infix_op actions name and the
// expression arithmetic applies.

#include <cstdint>

namespace tolva {

/// A prefix operator.
enum class PrefixOperator : int8_t {
    negate = 0,      ///< -
    logicalNot = 1,  ///< !
    complement = 2,  ///< ~
    highByte = 3,    ///< hi
    lowByte = 4,     ///< lo
};

/// An infix operator, as in "L op R".
enum class InfixOperator : int8_t {
    bitwiseOr = 0,      ///< |
    bitwiseXor = 1,     ///< ^
    bitwiseAnd = 2,     ///< &
    equal = 3,          ///< =
    notEqual = 4,       ///< !=
    less = 5,           ///< <
    greater = 6,        ///< >
    lessEqual = 7,      ///< <=
    greaterEqual = 8,   ///< >=
    shiftLeft = 9,      ///< <<
    shiftRight = 10,    ///< >>
    add = 11,           ///< +
    subtract = 12,      ///< -
    multiply = 13,      ///< *
    divide = 14,        ///< /
    remainder = 15,     ///< %
    logicalOr = 16,     ///< ||
    logicalAnd = 17,    ///< &&
};

}  // namespace tolva
