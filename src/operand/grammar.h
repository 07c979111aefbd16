/*
 * Describes the operand syntax as a compile-time table for a parser that works by shifting and
 * reducing. Each row of the table joins a left side, up to six symbols and at most one action with
 * a one-byte argument. Inner rows reduce first, so their pushes and forms are in place before the
 * enclosing row's action runs. The constructors reject a row whose action and argument disagree,
 * and a final check tests the finished table's symbol ranges and start rule, so a bad edit stops
 * the build. Row positions and enumerator values serve as indices, so their order is part of the
 * data.
 */
#pragma once
// The operand grammar as data: nonterminals, rule actions and the productions with their actions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "operand/operand_forms.h"
#include "operand/operators.h"
#include "operand/register_codes.h"
#include "operand/struct_lines.h"
#include "operand/tokens.h"

namespace tolva {

/// The nonterminals of the operand grammar. `line` is the start symbol and never occurs on a right side.
enum class Nonterminal : int8_t {
    // Must stay at 0. Nonterminals are encoded as minus their number, and minus 0 would look the
    // same as "no symbol"; that is harmless only for a start symbol that is never on a right side.
    // The enumerators below count up from here, and their order must match the name table.
    line,
    // Every alternative opens with a token for the kind of statement. Only `optexpr` and `cmap`
    // open more than one row, so elsewhere the first token alone settles which operands may
    // follow.
    statement,
    // Registers, ports and immediates reduce before the row that contains them, so their entries
    // are already on the stack when the MoveForm is set. The form then tells which operand pattern
    // those entries belong to.
    move_operands,
    bank,
    // An address leaves its value on the stack, while the indirect form pushes nothing. The form
    // set here therefore has to be read before the stack is.
    jump_target,
    // Sets no form: each alternative leaves exactly one register code, and that code alone
    // identifies the operand.
    incdec_operand,
    // The leading A may be written or left out, and both spellings end in the same AluForm. The
    // form therefore does not show which one the source used.
    alu_operands,
    // Takes over all of `alu_operands` and adds the two patterns with a port on the left. Both
    // groups use AluForm, so one set of values covers them.
    logic_operands,
    // Shared by the `output` statement and by `logic_operands`, so an `output` statement also ends
    // with AluForm::portWithA as its form.
    port_from_a,
    a_from_port,
    // P3 and BUS push the same code, so later steps cannot tell them apart. A timer word first
    // sets a TimerForm and then pushes RegisterCode::timer; where the enclosing row sets a form
    // too, as in `move_operands`, that later form replaces the TimerForm.
    port,
    // The hash only selects the row. What remains is the value that `expr` left on the stack.
    immediate,
    // Pushes nothing; the BitForm is the only record of the operand.
    bit_operand,
    // Left recursive, so each source is reduced as soon as it is complete and the codes are pushed
    // in source order. A list of n sources leaves n entries.
    interrupt_list,
    interrupt_source,
    // The empty alternative is reduced without reading a token when a register, an indirect
    // register or an immediate comes next. None of those starts with `keywordA`, so one token of
    // lookahead is enough to choose.
    optional_a,
    register_,  // "register" is a C++ keyword
    // Only R0 and R1 are accepted here. The @ and bracket spellings push the same code, so the
    // difference is gone after the reduction.
    indirect_register,
    // Pushes nothing and sets nothing. The row that uses it must carry the meaning, as the
    // JumpForm and MoveForm rows do.
    indirect_a,
    // Seven words fall into three forms: T and TIMER give `timer`; CNT, C and COUNTER give
    // `counter`; TCNT and TCNTI give `interrupt`. `keywordC` also stands for the carry in
    // `bit_operand`, and the statement's leading token keeps the two uses apart.
    timer_operand,
    // A nonterminal of its own so that its action runs when `keywordEnd` is reduced, before the
    // `keywordStruct` that follows is shifted. If `keywordEnd` stood directly in the `statement`
    // row, the mode could be switched off only after the whole definition had been read.
    struct_end,
    // Reduced before the newline after it is shifted, so the definition has begun by the time the
    // first body line declares a member.
    struct_header,
    // Needs at least one line, and each must end in `newline2`. Because `struct_line` may be
    // empty, a blank line satisfies this.
    struct_body,
    // After DS, an identifier can only start a named member, because `primary` has no `identifier`
    // alternative; anything else starts the size of an unnamed gap. Adding identifiers to
    // `primary` would remove that distinction.
    struct_line,
    // In the third `cmap` row the index expression is reduced before this list, so its entry lies
    // below those of the items.
    byte_list,
    // A lone string fits this nonterminal directly and also through `expr`, where string_value
    // would turn it into a number. The rows alone do not settle which is taken; the choice lies
    // with whoever builds or reads the parser's tables.
    byte_item,
    // Has no string alternative of its own, so a string here goes through `primary` and becomes a
    // number, unlike a string taken directly as a `byte_item`.
    word_list,
    // The prefix words HI and LO apply to everything to their right, while the function forms in
    // `primary` cover only their parentheses. LO 255 + 1 is the low byte of 256, which is 0; the
    // function form LO(255) + 1 is 255 + 1 = 256. Two prefix words cannot follow each other
    // without parentheses.
    expr,
    // From here to `mul_expr` each level names itself on the left and the next tighter level on
    // the right. That alone gives the operators their precedence and makes them group from the
    // left, so swapping the two sides of a row changes results.
    lor_expr,
    // Both operands are fully reduced before infix_op sees them, so nothing is short-circuited: 0
    // && 1 / 0 still ends in divisionByZero.
    land_expr,
    bor_expr,
    bxor_expr,
    band_expr,
    // Comparisons bind tighter than the bitwise operators, as in C. 1 | 2 == 2 is 1 | (2 == 2),
    // which gives 1, whereas (1 | 2) == 2 gives 0.
    eq_expr,
    // Chains compare the 0 or 1 of the previous comparison: 5 > 4 > 3 becomes 1 > 3, which is 0.
    rel_expr,
    // Binds looser than addition, so 1 << 2 + 1 is 1 << 3, which is 8. infix_op uses only the low
    // 16 bits of the count, and a count of 32 or more shifts every bit out.
    shift_expr,
    // Grouping from the left matters for subtraction: 10 - 4 - 3 is 6 - 3 = 3, where grouping from
    // the right would give 9.
    add_expr,
    mul_expr,
    // Plus and minus take a `primary`, while ! and ~ take another `unary_expr`. So !!5 and ~-1
    // parse, but --5 and -~5 need parentheses. Unary plus has no action and leaves the entry as it
    // is.
    unary_expr,
    // `star` is the location counter where an operand is expected and multiplication after one, so
    // * * 2 means twice the location counter. Position alone separates the two uses.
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
// Fails when an enumerator is inserted and the count is not raised. One appended after `primary`
// is not noticed until this line names the new last enumerator. A missing name does not fail here
// either, since the array fills up with empty views.
static_assert(static_cast<size_t>(Nonterminal::primary) + 1 == nonterminalCount);
// Samples position 16, so a name missing or added further up shows here. It also fixes that the
// name has no trailing underscore although the enumerator does.
static_assert(nonterminalNames[static_cast<size_t>(Nonterminal::register_)] == "register");
// Samples position 25 in the same way. Names after it are not compared, so an insertion there has
// to be checked against the enum by eye.
static_assert(nonterminalNames[static_cast<size_t>(Nonterminal::byte_item)] == "byte_item");

/// The rule actions run at reductions, numbered as in the action table; `none` for a production without one.
enum class RuleAction : int8_t {
    // Lies outside 0 to 9, so it has to be tested for before an action number is used as an index.
    none = -1,
    // A later set_form replaces an earlier one, so the outermost row that has a form decides. For
    // a move of T into A, the rows set TimerForm::timer, push RegisterCode::timer, then set
    // MoveForm::aFromPort, which is what remains. The number carries no trace of its enum; the
    // kind of statement tells which one applies.
    set_form = 0,         ///< operandForm := argument, an operand form (operand/operand_forms.h)
    push_code = 1,        ///< push a register-code entry with the argument, a RegisterCode, as value
    end_struct_body = 2,  ///< switch struct-body mode off
    struct_begin = 3,     ///< begin a struct definition (argument: a StructHeader)
    struct_field = 4,     ///< declare a named struct member (argument: a StructField)
    struct_space = 5,     ///< align or reserve space inside a struct (argument: a StructSpace)
    unary_op = 6,         ///< apply the PrefixOperator `argument` to the top entry
    // The left operand lies below the right one, which follows from reducing left to right. On
    // division by zero both entries are gone and no result is pushed, so the caller must not go on
    // as if one were there.
    infix_op = 7,         ///< apply the InfixOperator `argument` to the two top entries
    // The text is unescaped first, then 0, 1, 2 or 4 bytes are accepted. 'AB' gives 65 * 256 + 66
    // = 16706. With 3 bytes the entry is removed and valueOutOfRange is returned.
    string_value = 8,     ///< turn the top string entry into a number
    location_value = 9,   ///< push the location counter
};

/// Number of rule actions (0 to 9).
inline constexpr size_t ruleActionCount = 10;

/// The argument of a production whose action takes none.
inline constexpr int8_t noArgument = -1;

/// Whether `action` takes an argument.
constexpr bool takes_argument(RuleAction action) {
    // Lists the actions without an argument, so a newly added action counts as taking one until it
    // is named here. The first Production constructor relies on this to refuse rows that leave out
    // a needed argument.
    return action != RuleAction::none && action != RuleAction::end_struct_body &&
           action != RuleAction::string_value && action != RuleAction::location_value;
}

/// The action that takes arguments of the enum `Argument`: any operand form goes to set_form.
template <typename Argument>
inline constexpr RuleAction actionTaking = RuleAction::set_form;
// Each enum that does not belong to set_form needs a specialization like these. Without one, the
// general template would let its enumerators pass as operand forms in set_form rows and refuse
// them under the intended action.
template <>
inline constexpr RuleAction actionTaking<RegisterCode> = RuleAction::push_code;
template <>
inline constexpr RuleAction actionTaking<StructHeader> = RuleAction::struct_begin;
template <>
inline constexpr RuleAction actionTaking<StructField> = RuleAction::struct_field;
template <>
inline constexpr RuleAction actionTaking<StructSpace> = RuleAction::struct_space;
// Prefix and infix operators are separate types so that a row cannot hand an InfixOperator to
// unary_op: the lookup yields infix_op and the constructor stops the build.
template <>
inline constexpr RuleAction actionTaking<PrefixOperator> = RuleAction::unary_op;
template <>
inline constexpr RuleAction actionTaking<InfixOperator> = RuleAction::infix_op;

/// A symbol on the right side of a production: a terminal (its token number, positive) or a nonterminal
/// (minus its number). 0 is no symbol: token 0 is never produced and nonterminal 0 is never on a right side.
/// The same encoding serves as the accessing symbol of a parser state.
class GrammarSymbol {
public:
    // Leaves the code at 0, which is how the unused slots of a right side are filled.
    constexpr GrammarSymbol() = default;
    // Implicit on purpose, so that the production rows can list tokens and nonterminals side by side.
    constexpr GrammarSymbol(Token terminal) : code_(terminal) {}
    // `expr`, number 27, is stored as -27. `line` would be stored as 0 and read as no symbol,
    // which grammar_well_formed refuses on a right side.
    constexpr GrammarSymbol(Nonterminal nonterminal)
        : code_(static_cast<int16_t>(-static_cast<int16_t>(nonterminal))) {}

