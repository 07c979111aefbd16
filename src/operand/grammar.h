#pragma once
// The operand grammar as data: nonterminals, rule actions and the productions with their actions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "operand/tokens.h"

namespace tolva {

/// The nonterminals of the operand grammar. `line` is the start symbol and never occurs on a right side.
enum class Nonterminal : int8_t {
    line,
    statement,
    move_operands,
    bank,
    jump_target,
    incdec_operand,
    alu_operands,
    logic_operands,
    port_from_a,
    a_from_port,
    port,
    immediate,
    bit_operand,
    interrupt_list,
    interrupt_source,
    optional_a,
    register_,  // "register" is a C++ keyword
    indirect_register,
    indirect_a,
    timer_operand,
    struct_end,
    struct_header,
    struct_body,
    struct_line,
    byte_list,
    byte_item,
    word_list,
    expr,
    lor_expr,
    land_expr,
    bor_expr,
    bxor_expr,
    band_expr,
    eq_expr,
    rel_expr,
    shift_expr,
    add_expr,
    mul_expr,
    unary_expr,
    primary,
};

/// Number of nonterminals (0 to 39).
inline constexpr size_t nonterminalCount = 40;

/// Nonterminal names, indexed by number.
inline constexpr std::array<std::string_view, nonterminalCount> nonterminalNames = {
    /*  0 */ "line",              "statement",         "move_operands",     "bank",              "jump_target",
    /*  5 */ "incdec_operand",    "alu_operands",      "logic_operands",    "port_from_a",       "a_from_port",
    /* 10 */ "port",              "immediate",         "bit_operand",       "interrupt_list",    "interrupt_source",
    /* 15 */ "optional_a",        "register",          "indirect_register", "indirect_a",        "timer_operand",
    /* 20 */ "struct_end",        "struct_header",     "struct_body",       "struct_line",       "byte_list",
    /* 25 */ "byte_item",         "word_list",         "expr",              "lor_expr",          "land_expr",
    /* 30 */ "bor_expr",          "bxor_expr",         "band_expr",         "eq_expr",           "rel_expr",
    /* 35 */ "shift_expr",        "add_expr",          "mul_expr",          "unary_expr",        "primary",
};
static_assert(static_cast<size_t>(Nonterminal::primary) + 1 == nonterminalCount);
static_assert(nonterminalNames[static_cast<size_t>(Nonterminal::register_)] == "register");
static_assert(nonterminalNames[static_cast<size_t>(Nonterminal::byte_item)] == "byte_item");

/// The rule actions run at reductions, numbered as in the action table; `none` for a production without one.
enum class RuleAction : int8_t {
    none = -1,
    set_form = 0,         ///< operandForm := argument
    push_code = 1,        ///< push a register-code entry with the argument as value
    end_struct_body = 2,  ///< switch struct-body mode off
    struct_begin = 3,     ///< begin a struct definition (argument 1: with a start expression)
    struct_field = 4,     ///< declare a struct member of size code `argument`
    struct_space = 5,     ///< align or reserve space inside a struct
    unary_op = 6,         ///< apply prefix operator `argument` to the top entry
    infix_op = 7,         ///< apply infix operator `argument` to the two top entries
    string_value = 8,     ///< turn the top string entry into a number
    location_value = 9,   ///< push the location counter
};

/// Number of rule actions (0 to 9).
inline constexpr size_t ruleActionCount = 10;

/// A symbol on the right side of a production: a terminal (its token number, positive) or a nonterminal
/// (minus its number). 0 is no symbol: token 0 is never produced and nonterminal 0 is never on a right side.
/// The same encoding serves as the accessing symbol of a parser state.
class GrammarSymbol {
public:
    constexpr GrammarSymbol() = default;
    // Implicit on purpose, so that the production rows can list tokens and nonterminals side by side.
    constexpr GrammarSymbol(Token terminal) : code_(terminal) {}
    constexpr GrammarSymbol(Nonterminal nonterminal)
        : code_(static_cast<int16_t>(-static_cast<int16_t>(nonterminal))) {}

    /// The encoded value: token number, or minus the nonterminal number.
    constexpr int16_t code() const { return code_; }
    constexpr bool is_terminal() const { return code_ > 0; }
    constexpr bool is_nonterminal() const { return code_ < 0; }
    /// The token; only for a terminal.
    constexpr Token token() const { return code_; }
    /// The nonterminal; only for a nonterminal.
    constexpr Nonterminal nonterminal() const { return static_cast<Nonterminal>(-code_); }

