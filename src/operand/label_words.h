#pragma once
// Which reserved words may name a label. A reserved word written in the first
// column and followed by a colon is a label; in an operand it names the label
// wherever the grammar cannot take the word itself (`call timer`).

#include "operand/tokens.h"

namespace tolva {

/// Whether the keyword may be a label: any but the register names a, c, psw,
/// r0 to r7 and the UPI's dbb and sts, with which a mistyped operand (`djnz r0,r1`, `jmp a`) would
/// quietly become a jump to the label, and the prefixes hi and lo, which start
/// an expression wherever a label could stand.
constexpr bool keyword_may_be_label(Token keyword) {
    if (keyword < token::firstKeyword || keyword > token::lastKeyword) return false;
    if (keyword >= token::keywordR0 && keyword <= token::keywordR7) return false;
    switch (keyword) {
        case token::keywordA:
        case token::keywordC:
        case token::keywordPsw:
        case token::keywordDbb:
        case token::keywordSts:
        case token::keywordHi:
        case token::keywordLo:
            return false;
        default:
            return true;
    }
}

}  // namespace tolva
