#pragma once
// Token numbers shared by the lexer, the mnemonic table and the parser tables, and the text of every token.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolva {

/// A token: 1 to 114 as named below, 1000 end of input, negative values lexical errors.
using Token = int16_t;

/// Number of token numbers that have a name (0 to 114).
inline constexpr size_t tokenCount = 115;

/// The name of every token, indexed by token number: the pseudo-terminals 0 to 31 in angle brackets,
/// then the literal tokens 32 to 112 as their source text, in ascending byte order. The keywords
/// 59 to 109 are a sorted sub-range of this table.
inline constexpr std::array<std::string_view, tokenCount> tokenNames = {
    // 0 to 31: pseudo-terminals and statement classes
    "<error>", "<number>", "<string>", "<newline>", "<newline2>", "<identifier>", "<struct>", "<cmap>",
    "<expression>", "<bytelist>", "<wordlist>", "<optexpr>", "<text>", "<blank>", "<accu>", "<aluop>",
    "<andor>", "<clk>", "<clrcpl>", "<djnz>", "<enable>", "<incdec>", "<input>", "<jmpp>",
    "<jump>", "<move>", "<movp>", "<output>", "<select>", "<start>", "<xchd>", "<indirect>",
    // 32 to 58: operators
    "!", "!=", "#", "$", "%", "&", "&&", "(", ")", "*", "+", ",", "-", "/", ":", ";",
    "<", "<<", "<=", "=", ">", ">=", ">>", "@", "[", "]", "^",
    // 59 to 109: keywords
    "a", "align", "an0", "an1", "bus", "c", "clk", "cnt", "counter", "db", "dbb", "dd", "dma", "ds", "dw", "end", "ext",
    "f0", "f1", "flags", "hi", "i", "label", "lo", "mb0", "mb1", "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7",
    "psw", "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "rb0", "rb1", "struct", "sts", "t", "tcnt",
    "tcnti", "timer",
    // 110 to 112: operators
    "|", "||", "~",
    // 113 and 114: hi or high, lo or low, read as a function of what follows in parentheses
    "<hi()>", "<lo()>",
};

/// The token whose name is `name`. Used to define the named constants below from the table itself, so a
/// constant cannot disagree with its text; a name that is not in the table does not compile.
consteval Token token_named(std::string_view name) {
    for (size_t i = 0; i < tokenNames.size(); ++i) {
        if (tokenNames[i] == name) {
            return static_cast<Token>(i);
        }
    }
    throw "no token has this name";
}

