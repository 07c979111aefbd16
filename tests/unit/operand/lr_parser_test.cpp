/*
 * Feeds fixed token lists to run_parser and compares what the parser did with an expected trace. A
 * ScriptedHost stands on the other side of the ParserHost interface: it hands out the tokens,
 * counts how often it is asked, and writes actions and errors as text into one log, in the order
 * they happen. The expected lines come from the same `ran` and `reported` helpers, so both sides
 * compare as strings. Tables of ParseCase go through run_cases; tests of failing actions, stack
 * limits or another grammar set up their hosts themselves. A host serves one parse, because its
 * position and log are not reset.
 */
#include "operand/lr_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "operand/grammar.h"
#include "operand/lr_automaton.h"
#include "operand/tokens.h"
#include "tolva/error_code.h"

namespace tolva {
namespace {

using namespace token;
using enum RuleAction;

// Indexed by the numeric value of RuleAction, so a new action needs its name at the matching
// position. A list that is too short still compiles and leaves null pointers at the end, from
// which `ran` would build a string. The names must differ from each other, or the log could not
// tell two actions apart. Expected and logged lines both use this table, so swapped names would
// show only in the failure messages.
constexpr std::array<const char*, ruleActionCount> actionNames = {
    "set_form",  "push_code", "end_struct_body", "struct_begin", "struct_field",
    "struct_space", "unary_op", "infix_op",     "string_value", "location_value",
};

/// The log line of `action` run with the argument `argument`: its name and the argument's number.
std::string ran(RuleAction action, int argument) {
    return std::string(actionNames[static_cast<size_t>(action)]) + " " + std::to_string(argument);
}
// Lets the tests name enumerators although run_action receives a plain int8_t: both end up as the
// same decimal number in the line. The type of the enumeration is lost on the way, so two
// enumerators of different types with equal numbers give the same log line.
template <typename Argument>
    requires std::is_enum_v<Argument>
std::string ran(RuleAction action, Argument argument) {
    return ran(action, static_cast<int>(argument));
}
/// The log line of an action without an argument.
std::string ran(RuleAction action) { return ran(action, noArgument); }
/// The log line of a reported error.
std::string reported(ErrorCode code) { return "report " + std::to_string(static_cast<int>(code)); }

/// Hands out a fixed list of tokens (then end of input) and logs every action run and every error
/// reported, as `ran` and `reported` write them. One action can be made to fail with a given code.
class ScriptedHost final : public ParserHost {
public:
    // Takes the list by value and keeps its own copy, so a test can still ask its own list for its
    // size after the parse.
    explicit ScriptedHost(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    /// Makes the action whose log line is `step` fail with `code`.
    void fail_on(std::string step, ErrorCode code) {
        // The comparison in run_action is on the whole line, so the step must be written by `ran`
        // with the right argument. Only one step is held; a second call replaces the first.
        failStep_ = std::move(step);
        failCode_ = code;
    }

    Token next_token() override {
        // Counts calls, not tokens, and goes on counting past the end of the list. With a list of
        // one token the first call has index 0 and returns it, the second has index 1 and returns
        // endOfInput, and reads_ is then 2. This is how a parser that reads too far shows up in
        // reads().
        const size_t index = reads_++;
        return index < tokens_.size() ? tokens_[index] : endOfInput;
    }
    // Gives the same answer for every token and leaves both reads_ and log_ alone, so a call to it
    // is visible in neither of the two things the tests compare.
    Token read_as_name(Token) override { return 0; }
    ErrorCode run_action(RuleAction action, int8_t argument) override {
        // Logged before the outcome is decided, so a failing action also appears in the log, ahead
        // of the error it causes.
        log_.push_back(ran(action, argument));
        // Without fail_on, failCode_ is still ok, so every action succeeds whatever the comparison
        // gives.
        return log_.back() == failStep_ ? failCode_ : ErrorCode::ok;
    }
    // Shares the log with the actions, so the tests also check that an error comes after the
    // actions that ran before it and that nothing runs afterwards.
    void report(ErrorCode code) override { log_.push_back(reported(code)); }

    const std::vector<std::string>& log() const { return log_; }
    size_t reads() const { return reads_; }

private:
    std::vector<Token> tokens_;
    size_t reads_ = 0;
    std::vector<std::string> log_;
    std::string failStep_;
    ErrorCode failCode_ = ErrorCode::ok;
};

struct ParseCase {
    const char* what;
    std::vector<Token> tokens;  // for accepted cases: up to and including the second end-of-line token
    bool accepted;
    // The complete trace, not a selection: a rejected case also lists the actions that ran before
    // the error, then the report itself.
    std::vector<std::string> log;
};

/// Parses the host's tokens with the operand grammar's tables, the first token included.
bool parse_statement(ScriptedHost& host) {
    return run_parser(parse_tables(), host, host.next_token());
}

void run_cases(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        // A new host for each case, so that the read count starts at 0 and the log is empty.
        ScriptedHost host(c.tokens);
        EXPECT_EQ(parse_statement(host), c.accepted) << c.what;
        EXPECT_EQ(host.log(), c.log) << c.what;
        // Checked only for accepted cases, because a rejected parse may stop anywhere in its list.
        // The equality works both ways: fewer reads mean the final look-ahead was not fetched,
        // more mean the parser took a token of the next statement.
        if (c.accepted) {
            // The second end-of-line token is read as the final look-ahead and nothing after it.
            EXPECT_EQ(host.reads(), c.tokens.size()) << c.what;
        }
    }
}

// An action runs when its production is reduced, so the code of an operand is logged before the
// form of the statement around it. In "mov a,t" the operand logs a form and a code of its own, and
// the MoveForm comes last. Different spellings can share one trace: "@r1" and "[r1]", or "add r3"
// and "add a,r3". Cases with an empty log, such as "rl a", check only acceptance and the number of
// reads.
TEST(LrParser, InstructionOperandsSetTheirFormsAndCodes) {
    using enum RegisterCode;
    run_cases({
        {"mov a,@r1", {move, keywordA, comma, at, keywordR1, newline, newline}, true,
         {ran(push_code, atR1), ran(set_form, MoveForm::aFromIndirect)}},
        {"mov a,[r1]", {move, keywordA, comma, leftBracket, keywordR1, rightBracket, newline, newline}, true,
         {ran(push_code, atR1), ran(set_form, MoveForm::aFromIndirect)}},
        {"mov a,t", {move, keywordA, comma, keywordT, newline, newline}, true,
         {ran(set_form, TimerForm::timer), ran(push_code, timer), ran(set_form, MoveForm::aFromPort)}},
        {"mov psw,a", {move, keywordPsw, comma, keywordA, newline, newline}, true,
         {ran(set_form, MoveForm::pswFromA)}},
        {"mov r7,#5", {move, keywordR7, comma, hash, number, newline, newline}, true,
         {ran(push_code, r7), ran(set_form, MoveForm::registerFromImmediate)}},
        {"mov @r0,#5", {move, at, keywordR0, comma, hash, number, newline, newline}, true,
         {ran(push_code, atR0), ran(set_form, MoveForm::indirectFromImmediate)}},
        {"mov p2,a", {move, keywordP2, comma, keywordA, newline, newline}, true,
         {ran(push_code, p2), ran(set_form, MoveForm::portFromA)}},
        {"en i,tcnti", {enable, keywordI, comma, keywordTcnti, newline, newline}, true,
         {ran(push_code, externalInterrupt), ran(set_form, TimerForm::interrupt), ran(push_code, timerInterrupt)}},
        {"sel rb1", {select, keywordRb1, newline, newline}, true, {ran(set_form, BankForm::registerBank1)}},
        {"sel mb1", {select, keywordMb1, newline, newline}, true, {ran(set_form, BankForm::memoryBank1)}},
        {"add r3", {aluop, keywordR3, newline, newline}, true,
         {ran(push_code, r3), ran(set_form, AluForm::aWithRegister)}},
        {"add a,r3", {aluop, keywordA, comma, keywordR3, newline, newline}, true,
         {ran(push_code, r3), ran(set_form, AluForm::aWithRegister)}},
        {"add a,#1", {aluop, keywordA, comma, hash, number, newline, newline}, true,
         {ran(set_form, AluForm::aWithImmediate)}},
        {"anl p1,#1", {andor, keywordP1, comma, hash, number, newline, newline}, true,
         {ran(push_code, p1), ran(set_form, AluForm::portWithImmediate)}},
        {"anl a,@r0", {andor, keywordA, comma, at, keywordR0, newline, newline}, true,
         {ran(push_code, atR0), ran(set_form, AluForm::aWithIndirect)}},
        {"outl bus,a", {output, keywordBus, comma, keywordA, newline, newline}, true,
         {ran(push_code, bus), ran(set_form, AluForm::portWithA)}},
        {"in a,p3", {input, keywordA, comma, keywordP3, newline, newline}, true, {ran(push_code, bus)}},
        {"inc a", {incdec, keywordA, newline, newline}, true, {ran(push_code, accumulator)}},
        {"djnz r1,x", {djnz, keywordR1, comma, number, newline, newline}, true, {ran(push_code, r1)}},
        {"clr c", {clrcpl, keywordC, newline, newline}, true, {ran(set_form, BitForm::carry)}},
        {"strt c", {start, keywordC, newline, newline}, true, {ran(set_form, TimerForm::counter)}},
        {"jmp @a", {jump, at, keywordA, newline, newline}, true, {ran(set_form, JumpForm::indirectA)}},
        {"jmp x", {jump, number, newline, newline}, true, {ran(set_form, JumpForm::address)}},
        {"movp a,[a]", {movp, keywordA, comma, leftBracket, keywordA, rightBracket, newline, newline}, true, {}},
        {"xchd a,@r1", {xchd, keywordA, comma, at, keywordR1, newline, newline}, true, {ran(push_code, atR1)}},
        {"ent0 clk", {clk, keywordClk, newline, newline}, true, {}},
        {"rl a", {accu, keywordA, newline, newline}, true, {}},
        {"ret", {blank, newline, newline}, true, {}},
    });
}

// The log lists the operators in postfix order: an operator is logged once its operands are
// reduced, so the one that binds tighter comes first. For "1<<2+1" that is add, then shiftLeft;
// for "1>=2!=3<4" both comparisons come before notEqual. Numbers log nothing, and neither does a
// prefix "+", which is why "+$" shows only location_value.
TEST(LrParser, ExpressionsReduceByPrecedenceAndAssociativity) {
    using enum PrefixOperator;
    // Belongs to the production of the whole statement, so it closes the log of each accepted case
    // and is missing where the expression is rejected.
    const std::string expressionDone = ran(set_form, ExpressionForm::single);
    const std::string syntaxError = reported(ErrorCode::syntaxError);
    run_cases({
        // hi applies to everything after it, only at the start.
        {"hi x+1", {expression, keywordHi, number, plus, number, newline, newline}, true,
         {ran(infix_op, InfixOperator::add), ran(unary_op, highByte), expressionDone}},
        {"(hi x)+1", {expression, leftParen, keywordHi, number, rightParen, plus, number, newline, newline}, true,
         {ran(unary_op, highByte), ran(infix_op, InfixOperator::add), expressionDone}},
        {"x+hi y", {expression, number, plus, keywordHi, number, newline, newline}, false, {syntaxError}},
        {"hi lo x", {expression, keywordHi, keywordLo, number, newline, newline}, false, {syntaxError}},
        // Shifts bind more loosely than additions, bitwise operators more loosely than comparisons.
        {"1<<2+1", {expression, number, shiftLeft, number, plus, number, newline, newline}, true,
         {ran(infix_op, InfixOperator::add), ran(infix_op, InfixOperator::shiftLeft), expressionDone}},
        {"1|2=2", {expression, number, bar, number, equal, number, newline, newline}, true,
         {ran(infix_op, InfixOperator::equal), ran(infix_op, InfixOperator::bitwiseOr), expressionDone}},
        {"1||2&&3", {expression, number, logicalOr, number, logicalAnd, number, newline, newline}, true,
         {ran(infix_op, InfixOperator::logicalAnd), ran(infix_op, InfixOperator::logicalOr), expressionDone}},
        {"1*2-3%4", {expression, number, star, number, minus, number, percent, number, newline, newline}, true,
         {ran(infix_op, InfixOperator::multiply), ran(infix_op, InfixOperator::remainder),
          ran(infix_op, InfixOperator::subtract), expressionDone}},
        // Left associativity: the first operator is applied first.
        {"1-2+3", {expression, number, minus, number, plus, number, newline, newline}, true,
         {ran(infix_op, InfixOperator::subtract), ran(infix_op, InfixOperator::add), expressionDone}},
        {"1>=2!=3<4", {expression, number, greaterEqual, number, notEqual, number, less, number, newline, newline},
         true,
         {ran(infix_op, InfixOperator::greaterEqual), ran(infix_op, InfixOperator::less),
          ran(infix_op, InfixOperator::notEqual), expressionDone}},
        // Prefix "+" and "-" take a primary, "!" and "~" a unary expression.
        {"-(-5)", {expression, minus, leftParen, minus, number, rightParen, newline, newline}, true,
         {ran(unary_op, negate), ran(unary_op, negate), expressionDone}},
        {"--5", {expression, minus, minus, number, newline, newline}, false, {syntaxError}},
        {"-!5", {expression, minus, bang, number, newline, newline}, false, {syntaxError}},
        {"!!5", {expression, bang, bang, number, newline, newline}, true,
         {ran(unary_op, logicalNot), ran(unary_op, logicalNot), expressionDone}},
        {"~-5", {expression, tilde, minus, number, newline, newline}, true,
         {ran(unary_op, negate), ran(unary_op, complement), expressionDone}},
        {"+$", {expression, plus, dollar, newline, newline}, true, {ran(location_value), expressionDone}},
        {"*", {expression, star, newline, newline}, true, {ran(location_value), expressionDone}},
        {"'ab'", {expression, string, newline, newline}, true, {ran(string_value), expressionDone}},
    });
}

// The token after a string in a byte list decides how it is reduced. Before a comma or a line end
// it stays a byte item and logs nothing; before "+" it becomes a primary and runs string_value. A
// word list has no such string item, so "dw 'ab'" runs string_value even at the line end. An
// omitted operand is not silent: "cmap" and "nop" alone each log a form of their own.
TEST(LrParser, DataDirectivesAndOptionalOperands) {
    run_cases({
        // A string standing alone in a byte list stays a string; followed by an operator it is a number.
        {"db 'ab',1", {bytelist, string, comma, number, newline, newline}, true, {}},
        {"db 'ab'", {bytelist, string, newline, newline}, true, {}},
        {"db 'ab'+1", {bytelist, string, plus, number, newline, newline}, true,
         {ran(string_value), ran(infix_op, InfixOperator::add)}},
        {"db 1,'ab'", {bytelist, number, comma, string, newline, newline}, true, {}},
        {"cmap 1,'ab','c'", {cmap, number, comma, string, comma, string, newline, newline}, true,
         {ran(set_form, CmapForm::listFromIndex)}},
        {"cmap", {cmap, newline, newline}, true, {ran(set_form, CmapForm::restoreIdentity)}},
        {"dw 1,2", {wordlist, number, comma, number, newline, newline}, true, {}},
        {"dw 'ab'", {wordlist, string, newline, newline}, true, {ran(string_value)}},
        {"nop", {optexpr, newline, newline}, true, {ran(set_form, OptionalExpressionForm::absent)}},
        {"nop 3", {optexpr, number, newline, newline}, true, {ran(set_form, OptionalExpressionForm::present)}},
        {"title 'x'", {text, string, newline, newline}, true, {}},
    });
}

// What follows "ds" selects the action: a name gives struct_field, a bare number gives
// struct_space with gap. In the last case the field is logged although a plain newline follows it,
// because the reduction runs before the wrong token is noticed.
TEST(LrParser, StructDefinitionIsOneParseOverSeveralLines) {
    // Every line end in the body arrives twice as <newline2>; "end" switches the lexer back to <newline>.
    run_cases({
        {"struct s / db a / end struct",
         {structClass, identifier, newline2, newline2, keywordDb, identifier, newline2, newline2, keywordEnd,
          keywordStruct, newline, newline},
         true,
         {ran(struct_begin, StructHeader::withoutBase), ran(struct_field, StructField::db), ran(end_struct_body)}},
        {"struct s,8 / dw a / ds b,2 / align / ds 3 / label c / end struct",
         {structClass, identifier, comma, number, newline2, newline2,
          keywordDw, identifier, newline2, newline2,
          keywordDs, identifier, comma, number, newline2, newline2,
          keywordAlign, newline2, newline2,
          keywordDs, number, newline2, newline2,
          keywordLabel, identifier, newline2, newline2,
          keywordEnd, keywordStruct, newline, newline},
         true,
         {ran(struct_begin, StructHeader::withBase), ran(struct_field, StructField::dw),
          ran(struct_field, StructField::ds), ran(struct_space, StructSpace::alignEven),
          ran(struct_space, StructSpace::gap), ran(struct_field, StructField::label), ran(end_struct_body)}},
        {"struct without end", {structClass, identifier, newline2, newline2, keywordDb, identifier, newline}, false,
         {ran(struct_begin, StructHeader::withoutBase), ran(struct_field, StructField::db),
          reported(ErrorCode::syntaxError)}},
    });
}

// A token the state cannot take gives syntaxError, while a negative token, or 0 as the first one,
// gives invalidFormat. An error does not undo earlier work: in "mov a,#1/0]" the division and even
// the set_form of the statement run before "]" is rejected, since the tables reduce by default
// without checking that the look-ahead fits.
TEST(LrParser, ReportsSyntaxAndLexicalErrors) {
    const std::string syntaxError = reported(ErrorCode::syntaxError);
    const std::string invalidFormat = reported(ErrorCode::invalidFormat);
    run_cases({
        {"ret 5", {blank, number, newline, newline}, false, {syntaxError}},
        {"mov a,#1/0]", {move, keywordA, comma, hash, number, slash, number, rightBracket, newline, newline}, false,
         {ran(infix_op, InfixOperator::divide), ran(set_form, MoveForm::aFromImmediate), syntaxError}},
        {"mov a,#`", {move, keywordA, comma, hash, -1, newline, newline}, false, {invalidFormat}},
        {"bad string", {text, -2}, false, {invalidFormat}},
        {"first token 0", {0}, false, {invalidFormat}},
        {"first token negative", {-1}, false, {invalidFormat}},
        {"end of input in an expression", {expression}, false, {syntaxError}},
        {"identifier in an expression", {expression, identifier, newline, newline}, false, {syntaxError}},
        {"#end in a mov", {move, keywordA, comma, hash, identifier, newline, newline}, false, {syntaxError}},
        {"missing operand", {move, keywordA, comma, newline, newline}, false, {syntaxError}},
        // The token after the line end is read all the same: an error there fails the statement.
        {"error after the line end", {blank, newline, -1}, false, {invalidFormat}},
        {"a number after the line end", {blank, newline, number}, true, {}},
    });

    // Reading stops at the token that fails.
    ScriptedHost host({move, keywordA, comma, hash, -1, newline, newline});
    EXPECT_FALSE(parse_statement(host));
    // The four tokens up to the hash and the -1 make 5; the two newlines stay unread.
    EXPECT_EQ(host.reads(), 5u);
}

// The first case uses the same tokens as "mov a,#1/0]" in the test above. There set_form and a
// syntax error follow the division; here the division fails, its own code is reported, and neither
// of them appears. In the same way the failed string_value keeps the addition of "db 'abc'+1" from
// running.
TEST(LrParser, ActionErrorsAreReportedAndStopTheParse) {
    struct Case {
        const char* what;
        std::vector<Token> tokens;
        std::string failing;
        ErrorCode code;
        std::vector<std::string> log;
    };
    const std::string divide = ran(infix_op, InfixOperator::divide);
    const std::string header = ran(struct_begin, StructHeader::withoutBase);
    const Case cases[] = {
        {"mov a,#1/0] with a division by zero",
         {move, keywordA, comma, hash, number, slash, number, rightBracket, newline, newline}, divide,
         ErrorCode::divisionByZero, {divide, reported(ErrorCode::divisionByZero)}},
        {"db 'abc'+1 with a string too long for a number", {bytelist, string, plus, number, newline, newline},
         ran(string_value), ErrorCode::valueOutOfRange, {ran(string_value), reported(ErrorCode::valueOutOfRange)}},
        {"struct header rejected",
         {structClass, identifier, newline2, newline2, keywordEnd, keywordStruct, newline, newline}, header,
         ErrorCode::redefinition, {header, reported(ErrorCode::redefinition)}},
    };
    for (const Case& c : cases) {
        ScriptedHost host(c.tokens);
        // Has to come before the parse, since run_action looks at the chosen step while the parser
        // is running.
        host.fail_on(c.failing, c.code);
        EXPECT_FALSE(parse_statement(host)) << c.what;
        EXPECT_EQ(host.log(), c.log) << c.what;
    }
}

std::vector<Token> nested_parentheses(size_t depth) {
    // The braces make a list of one token. With round brackets the value of `expression` would be
    // taken as a length. In all the function returns 2 * depth + 4 tokens: depth 2 gives the class
    // token, two "(", the number, two ")" and two newlines, 8 in total.
    std::vector<Token> tokens{expression};
    tokens.insert(tokens.end(), depth, leftParen);
    tokens.push_back(number);
    tokens.insert(tokens.end(), depth, rightParen);
    tokens.push_back(newline);
    tokens.push_back(newline);
    return tokens;
}

// Counting the current state, the start state, the class token and 47 "(" make 49 states, the
// number is the 50th, and the first ")" the 51st, which still fits. With 48 "(" the number is
// already the 51st state, and ")" would need a 52nd. Reducing the number to an expression replaces
// its state and so does not change the count.
TEST(LrParser, StackLimitAllows47NestedParenthesesAnd48Overflow) {
    {
        const std::vector<Token> tokens = nested_parentheses(47);
        ScriptedHost host(tokens);
        EXPECT_TRUE(parse_statement(host));
        EXPECT_EQ(host.log(), std::vector<std::string>{ran(set_form, ExpressionForm::single)});
        EXPECT_EQ(host.reads(), tokens.size());
    }
    {
        ScriptedHost host(nested_parentheses(48));
        EXPECT_FALSE(parse_statement(host));
        // The overflow is the only entry: the expression never gets complete, so its set_form does
        // not run.
        EXPECT_EQ(host.log(), std::vector<std::string>{reported(ErrorCode::stackOverflow)});
        // The class token, 48 "(", the number and the first ")" that cannot be shifted.
        EXPECT_EQ(host.reads(), 51u);
    }
}

TEST(LrParser, ConsecutiveStatementsParseIndependently) {
    // Nothing survives a call: a failed parse leaves no state behind for the next one.
    ScriptedHost failed({blank, number});
    // Fails on the number, which "ret" does not take, while the parse is still unfinished. The
    // order of the two parses matters: both use the same tables, and the accepted one must come
    // second to show that nothing is left over.
    EXPECT_FALSE(parse_statement(failed));
    ScriptedHost accepted({select, keywordRb0, newline, newline});
    EXPECT_TRUE(parse_statement(accepted));
    EXPECT_EQ(accepted.log(), std::vector<std::string>{ran(set_form, BankForm::registerBank0)});
}

TEST(LrParser, StackLimitHoldsAfterAnEmptyReduction) {
    // After <blank> and k "(" the empty optional_a is reduced on <number>, which takes the stack to
    // k + 3 states, the current one included, and <number> is shifted after it. At k = 47 that shift
    // still fits; at k = 48 and at k = 49, where the empty reduction uses the stack's one spare slot,
    // it reports "Stack overflow".
    using enum Nonterminal;
    // A "(" here has no closing partner, so the stack only grows until the number arrives. The
    // empty optional_a adds a state without shifting a token, which is the case under test. Only
    // the production with the number has an action, so an accepted parse logs set_form once,
    // however many "(" precede it.
    const std::array<Production, 5> grammar = {{
        {line, {statement, token::newline}, RuleAction::none, -1},
        {statement, {token::blank, expr}, RuleAction::none, -1},
        {expr, {token::leftParen, expr}, RuleAction::none, -1},
        {expr, {optional_a, token::number}, RuleAction::set_form, ExpressionForm::single},
        {optional_a, {}, RuleAction::none, -1},
    }};
    // The builder throws for a grammar in which another reduction could directly follow an empty
    // one. The stack can therefore grow by at most one state between two shifts, and one spare
    // slot is enough.
    const ParseTables tables = build_parse_tables(grammar);
    struct Case {
        size_t open;
        bool accepted;
        std::vector<std::string> log;
    };
    const std::string nested = ran(RuleAction::set_form, ExpressionForm::single);
    const std::string overflow = reported(ErrorCode::stackOverflow);
    // A shift may fill the 51st state but not a 52nd; only the empty reduction may reach that one.
    // With 47 "(" optional_a is the 50th state and the number the 51st. With 48 optional_a is the
    // 51st, with 49 the 52nd, and both times the number is refused. With 50 the start state,
    // <blank> and 49 "(" already make 51, so the last "(" fails before any reduction.
    const Case cases[] = {
        {1, true, {nested}},
        {47, true, {nested}},
        {48, false, {overflow}},
        {49, false, {overflow}},
        {50, false, {overflow}},  // the 50th "(" cannot be shifted
    };
    for (const Case& c : cases) {
        // Round brackets on purpose: this is a count and a value, `open` copies of "(", where
        // braces would list two elements.
        std::vector<Token> tokens(c.open, leftParen);
        tokens.push_back(number);
        tokens.push_back(newline);
        tokens.push_back(newline);
        ScriptedHost host(tokens);
        // Calls run_parser directly, because parse_statement would use the tables of the operand
        // grammar. The class token `blank` is passed as the first token, so it is not in the list
        // and the host does not count it as a read.
        EXPECT_EQ(run_parser(tables, host, blank), c.accepted) << c.open;
        EXPECT_EQ(host.log(), c.log) << c.open;
    }
}

}  // namespace
}  // namespace tolva