    /// The encoded value: token number, or minus the nonterminal number.
    constexpr int16_t code() const { return code_; }
    // A code of 0 is neither terminal nor nonterminal, so the two tests are not each other's
    // opposite.
    constexpr bool is_terminal() const { return code_ > 0; }
    constexpr bool is_nonterminal() const { return code_ < 0; }
    /// The token; only for a terminal.
    constexpr Token token() const { return code_; }
    /// The nonterminal; only for a nonterminal.
    constexpr Nonterminal nonterminal() const { return static_cast<Nonterminal>(-code_); }

    // Compares the codes. Thanks to the implicit constructors a symbol can be compared directly
    // with a token or a Nonterminal, as grammar_well_formed does.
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
    int8_t argument = noArgument;  ///< the enumerator of the action's argument as a number

    // Produces the filler for table rows that are not written out: left side `line`, no symbols,
    // no action.
    constexpr Production() = default;
    /// A production whose action takes no argument: `arg` is `noArgument`.
    constexpr Production(Nonterminal left, std::initializer_list<GrammarSymbol> right, RuleAction act,
                         int8_t arg)
        : lhs(left), action(act), argument(arg) {
        // A throw fails the constant evaluation of the table.
        if (takes_argument(act) || arg != noArgument) {
            // Scoped enumerators do not convert to int8_t, so this constructor is chosen only for
            // plain numbers. It then accepts nothing but `noArgument`, and only with an action
            // that takes none, so set_form with `noArgument` or with a bare 3 fails to compile.
            throw "an action's argument is written as its enumerator";
        }
        set_right_side(right);
    }
    /// A production whose action takes `arg`, an enumerator of the type that the action takes.
    template <typename Argument>
        requires std::is_enum_v<Argument>
    constexpr Production(Nonterminal left, std::initializer_list<GrammarSymbol> right, RuleAction act,
                         Argument arg)
        : lhs(left), action(act), argument(static_cast<int8_t>(arg)) {
        // No enum maps to `none` or to an action without an argument, so giving an enumerator to
        // such a row is refused here too.
        if (act != actionTaking<Argument>) {
            throw "the argument belongs to another action";
        }
        // Converts back and compares, because the cast to int8_t can change the number: an
        // enumerator of 200 would be stored as -56, which differs from 200 and is refused.
        if (argument != static_cast<std::underlying_type_t<Argument>>(arg)) {
            throw "the argument does not fit the production";
        }
        set_right_side(right);
    }