namespace token {

// Pseudo-terminals produced by the lexer.
inline constexpr Token error = token_named("<error>");  ///< reserved, never returned
inline constexpr Token number = token_named("<number>");
inline constexpr Token string = token_named("<string>");
inline constexpr Token newline = token_named("<newline>");
inline constexpr Token newline2 = token_named("<newline2>");  ///< end of line in a struct body
inline constexpr Token identifier = token_named("<identifier>");
/// `hi (` or `lo (` after an operator, `high (` or `low (` anywhere in an operand: the function
/// of the parenthesised expression, where the prefix `hi` and `lo` could not stand.
inline constexpr Token hiFunction = token_named("<hi()>");
inline constexpr Token loFunction = token_named("<lo()>");

// Statement classes: the first token of each parse, taken from the mnemonic's row.
inline constexpr Token structClass = token_named("<struct>");
inline constexpr Token cmap = token_named("<cmap>");
inline constexpr Token expression = token_named("<expression>");
inline constexpr Token bytelist = token_named("<bytelist>");
inline constexpr Token wordlist = token_named("<wordlist>");
inline constexpr Token optexpr = token_named("<optexpr>");
inline constexpr Token text = token_named("<text>");
inline constexpr Token blank = token_named("<blank>");
inline constexpr Token accu = token_named("<accu>");
inline constexpr Token aluop = token_named("<aluop>");
inline constexpr Token andor = token_named("<andor>");
inline constexpr Token clk = token_named("<clk>");
inline constexpr Token clrcpl = token_named("<clrcpl>");
inline constexpr Token djnz = token_named("<djnz>");
inline constexpr Token enable = token_named("<enable>");
inline constexpr Token incdec = token_named("<incdec>");
inline constexpr Token input = token_named("<input>");
inline constexpr Token jmpp = token_named("<jmpp>");
inline constexpr Token jump = token_named("<jump>");
inline constexpr Token move = token_named("<move>");
inline constexpr Token movp = token_named("<movp>");
inline constexpr Token output = token_named("<output>");
inline constexpr Token select = token_named("<select>");
inline constexpr Token start = token_named("<start>");
inline constexpr Token xchd = token_named("<xchd>");
inline constexpr Token indirect = token_named("<indirect>");  ///< reserved, no mnemonic selects it

// Operators.
inline constexpr Token bang = token_named("!");
inline constexpr Token notEqual = token_named("!=");
inline constexpr Token hash = token_named("#");
inline constexpr Token dollar = token_named("$");
inline constexpr Token percent = token_named("%");
inline constexpr Token ampersand = token_named("&");
inline constexpr Token logicalAnd = token_named("&&");
inline constexpr Token leftParen = token_named("(");
inline constexpr Token rightParen = token_named(")");
inline constexpr Token star = token_named("*");
inline constexpr Token plus = token_named("+");
inline constexpr Token comma = token_named(",");
inline constexpr Token minus = token_named("-");
inline constexpr Token slash = token_named("/");
inline constexpr Token colon = token_named(":");
inline constexpr Token semicolon = token_named(";");
inline constexpr Token less = token_named("<");
inline constexpr Token shiftLeft = token_named("<<");
inline constexpr Token lessEqual = token_named("<=");
inline constexpr Token equal = token_named("=");
inline constexpr Token greater = token_named(">");
inline constexpr Token greaterEqual = token_named(">=");
inline constexpr Token shiftRight = token_named(">>");
inline constexpr Token at = token_named("@");
inline constexpr Token leftBracket = token_named("[");
inline constexpr Token rightBracket = token_named("]");
inline constexpr Token caret = token_named("^");
inline constexpr Token bar = token_named("|");
inline constexpr Token logicalOr = token_named("||");
inline constexpr Token tilde = token_named("~");

// Keywords.
inline constexpr Token keywordA = token_named("a");
inline constexpr Token keywordAlign = token_named("align");
inline constexpr Token keywordAn0 = token_named("an0");  ///< the 8022 only
inline constexpr Token keywordAn1 = token_named("an1");  ///< the 8022 only
inline constexpr Token keywordBus = token_named("bus");
inline constexpr Token keywordC = token_named("c");
inline constexpr Token keywordClk = token_named("clk");
inline constexpr Token keywordCnt = token_named("cnt");
inline constexpr Token keywordCounter = token_named("counter");
inline constexpr Token keywordDb = token_named("db");
inline constexpr Token keywordDbb = token_named("dbb");  ///< UPI chips only
inline constexpr Token keywordDd = token_named("dd");
inline constexpr Token keywordDma = token_named("dma");  ///< UPI chips only
inline constexpr Token keywordDs = token_named("ds");
inline constexpr Token keywordDw = token_named("dw");
inline constexpr Token keywordEnd = token_named("end");
inline constexpr Token keywordExt = token_named("ext");
inline constexpr Token keywordF0 = token_named("f0");
inline constexpr Token keywordF1 = token_named("f1");
inline constexpr Token keywordFlags = token_named("flags");  ///< UPI chips only
inline constexpr Token keywordHi = token_named("hi");
inline constexpr Token keywordI = token_named("i");
inline constexpr Token keywordLabel = token_named("label");
inline constexpr Token keywordLo = token_named("lo");
inline constexpr Token keywordMb0 = token_named("mb0");
inline constexpr Token keywordMb1 = token_named("mb1");
inline constexpr Token keywordP0 = token_named("p0");  ///< the 8021 and 8022 only
inline constexpr Token keywordP1 = token_named("p1");
inline constexpr Token keywordP2 = token_named("p2");
inline constexpr Token keywordP3 = token_named("p3");
inline constexpr Token keywordP4 = token_named("p4");
inline constexpr Token keywordP5 = token_named("p5");
inline constexpr Token keywordP6 = token_named("p6");
inline constexpr Token keywordP7 = token_named("p7");
inline constexpr Token keywordPsw = token_named("psw");
inline constexpr Token keywordR0 = token_named("r0");
inline constexpr Token keywordR1 = token_named("r1");
inline constexpr Token keywordR2 = token_named("r2");
inline constexpr Token keywordR3 = token_named("r3");
inline constexpr Token keywordR4 = token_named("r4");
inline constexpr Token keywordR5 = token_named("r5");
inline constexpr Token keywordR6 = token_named("r6");
inline constexpr Token keywordR7 = token_named("r7");
inline constexpr Token keywordRb0 = token_named("rb0");
inline constexpr Token keywordRb1 = token_named("rb1");
inline constexpr Token keywordStruct = token_named("struct");
inline constexpr Token keywordSts = token_named("sts");  ///< UPI chips only
inline constexpr Token keywordT = token_named("t");
inline constexpr Token keywordTcnt = token_named("tcnt");
inline constexpr Token keywordTcnti = token_named("tcnti");
inline constexpr Token keywordTimer = token_named("timer");

/// End of input: returned by every call after the input's last end-of-line token.
inline constexpr Token endOfInput = 1000;

/// The literal tokens, inclusive at both ends; the tokens around them are pseudo-terminals.
inline constexpr Token firstLiteral = bang;
inline constexpr Token lastLiteral = tilde;
/// The keyword range, inclusive at both ends.
inline constexpr Token firstKeyword = keywordA;
inline constexpr Token lastKeyword = keywordTimer;

}  // namespace token