    friend constexpr bool operator==(GrammarSymbol, GrammarSymbol) = default;

private:
    int16_t code_ = 0;
};

/// The longest right side.
inline constexpr size_t maxRightSide = 6;

/// One production: left side, right side, and the action run when it is reduced, with its argument.
struct Production {
    Nonterminal lhs = Nonterminal::line;
    std::array<GrammarSymbol, maxRightSide> rhs{};
    uint8_t length = 0;  ///< number of symbols on the right side
    RuleAction action = RuleAction::none;
    int8_t argument = -1;  ///< -1 where there is no action

    constexpr Production() = default;
    constexpr Production(Nonterminal left, std::initializer_list<GrammarSymbol> right, RuleAction act,
                         int8_t arg)
        : lhs(left), action(act), argument(arg) {
        if (right.size() > maxRightSide) {
            throw "right side too long";  // fails the constant evaluation of the table
        }
        for (GrammarSymbol symbol : right) {
            rhs[length++] = symbol;
        }
    }

    /// The right side as far as it goes.
    constexpr const GrammarSymbol* begin() const { return rhs.data(); }
    constexpr const GrammarSymbol* end() const { return rhs.data() + length; }
};

/// Number of productions (0 to 160).
inline constexpr size_t productionCount = 161;

/// The operand grammar, one production per row, indexed by production number. Production 0 is never
/// reduced: reaching the state after its <newline> accepts the statement.
inline constexpr std::array<Production, productionCount> productions = [] {
    using namespace token;
    using enum Nonterminal;
    using enum RuleAction;
    return std::array<Production, productionCount>{{
        /*   0 */ {line,              {statement, newline},                                       none,            -1},
        /*   1 */ {statement,         {expression, expr},                                         set_form,         0},
        /*   2 */ {statement,         {bytelist, byte_list},                                      none,            -1},
        /*   3 */ {statement,         {wordlist, word_list},                                      none,            -1},
        /*   4 */ {statement,         {optexpr},                                                  set_form,         0},
        /*   5 */ {statement,         {optexpr, expr},                                            set_form,         1},
        /*   6 */ {statement,         {text, string},                                             none,            -1},
        /*   7 */ {statement,         {structClass, struct_header, newline2, struct_body, struct_end, keywordStruct}, none, -1},
        /*   8 */ {statement,         {cmap},                                                     set_form,         0},
        /*   9 */ {statement,         {cmap, expr},                                               set_form,         1},
        /*  10 */ {statement,         {cmap, expr, comma, byte_list},                             set_form,         2},
        /*  11 */ {statement,         {blank},                                                    none,            -1},
        /*  12 */ {statement,         {accu, keywordA},                                           none,            -1},
        /*  13 */ {statement,         {aluop, alu_operands},                                      none,            -1},
        /*  14 */ {statement,         {andor, logic_operands},                                    none,            -1},
        /*  15 */ {statement,         {clk, keywordClk},                                          none,            -1},
        /*  16 */ {statement,         {clrcpl, bit_operand},                                      none,            -1},
        /*  17 */ {statement,         {djnz, register_, comma, expr},                             none,            -1},
        /*  18 */ {statement,         {enable, interrupt_list},                                   none,            -1},
        /*  19 */ {statement,         {incdec, incdec_operand},                                   none,            -1},
        /*  20 */ {statement,         {input, a_from_port},                                       none,            -1},
        /*  21 */ {statement,         {jmpp, indirect_a},                                         none,            -1},
        /*  22 */ {statement,         {jump, jump_target},                                        none,            -1},
        /*  23 */ {statement,         {move, move_operands},                                      none,            -1},
        /*  24 */ {statement,         {movp, keywordA, comma, indirect_a},                        none,            -1},
        /*  25 */ {statement,         {output, port_from_a},                                      none,            -1},
        /*  26 */ {statement,         {select, bank},                                             none,            -1},
        /*  27 */ {statement,         {start, timer_operand},                                     none,            -1},
        /*  28 */ {statement,         {xchd, keywordA, comma, indirect_register},                 none,            -1},
        /*  29 */ {move_operands,     {keywordA, comma, immediate},                               set_form,         0},
        /*  30 */ {move_operands,     {keywordA, comma, keywordPsw},                              set_form,         1},
        /*  31 */ {move_operands,     {keywordA, comma, register_},                               set_form,         2},
        /*  32 */ {move_operands,     {keywordA, comma, indirect_register},                       set_form,         3},
        /*  33 */ {move_operands,     {keywordPsw, comma, keywordA},                              set_form,         4},
        /*  34 */ {move_operands,     {register_, comma, keywordA},                               set_form,         5},
        /*  35 */ {move_operands,     {indirect_register, comma, keywordA},                       set_form,         6},
        /*  36 */ {move_operands,     {indirect_register, comma, immediate},                      set_form,         7},
        /*  37 */ {move_operands,     {keywordA, comma, port},                                    set_form,         8},
        /*  38 */ {move_operands,     {port, comma, keywordA},                                    set_form,         9},
        /*  39 */ {move_operands,     {keywordA, comma, indirect_a},                              set_form,        10},
        /*  40 */ {move_operands,     {register_, comma, immediate},                              set_form,        11},
        /*  41 */ {bank,              {keywordRb0},                                               set_form,         0},
        /*  42 */ {bank,              {keywordRb1},                                               set_form,        16},
        /*  43 */ {bank,              {keywordMb0},                                               set_form,        32},
        /*  44 */ {bank,              {keywordMb1},                                               set_form,        48},
        /*  45 */ {jump_target,       {expr},                                                     set_form,         0},
        /*  46 */ {jump_target,       {indirect_a},                                               set_form,         1},
        /*  47 */ {incdec_operand,    {keywordA},                                                 push_code,       -1},
        /*  48 */ {incdec_operand,    {register_},                                                none,            -1},
        /*  49 */ {incdec_operand,    {indirect_register},                                        none,            -1},
        /*  50 */ {alu_operands,      {optional_a, register_},                                    set_form,         0},
        /*  51 */ {alu_operands,      {optional_a, indirect_register},                            set_form,         1},
        /*  52 */ {alu_operands,      {optional_a, immediate},                                    set_form,         2},
        /*  53 */ {logic_operands,    {alu_operands},                                             none,            -1},
        /*  54 */ {logic_operands,    {port, comma, immediate},                                   set_form,         3},
        /*  55 */ {logic_operands,    {port_from_a},                                              none,            -1},
        /*  56 */ {port_from_a,       {port, comma, keywordA},                                    set_form,         4},
        /*  57 */ {a_from_port,       {keywordA, comma, port},                                    none,            -1},
        /*  58 */ {port,              {timer_operand},                                            push_code,       10},
        /*  59 */ {port,              {keywordP1},                                                push_code,       11},
        /*  60 */ {port,              {keywordP2},                                                push_code,       12},
        /*  61 */ {port,              {keywordP3},                                                push_code,       13},
        /*  62 */ {port,              {keywordBus},                                               push_code,       13},
        /*  63 */ {port,              {keywordP4},                                                push_code,       14},
        /*  64 */ {port,              {keywordP5},                                                push_code,       15},
        /*  65 */ {port,              {keywordP6},                                                push_code,       16},
        /*  66 */ {port,              {keywordP7},                                                push_code,       17},
        /*  67 */ {immediate,         {hash, expr},                                               none,            -1},
        /*  68 */ {bit_operand,       {keywordA},                                                 set_form,         0},
        /*  69 */ {bit_operand,       {keywordC},                                                 set_form,         1},
        /*  70 */ {bit_operand,       {keywordF0},                                                set_form,         2},
        /*  71 */ {bit_operand,       {keywordF1},                                                set_form,         3},
        /*  72 */ {interrupt_list,    {interrupt_source},                                         none,            -1},
        /*  73 */ {interrupt_list,    {interrupt_list, comma, interrupt_source},                  none,            -1},
        /*  74 */ {interrupt_source,  {keywordI},                                                 push_code,        0},
        /*  75 */ {interrupt_source,  {keywordExt},                                               push_code,        0},
        /*  76 */ {interrupt_source,  {timer_operand},                                            push_code,       32},
        /*  77 */ {optional_a,        {},                                                         none,            -1},
        /*  78 */ {optional_a,        {keywordA, comma},                                          none,            -1},
        /*  79 */ {register_,         {keywordR0},                                                push_code,        0},
        /*  80 */ {register_,         {keywordR1},                                                push_code,        1},
        /*  81 */ {register_,         {keywordR2},                                                push_code,        2},
        /*  82 */ {register_,         {keywordR3},                                                push_code,        3},
        /*  83 */ {register_,         {keywordR4},                                                push_code,        4},
        /*  84 */ {register_,         {keywordR5},                                                push_code,        5},
        /*  85 */ {register_,         {keywordR6},                                                push_code,        6},
        /*  86 */ {register_,         {keywordR7},                                                push_code,        7},
        /*  87 */ {indirect_register, {at, keywordR0},                                            push_code,        8},
        /*  88 */ {indirect_register, {at, keywordR1},                                            push_code,        9},
        /*  89 */ {indirect_register, {leftBracket, keywordR0, rightBracket},                     push_code,        8},
        /*  90 */ {indirect_register, {leftBracket, keywordR1, rightBracket},                     push_code,        9},
        /*  91 */ {indirect_a,        {at, keywordA},                                             none,            -1},
        /*  92 */ {indirect_a,        {leftBracket, keywordA, rightBracket},                      none,            -1},
        /*  93 */ {timer_operand,     {keywordT},                                                 set_form,         0},
        /*  94 */ {timer_operand,     {keywordTimer},                                             set_form,         0},
        /*  95 */ {timer_operand,     {keywordCnt},                                               set_form,         1},
        /*  96 */ {timer_operand,     {keywordC},                                                 set_form,         1},
        /*  97 */ {timer_operand,     {keywordCounter},                                           set_form,         1},
        /*  98 */ {timer_operand,     {keywordTcnt},                                              set_form,         2},
        /*  99 */ {timer_operand,     {keywordTcnti},                                             set_form,         2},
        /* 100 */ {struct_end,        {keywordEnd},                                               end_struct_body, -1},
        /* 101 */ {struct_header,     {identifier},                                               struct_begin,     0},
        /* 102 */ {struct_header,     {identifier, comma, expr},                                  struct_begin,     1},
        /* 103 */ {struct_body,       {struct_line, newline2},                                    none,            -1},
        /* 104 */ {struct_body,       {struct_body, struct_line, newline2},                       none,            -1},
        /* 105 */ {struct_line,       {},                                                         none,            -1},
        /* 106 */ {struct_line,       {keywordDb, identifier},                                    struct_field,     1},
        /* 107 */ {struct_line,       {keywordDw, identifier},                                    struct_field,     2},
        /* 108 */ {struct_line,       {keywordDd, identifier},                                    struct_field,     4},
        /* 109 */ {struct_line,       {keywordDs, identifier, comma, expr},                       struct_field,     3},
        /* 110 */ {struct_line,       {keywordLabel, identifier},                                 struct_field,     0},
        /* 111 */ {struct_line,       {keywordAlign},                                             struct_space,     0},
        /* 112 */ {struct_line,       {keywordAlign, expr},                                       struct_space,     1},
        /* 113 */ {struct_line,       {keywordDs, expr},                                          struct_space,     2},
        /* 114 */ {byte_list,         {byte_item},                                                none,            -1},
        /* 115 */ {byte_list,         {byte_list, comma, byte_item},                              none,            -1},
        /* 116 */ {byte_item,         {expr},                                                     none,            -1},
        /* 117 */ {byte_item,         {string},                                                   none,            -1},
        /* 118 */ {word_list,         {expr},                                                     none,            -1},
        /* 119 */ {word_list,         {word_list, comma, expr},                                   none,            -1},
        /* 120 */ {expr,              {lor_expr},                                                 none,            -1},
        /* 121 */ {expr,              {keywordHi, lor_expr},                                      unary_op,         3},
        /* 122 */ {expr,              {keywordLo, lor_expr},                                      unary_op,         4},
        /* 123 */ {lor_expr,          {land_expr},                                                none,            -1},
        /* 124 */ {lor_expr,          {lor_expr, logicalOr, land_expr},                           infix_op,        16},
        /* 125 */ {land_expr,         {bor_expr},                                                 none,            -1},
        /* 126 */ {land_expr,         {land_expr, logicalAnd, bor_expr},                          infix_op,        17},
        /* 127 */ {bor_expr,          {bxor_expr},                                                none,            -1},
        /* 128 */ {bor_expr,          {bor_expr, bar, bxor_expr},                                 infix_op,         0},
        /* 129 */ {bxor_expr,         {band_expr},                                                none,            -1},
        /* 130 */ {bxor_expr,         {bxor_expr, caret, band_expr},                              infix_op,         1},
        /* 131 */ {band_expr,         {eq_expr},                                                  none,            -1},
        /* 132 */ {band_expr,         {band_expr, ampersand, eq_expr},                            infix_op,         2},
        /* 133 */ {eq_expr,           {rel_expr},                                                 none,            -1},
        /* 134 */ {eq_expr,           {eq_expr, equal, rel_expr},                                 infix_op,         3},
        /* 135 */ {eq_expr,           {eq_expr, notEqual, rel_expr},                              infix_op,         4},
        /* 136 */ {rel_expr,          {shift_expr},                                               none,            -1},
        /* 137 */ {rel_expr,          {rel_expr, less, shift_expr},                               infix_op,         5},
        /* 138 */ {rel_expr,          {rel_expr, greater, shift_expr},                            infix_op,         6},
        /* 139 */ {rel_expr,          {rel_expr, lessEqual, shift_expr},                          infix_op,         7},
        /* 140 */ {rel_expr,          {rel_expr, greaterEqual, shift_expr},                       infix_op,         8},
        /* 141 */ {shift_expr,        {add_expr},                                                 none,            -1},
        /* 142 */ {shift_expr,        {shift_expr, shiftLeft, add_expr},                          infix_op,         9},
        /* 143 */ {shift_expr,        {shift_expr, shiftRight, add_expr},                         infix_op,        10},
        /* 144 */ {add_expr,          {mul_expr},                                                 none,            -1},
        /* 145 */ {add_expr,          {add_expr, plus, mul_expr},                                 infix_op,        11},
        /* 146 */ {add_expr,          {add_expr, minus, mul_expr},                                infix_op,        12},
        /* 147 */ {mul_expr,          {unary_expr},                                               none,            -1},
        /* 148 */ {mul_expr,          {mul_expr, star, unary_expr},                               infix_op,        13},
        /* 149 */ {mul_expr,          {mul_expr, slash, unary_expr},                              infix_op,        14},
        /* 150 */ {mul_expr,          {mul_expr, percent, unary_expr},                            infix_op,        15},
        /* 151 */ {unary_expr,        {primary},                                                  none,            -1},
        /* 152 */ {unary_expr,        {plus, primary},                                            none,            -1},
        /* 153 */ {unary_expr,        {minus, primary},                                           unary_op,         0},
        /* 154 */ {unary_expr,        {bang, unary_expr},                                         unary_op,         1},
        /* 155 */ {unary_expr,        {tilde, unary_expr},                                        unary_op,         2},
        /* 156 */ {primary,           {number},                                                   none,            -1},
        /* 157 */ {primary,           {leftParen, expr, rightParen},                              none,            -1},
        /* 158 */ {primary,           {string},                                                   string_value,    -1},
        /* 159 */ {primary,           {star},                                                     location_value,  -1},
        /* 160 */ {primary,           {dollar},                                                   location_value,  -1},
    }};
}();

namespace detail {
/// Checks the shape of the table: production 0 is `line` -> `statement` <newline> and is the only one for
/// `line`; right sides hold only tokens 1 to 105 and nonterminals 1 to 39; a production without an action
/// has the argument -1.
constexpr bool grammar_well_formed() {
    const Production& first = productions[0];
    if (first.lhs != Nonterminal::line || first.length != 2 || first.rhs[0] != Nonterminal::statement ||
        first.rhs[1] != token::newline) {
        return false;
    }
    for (size_t p = 0; p < productions.size(); ++p) {
        const Production& production = productions[p];
        if (p > 0 && production.lhs == Nonterminal::line) {
            return false;
        }
        for (GrammarSymbol symbol : production) {
            if (symbol.code() == 0 || symbol.code() >= static_cast<int16_t>(tokenCount) ||
                symbol.code() <= -static_cast<int16_t>(nonterminalCount)) {
                return false;
            }
        }
        if (production.action == RuleAction::none && production.argument != -1) {
            return false;
        }
    }
    return true;
}
}  // namespace detail

static_assert(detail::grammar_well_formed(), "malformed operand grammar");

}  // namespace tolva