    /// The right side as far as it goes.
    constexpr const GrammarSymbol* begin() const { return rhs.data(); }
    // Stops after `length` symbols, not at the end of the array, so loops never meet the zero
    // filler. For an empty right side, as in `optional_a`, begin and end are equal.
    constexpr const GrammarSymbol* end() const { return rhs.data() + length; }

private:
    constexpr void set_right_side(std::initializer_list<GrammarSymbol> right) {
        // Tested before anything is written, so the loop below stays inside the array. The struct
        // row uses all six places; a longer one needs `maxRightSide` raised.
        if (right.size() > maxRightSide) {
            throw "right side too long";
        }
        for (GrammarSymbol symbol : right) {
            // `length` is both the next free place and the final count. It starts at 0 through its
            // member initializer, so this may run only once per object.
            rhs[length++] = symbol;
        }
    }
};

/// Number of productions (0 to 166).
inline constexpr size_t productionCount = 170;

/// The operand grammar, one production per row, indexed by production number. Production 0 is never
/// reduced: reaching the state after its <newline> accepts the statement.
inline constexpr std::array<Production, productionCount> productions = [] {
    using namespace token;
    using enum Nonterminal;
    using enum RuleAction;
    // The lambda keeps the `using` declarations local, so short names such as `none`, `port` and
    // `unary_op` do not spill into the namespace. A row's position is its production number and
    // the numbers in the comments are not checked, so inserting a row renumbers all rows below;
    // the last three rows are appended after the expression rules instead. For a move of #5 into
    // A, the rows from 160 up to 124 reduce the number to `expr`, 69 makes it an `immediate`, 29
    // sets MoveForm::aFromImmediate and 23 completes the statement.
    return std::array<Production, productionCount>{{
        /*   0 */ {line,              {statement, newline},                       none,            noArgument},
        /*   1 */ {statement,         {expression, expr},                         set_form,        ExpressionForm::single},
        /*   2 */ {statement,         {bytelist, byte_list},                      none,            noArgument},
        /*   3 */ {statement,         {wordlist, word_list},                      none,            noArgument},
        /*   4 */ {statement,         {optexpr},                                  set_form,        OptionalExpressionForm::absent},
        /*   5 */ {statement,         {optexpr, expr},                            set_form,        OptionalExpressionForm::present},
        /*   6 */ {statement,         {text, string},                             none,            noArgument},
        /*   7 */ {statement,         {structClass, struct_header, newline2, struct_body, struct_end, keywordStruct}, none, noArgument},
        /*   8 */ {statement,         {cmap},                                     set_form,        CmapForm::restoreIdentity},
        /*   9 */ {statement,         {cmap, expr},                               set_form,        CmapForm::fillAll},
        /*  10 */ {statement,         {cmap, expr, comma, byte_list},             set_form,        CmapForm::listFromIndex},
        /*  11 */ {statement,         {blank},                                    none,            noArgument},
        /*  12 */ {statement,         {accu, keywordA},                           none,            noArgument},
        /*  13 */ {statement,         {aluop, alu_operands},                      none,            noArgument},
        /*  14 */ {statement,         {andor, logic_operands},                    none,            noArgument},
        /*  15 */ {statement,         {clk, keywordClk},                          none,            noArgument},
        /*  16 */ {statement,         {clrcpl, bit_operand},                      none,            noArgument},
        /*  17 */ {statement,         {djnz, register_, comma, expr},             none,            noArgument},
        /*  18 */ {statement,         {enable, interrupt_list},                   none,            noArgument},
        /*  19 */ {statement,         {incdec, incdec_operand},                   none,            noArgument},
        /*  20 */ {statement,         {input, a_from_port},                       none,            noArgument},
        /*  21 */ {statement,         {jmpp, indirect_a},                         none,            noArgument},
        /*  22 */ {statement,         {jump, jump_target},                        none,            noArgument},
        /*  23 */ {statement,         {move, move_operands},                      none,            noArgument},
        /*  24 */ {statement,         {movp, keywordA, comma, indirect_a},        none,            noArgument},
        /*  25 */ {statement,         {output, port_from_a},                      none,            noArgument},
        /*  26 */ {statement,         {select, bank},                             none,            noArgument},
        /*  27 */ {statement,         {start, timer_operand},                     none,            noArgument},
        /*  28 */ {statement,         {xchd, keywordA, comma, indirect_register}, none,            noArgument},
        /*  29 */ {move_operands,     {keywordA, comma, immediate},               set_form,        MoveForm::aFromImmediate},
        /*  30 */ {move_operands,     {keywordA, comma, keywordPsw},              set_form,        MoveForm::aFromPsw},
        /*  31 */ {move_operands,     {keywordA, comma, register_},               set_form,        MoveForm::aFromRegister},
        /*  32 */ {move_operands,     {keywordA, comma, indirect_register},       set_form,        MoveForm::aFromIndirect},
        /*  33 */ {move_operands,     {keywordPsw, comma, keywordA},              set_form,        MoveForm::pswFromA},
        /*  34 */ {move_operands,     {register_, comma, keywordA},               set_form,        MoveForm::registerFromA},
        /*  35 */ {move_operands,     {indirect_register, comma, keywordA},       set_form,        MoveForm::indirectFromA},
        /*  36 */ {move_operands,     {indirect_register, comma, immediate},      set_form,        MoveForm::indirectFromImmediate},
        /*  37 */ {move_operands,     {keywordA, comma, port},                    set_form,        MoveForm::aFromPort},
        /*  38 */ {move_operands,     {port, comma, keywordA},                    set_form,        MoveForm::portFromA},
        /*  39 */ {move_operands,     {keywordA, comma, indirect_a},              set_form,        MoveForm::aFromIndirectA},
        /*  40 */ {move_operands,     {register_, comma, immediate},              set_form,        MoveForm::registerFromImmediate},
        /*  41 */ {move_operands,     {keywordSts, comma, keywordA},              set_form,        MoveForm::stsFromA},
        /*  42 */ {bank,              {keywordRb0},                               set_form,        BankForm::registerBank0},
        /*  43 */ {bank,              {keywordRb1},                               set_form,        BankForm::registerBank1},
        /*  44 */ {bank,              {keywordMb0},                               set_form,        BankForm::memoryBank0},
        /*  45 */ {bank,              {keywordMb1},                               set_form,        BankForm::memoryBank1},
        /*  46 */ {jump_target,       {expr},                                     set_form,        JumpForm::address},
        /*  47 */ {jump_target,       {indirect_a},                               set_form,        JumpForm::indirectA},
        /*  48 */ {incdec_operand,    {keywordA},                                 push_code,       RegisterCode::accumulator},
        /*  49 */ {incdec_operand,    {register_},                                none,            noArgument},
        /*  50 */ {incdec_operand,    {indirect_register},                        none,            noArgument},
        /*  51 */ {alu_operands,      {optional_a, register_},                    set_form,        AluForm::aWithRegister},
        /*  52 */ {alu_operands,      {optional_a, indirect_register},            set_form,        AluForm::aWithIndirect},
        /*  53 */ {alu_operands,      {optional_a, immediate},                    set_form,        AluForm::aWithImmediate},
        /*  54 */ {logic_operands,    {alu_operands},                             none,            noArgument},
        /*  55 */ {logic_operands,    {port, comma, immediate},                   set_form,        AluForm::portWithImmediate},
        /*  56 */ {logic_operands,    {port_from_a},                              none,            noArgument},
        /*  57 */ {port_from_a,       {port, comma, keywordA},                    set_form,        AluForm::portWithA},
        /*  58 */ {a_from_port,       {keywordA, comma, port},                    none,            noArgument},
        /*  59 */ {port,              {timer_operand},                            push_code,       RegisterCode::timer},
        /*  60 */ {port,              {keywordP1},                                push_code,       RegisterCode::p1},
        /*  61 */ {port,              {keywordP2},                                push_code,       RegisterCode::p2},
        /*  62 */ {port,              {keywordP3},                                push_code,       RegisterCode::bus},
        /*  63 */ {port,              {keywordBus},                               push_code,       RegisterCode::bus},
        /*  64 */ {port,              {keywordP4},                                push_code,       RegisterCode::p4},
        /*  65 */ {port,              {keywordP5},                                push_code,       RegisterCode::p5},
        /*  66 */ {port,              {keywordP6},                                push_code,       RegisterCode::p6},
        /*  67 */ {port,              {keywordP7},                                push_code,       RegisterCode::p7},
        /*  68 */ {port,              {keywordDbb},                               push_code,       RegisterCode::dbb},
        /*  69 */ {immediate,         {hash, expr},                               none,            noArgument},
        /*  70 */ {bit_operand,       {keywordA},                                 set_form,        BitForm::accumulator},
        /*  71 */ {bit_operand,       {keywordC},                                 set_form,        BitForm::carry},
        /*  72 */ {bit_operand,       {keywordF0},                                set_form,        BitForm::flag0},
        /*  73 */ {bit_operand,       {keywordF1},                                set_form,        BitForm::flag1},
        /*  74 */ {interrupt_list,    {interrupt_source},                         none,            noArgument},
        /*  75 */ {interrupt_list,    {interrupt_list, comma, interrupt_source},  none,            noArgument},
        /*  76 */ {interrupt_source,  {keywordI},                                 push_code,       RegisterCode::externalInterrupt},
        /*  77 */ {interrupt_source,  {keywordExt},                               push_code,       RegisterCode::externalInterrupt},
        /*  78 */ {interrupt_source,  {timer_operand},                            push_code,       RegisterCode::timerInterrupt},
        /*  79 */ {interrupt_source,  {keywordDma},                               push_code,       RegisterCode::dmaRequest},
        /*  80 */ {interrupt_source,  {keywordFlags},                             push_code,       RegisterCode::bufferFlags},
        /*  81 */ {optional_a,        {},                                         none,            noArgument},
        /*  82 */ {optional_a,        {keywordA, comma},                          none,            noArgument},
        /*  83 */ {register_,         {keywordR0},                                push_code,       RegisterCode::r0},
        /*  84 */ {register_,         {keywordR1},                                push_code,       RegisterCode::r1},
        /*  85 */ {register_,         {keywordR2},                                push_code,       RegisterCode::r2},
        /*  86 */ {register_,         {keywordR3},                                push_code,       RegisterCode::r3},
        /*  87 */ {register_,         {keywordR4},                                push_code,       RegisterCode::r4},
        /*  88 */ {register_,         {keywordR5},                                push_code,       RegisterCode::r5},
        /*  89 */ {register_,         {keywordR6},                                push_code,       RegisterCode::r6},
        /*  90 */ {register_,         {keywordR7},                                push_code,       RegisterCode::r7},
        /*  91 */ {indirect_register, {at, keywordR0},                            push_code,       RegisterCode::atR0},
        /*  92 */ {indirect_register, {at, keywordR1},                            push_code,       RegisterCode::atR1},
        /*  93 */ {indirect_register, {leftBracket, keywordR0, rightBracket},     push_code,       RegisterCode::atR0},
        /*  94 */ {indirect_register, {leftBracket, keywordR1, rightBracket},     push_code,       RegisterCode::atR1},
        /*  95 */ {indirect_a,        {at, keywordA},                             none,            noArgument},
        /*  96 */ {indirect_a,        {leftBracket, keywordA, rightBracket},      none,            noArgument},
        /*  97 */ {timer_operand,     {keywordT},                                 set_form,        TimerForm::timer},
        /*  98 */ {timer_operand,     {keywordTimer},                             set_form,        TimerForm::timer},
        /*  99 */ {timer_operand,     {keywordCnt},                               set_form,        TimerForm::counter},
        /* 100 */ {timer_operand,     {keywordC},                                 set_form,        TimerForm::counter},
        /* 101 */ {timer_operand,     {keywordCounter},                           set_form,        TimerForm::counter},
        /* 102 */ {timer_operand,     {keywordTcnt},                              set_form,        TimerForm::interrupt},
        /* 103 */ {timer_operand,     {keywordTcnti},                             set_form,        TimerForm::interrupt},
        /* 104 */ {struct_end,        {keywordEnd},                               end_struct_body, noArgument},
        /* 105 */ {struct_header,     {identifier},                               struct_begin,    StructHeader::withoutBase},
        /* 106 */ {struct_header,     {identifier, comma, expr},                  struct_begin,    StructHeader::withBase},
        /* 107 */ {struct_body,       {struct_line, newline2},                    none,            noArgument},
        /* 108 */ {struct_body,       {struct_body, struct_line, newline2},       none,            noArgument},
        /* 109 */ {struct_line,       {},                                         none,            noArgument},
        /* 110 */ {struct_line,       {keywordDb, identifier},                    struct_field,    StructField::db},
        /* 111 */ {struct_line,       {keywordDw, identifier},                    struct_field,    StructField::dw},
        /* 112 */ {struct_line,       {keywordDd, identifier},                    struct_field,    StructField::dd},
        /* 113 */ {struct_line,       {keywordDs, identifier, comma, expr},       struct_field,    StructField::ds},
        /* 114 */ {struct_line,       {keywordLabel, identifier},                 struct_field,    StructField::label},
        /* 115 */ {struct_line,       {keywordAlign},                             struct_space,    StructSpace::alignEven},
        /* 116 */ {struct_line,       {keywordAlign, expr},                       struct_space,    StructSpace::alignTo},
        /* 117 */ {struct_line,       {keywordDs, expr},                          struct_space,    StructSpace::gap},
        /* 118 */ {byte_list,         {byte_item},                                none,            noArgument},
        /* 119 */ {byte_list,         {byte_list, comma, byte_item},              none,            noArgument},
        /* 120 */ {byte_item,         {expr},                                     none,            noArgument},
        /* 121 */ {byte_item,         {string},                                   none,            noArgument},
        /* 122 */ {word_list,         {expr},                                     none,            noArgument},
        /* 123 */ {word_list,         {word_list, comma, expr},                   none,            noArgument},
        /* 124 */ {expr,              {lor_expr},                                 none,            noArgument},
        /* 125 */ {expr,              {keywordHi, lor_expr},                      unary_op,        PrefixOperator::highByte},
        /* 126 */ {expr,              {keywordLo, lor_expr},                      unary_op,        PrefixOperator::lowByte},
        /* 127 */ {lor_expr,          {land_expr},                                none,            noArgument},
        /* 128 */ {lor_expr,          {lor_expr, logicalOr, land_expr},           infix_op,        InfixOperator::logicalOr},
        /* 129 */ {land_expr,         {bor_expr},                                 none,            noArgument},
        /* 130 */ {land_expr,         {land_expr, logicalAnd, bor_expr},          infix_op,        InfixOperator::logicalAnd},
        /* 131 */ {bor_expr,          {bxor_expr},                                none,            noArgument},
        /* 132 */ {bor_expr,          {bor_expr, bar, bxor_expr},                 infix_op,        InfixOperator::bitwiseOr},
        /* 133 */ {bxor_expr,         {band_expr},                                none,            noArgument},
        /* 134 */ {bxor_expr,         {bxor_expr, caret, band_expr},              infix_op,        InfixOperator::bitwiseXor},
        /* 135 */ {band_expr,         {eq_expr},                                  none,            noArgument},
        /* 136 */ {band_expr,         {band_expr, ampersand, eq_expr},            infix_op,        InfixOperator::bitwiseAnd},
        /* 137 */ {eq_expr,           {rel_expr},                                 none,            noArgument},
        /* 138 */ {eq_expr,           {eq_expr, equal, rel_expr},                 infix_op,        InfixOperator::equal},
        /* 139 */ {eq_expr,           {eq_expr, notEqual, rel_expr},              infix_op,        InfixOperator::notEqual},
        /* 140 */ {rel_expr,          {shift_expr},                               none,            noArgument},
        /* 141 */ {rel_expr,          {rel_expr, less, shift_expr},               infix_op,        InfixOperator::less},
        /* 142 */ {rel_expr,          {rel_expr, greater, shift_expr},            infix_op,        InfixOperator::greater},
        /* 143 */ {rel_expr,          {rel_expr, lessEqual, shift_expr},          infix_op,        InfixOperator::lessEqual},
        /* 144 */ {rel_expr,          {rel_expr, greaterEqual, shift_expr},       infix_op,        InfixOperator::greaterEqual},
        /* 145 */ {shift_expr,        {add_expr},                                 none,            noArgument},
        /* 146 */ {shift_expr,        {shift_expr, shiftLeft, add_expr},          infix_op,        InfixOperator::shiftLeft},
        /* 147 */ {shift_expr,        {shift_expr, shiftRight, add_expr},         infix_op,        InfixOperator::shiftRight},
        /* 148 */ {add_expr,          {mul_expr},                                 none,            noArgument},
        /* 149 */ {add_expr,          {add_expr, plus, mul_expr},                 infix_op,        InfixOperator::add},
        /* 150 */ {add_expr,          {add_expr, minus, mul_expr},                infix_op,        InfixOperator::subtract},
        /* 151 */ {mul_expr,          {unary_expr},                               none,            noArgument},
        /* 152 */ {mul_expr,          {mul_expr, star, unary_expr},               infix_op,        InfixOperator::multiply},
        /* 153 */ {mul_expr,          {mul_expr, slash, unary_expr},              infix_op,        InfixOperator::divide},
        /* 154 */ {mul_expr,          {mul_expr, percent, unary_expr},            infix_op,        InfixOperator::remainder},
        /* 155 */ {unary_expr,        {primary},                                  none,            noArgument},
        /* 156 */ {unary_expr,        {plus, primary},                            none,            noArgument},
        /* 157 */ {unary_expr,        {minus, primary},                           unary_op,        PrefixOperator::negate},
        /* 158 */ {unary_expr,        {bang, unary_expr},                         unary_op,        PrefixOperator::logicalNot},
        /* 159 */ {unary_expr,        {tilde, unary_expr},                        unary_op,        PrefixOperator::complement},
        /* 160 */ {primary,           {number},                                   none,            noArgument},
        /* 161 */ {primary,           {leftParen, expr, rightParen},              none,            noArgument},
        /* 162 */ {primary,           {string},                                   string_value,    noArgument},
        /* 163 */ {primary,           {star},                                     location_value,  noArgument},
        /* 164 */ {primary,           {dollar},                                   location_value,  noArgument},
        /* 165 */ {primary,           {hiFunction, leftParen, expr, rightParen},  unary_op,        PrefixOperator::highByte},
        /* 166 */ {primary,           {loFunction, leftParen, expr, rightParen},  unary_op,        PrefixOperator::lowByte},
        // The 8021's and 8022's port 0 and the 8022's analog inputs.
        /* 167 */ {port,              {keywordP0},                                push_code,       RegisterCode::p0},
        /* 168 */ {bank,              {keywordAn0},                               set_form,        BankForm::analogInput0},
        /* 169 */ {bank,              {keywordAn1},                               set_form,        BankForm::analogInput1},
    }};
}();

namespace detail {
/// Checks the shape of the table: production 0 is `line` -> `statement` <newline> and is the only one for
/// `line`; right sides hold only tokens 1 to 114 and nonterminals 1 to 39; a production without an action
/// has no argument.
constexpr bool grammar_well_formed() {
    const Production& first = productions[0];
    // Production 0 has to have exactly this shape because acceptance is tied to the state after
    // its newline.
    if (first.lhs != Nonterminal::line || first.length != 2 || first.rhs[0] != Nonterminal::statement ||
        first.rhs[1] != token::newline) {
        return false;
    }
    for (size_t p = 0; p < productions.size(); ++p) {
        const Production& production = productions[p];
        // Also catches a `productionCount` larger than the number of rows written: the missing
        // rows are default-constructed, and their left side is `line`.
        if (p > 0 && production.lhs == Nonterminal::line) {
            return false;
        }
        for (GrammarSymbol symbol : production) {
            // Both bounds are exclusive: the highest token allowed is tokenCount - 1 and the
            // lowest nonterminal code is -39. Code 0 is refused as well, which covers `line` on a
            // right side.
            if (symbol.code() == 0 || symbol.code() >= static_cast<int16_t>(tokenCount) ||
                symbol.code() <= -static_cast<int16_t>(nonterminalCount)) {
                return false;
            }
        }
        // Both constructors already enforce this; testing the finished rows keeps the rule in
        // force if a constructor is changed.
        if (production.action == RuleAction::none && production.argument != noArgument) {
            return false;
        }
    }
    // Success covers only the shape of the rows. Whether every nonterminal has a production, or
    // whether the grammar has conflicts, is not examined.
    return true;
}
}  // namespace detail

// Runs the check during compilation wherever the header is included, so it costs nothing at run
// time. A throw in a constructor stops the build earlier, at the table itself.
static_assert(detail::grammar_well_formed(), "malformed operand grammar");

}  // namespace tolva