/// Number of keywords (59 to 109).
inline constexpr size_t keywordCount = static_cast<size_t>(token::lastKeyword - token::firstKeyword + 1);

/// Byte-wise comparison (as unsigned bytes) of two texts: negative, 0 or positive.
constexpr int compare_bytes(std::string_view left, std::string_view right) {
    const size_t common = left.size() < right.size() ? left.size() : right.size();
    for (size_t i = 0; i < common; ++i) {
        const auto l = static_cast<unsigned char>(left[i]);
        const auto r = static_cast<unsigned char>(right[i]);
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    if (left.size() == right.size()) {
        return 0;
    }
    return left.size() < right.size() ? -1 : 1;
}

namespace detail {
/// True when the literal texts 32 to 112 are in strictly ascending byte order.
constexpr bool literal_tokens_ascending() {
    for (size_t i = static_cast<size_t>(token::firstLiteral) + 1; i <= static_cast<size_t>(token::lastLiteral); ++i) {
        if (compare_bytes(tokenNames[i - 1], tokenNames[i]) >= 0) {
            return false;
        }
    }
    return true;
}
}  // namespace detail

static_assert(detail::literal_tokens_ascending(), "literal token texts must be in ascending byte order");
static_assert(token::firstLiteral == 32 && token::firstKeyword == 59 && token::lastKeyword == 109);
static_assert(keywordCount == 51);
static_assert(token::tilde == 112 && token::indirect == 31);
// Anchors for numbers that other tables store: the mnemonic table holds statement classes by number.
static_assert(token::newline == 3 && token::identifier == 5 && token::structClass == 6 && token::move == 25 &&
              token::xchd == 30);
static_assert(token::comma == 43 && token::caret == 58 && token::keywordR0 == 94 && token::keywordStruct == 104);

}  // namespace tolva
