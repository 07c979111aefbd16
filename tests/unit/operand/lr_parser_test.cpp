#include "operand/lr_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "error_code.h"
#include "operand/grammar.h"
#include "operand/lr_automaton.h"
#include "operand/tokens.h"

namespace tolva {
namespace {

using namespace token;

constexpr std::array<const char*, ruleActionCount> actionNames = {
    "set_form",  "push_code", "end_struct_body", "struct_begin", "struct_field",
    "struct_space", "unary_op", "infix_op",     "string_value", "location_value",
};

/// Hands out a fixed list of tokens (then end of input) and logs every action run and every error
/// reported, as "push_code 9" or "report 1". One action can be made to fail with a given code.
class ScriptedHost final : public ParserHost {
public:
    explicit ScriptedHost(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    void fail_on(RuleAction action, int8_t argument, ErrorCode code) {
        failAction_ = action;
        failArgument_ = argument;
        failCode_ = code;
    }

    Token next_token() override {
        const size_t index = reads_++;
        return index < tokens_.size() ? tokens_[index] : endOfInput;
    }
    ErrorCode run_action(RuleAction action, int8_t argument) override {
        log_.push_back(std::string(actionNames[static_cast<size_t>(action)]) + " " + std::to_string(argument));
        return action == failAction_ && argument == failArgument_ ? failCode_ : ErrorCode::ok;
    }
    void report(ErrorCode code) override { log_.push_back("report " + std::to_string(static_cast<int>(code))); }

    const std::vector<std::string>& log() const { return log_; }
    size_t reads() const { return reads_; }

private:
    std::vector<Token> tokens_;
    size_t reads_ = 0;
    std::vector<std::string> log_;
    RuleAction failAction_ = RuleAction::none;
    int8_t failArgument_ = 0;
    ErrorCode failCode_ = ErrorCode::ok;
};

struct ParseCase {
    const char* what;
    std::vector<Token> tokens;  // for accepted cases: up to and including the second end-of-line token
    bool accepted;
    std::vector<std::string> log;
};

/// Parses the host's tokens with the operand grammar's tables, the first token included.
bool parse_statement(ScriptedHost& host) {
    return run_parser(parse_tables(), host, host.next_token());
}

void run_cases(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        ScriptedHost host(c.tokens);
        EXPECT_EQ(parse_statement(host), c.accepted) << c.what;
        EXPECT_EQ(host.log(), c.log) << c.what;
        if (c.accepted) {
            // The second end-of-line token is read as the final look-ahead and nothing after it.
            EXPECT_EQ(host.reads(), c.tokens.size()) << c.what;
        }
    }
}

TEST(LrParser, InstructionOperandsSetTheirFormsAndCodes) {
    run_cases({
        {"mov a,@r1", {move, keywordA, comma, at, keywordR1, newline, newline}, true, {"push_code 9", "set_form 3"}},
        {"mov a,[r1]", {move, keywordA, comma, leftBracket, keywordR1, rightBracket, newline, newline}, true,
         {"push_code 9", "set_form 3"}},
        {"mov a,t", {move, keywordA, comma, keywordT, newline, newline}, true,
         {"set_form 0", "push_code 10", "set_form 8"}},
        {"mov psw,a", {move, keywordPsw, comma, keywordA, newline, newline}, true, {"set_form 4"}},
        {"mov r7,#5", {move, keywordR7, comma, hash, number, newline, newline}, true, {"push_code 7", "set_form 11"}},
        {"mov @r0,#5", {move, at, keywordR0, comma, hash, number, newline, newline}, true,
         {"push_code 8", "set_form 7"}},
        {"mov p2,a", {move, keywordP2, comma, keywordA, newline, newline}, true, {"push_code 12", "set_form 9"}},
        {"en i,tcnti", {enable, keywordI, comma, keywordTcnti, newline, newline}, true,
         {"push_code 0", "set_form 2", "push_code 32"}},
        {"sel rb1", {select, keywordRb1, newline, newline}, true, {"set_form 16"}},
        {"sel mb1", {select, keywordMb1, newline, newline}, true, {"set_form 48"}},
        {"add r3", {aluop, keywordR3, newline, newline}, true, {"push_code 3", "set_form 0"}},
        {"add a,r3", {aluop, keywordA, comma, keywordR3, newline, newline}, true, {"push_code 3", "set_form 0"}},
        {"add a,#1", {aluop, keywordA, comma, hash, number, newline, newline}, true, {"set_form 2"}},
        {"anl p1,#1", {andor, keywordP1, comma, hash, number, newline, newline}, true, {"push_code 11", "set_form 3"}},
        {"anl a,@r0", {andor, keywordA, comma, at, keywordR0, newline, newline}, true, {"push_code 8", "set_form 1"}},
        {"outl bus,a", {output, keywordBus, comma, keywordA, newline, newline}, true, {"push_code 13", "set_form 4"}},
        {"in a,p3", {input, keywordA, comma, keywordP3, newline, newline}, true, {"push_code 13"}},
        {"inc a", {incdec, keywordA, newline, newline}, true, {"push_code -1"}},
        {"djnz r1,x", {djnz, keywordR1, comma, number, newline, newline}, true, {"push_code 1"}},
        {"clr c", {clrcpl, keywordC, newline, newline}, true, {"set_form 1"}},
        {"strt c", {start, keywordC, newline, newline}, true, {"set_form 1"}},
        {"jmp @a", {jump, at, keywordA, newline, newline}, true, {"set_form 1"}},
        {"jmp x", {jump, number, newline, newline}, true, {"set_form 0"}},
        {"movp a,[a]", {movp, keywordA, comma, leftBracket, keywordA, rightBracket, newline, newline}, true, {}},
        {"xchd a,@r1", {xchd, keywordA, comma, at, keywordR1, newline, newline}, true, {"push_code 9"}},
        {"ent0 clk", {clk, keywordClk, newline, newline}, true, {}},
        {"rl a", {accu, keywordA, newline, newline}, true, {}},
        {"ret", {blank, newline, newline}, true, {}},
    });
}

TEST(LrParser, ExpressionsReduceByPrecedenceAndAssociativity) {
    run_cases({
        // hi applies to everything after it, only at the start.
        {"hi x+1", {expression, keywordHi, number, plus, number, newline, newline}, true,
         {"infix_op 11", "unary_op 3", "set_form 0"}},
        {"(hi x)+1", {expression, leftParen, keywordHi, number, rightParen, plus, number, newline, newline}, true,
         {"unary_op 3", "infix_op 11", "set_form 0"}},
        {"x+hi y", {expression, number, plus, keywordHi, number, newline, newline}, false, {"report 1"}},
        {"hi lo x", {expression, keywordHi, keywordLo, number, newline, newline}, false, {"report 1"}},
        // Shifts bind more loosely than additions, bitwise operators more loosely than comparisons.
        {"1<<2+1", {expression, number, shiftLeft, number, plus, number, newline, newline}, true,
         {"infix_op 11", "infix_op 9", "set_form 0"}},
        {"1|2=2", {expression, number, bar, number, equal, number, newline, newline}, true,
         {"infix_op 3", "infix_op 0", "set_form 0"}},
        {"1||2&&3", {expression, number, logicalOr, number, logicalAnd, number, newline, newline}, true,
         {"infix_op 17", "infix_op 16", "set_form 0"}},
        {"1*2-3%4", {expression, number, star, number, minus, number, percent, number, newline, newline}, true,
         {"infix_op 13", "infix_op 15", "infix_op 12", "set_form 0"}},
        // Left associativity: the first operator is applied first.
        {"1-2+3", {expression, number, minus, number, plus, number, newline, newline}, true,
         {"infix_op 12", "infix_op 11", "set_form 0"}},
        {"1>=2!=3<4", {expression, number, greaterEqual, number, notEqual, number, less, number, newline, newline},
         true, {"infix_op 8", "infix_op 5", "infix_op 4", "set_form 0"}},
        // Prefix "+" and "-" take a primary, "!" and "~" a unary expression.
        {"-(-5)", {expression, minus, leftParen, minus, number, rightParen, newline, newline}, true,
         {"unary_op 0", "unary_op 0", "set_form 0"}},
        {"--5", {expression, minus, minus, number, newline, newline}, false, {"report 1"}},
        {"-!5", {expression, minus, bang, number, newline, newline}, false, {"report 1"}},
        {"!!5", {expression, bang, bang, number, newline, newline}, true, {"unary_op 1", "unary_op 1", "set_form 0"}},
        {"~-5", {expression, tilde, minus, number, newline, newline}, true, {"unary_op 0", "unary_op 2", "set_form 0"}},
        {"+$", {expression, plus, dollar, newline, newline}, true, {"location_value -1", "set_form 0"}},
        {"*", {expression, star, newline, newline}, true, {"location_value -1", "set_form 0"}},
        {"'ab'", {expression, string, newline, newline}, true, {"string_value -1", "set_form 0"}},
    });
}

TEST(LrParser, DataDirectivesAndOptionalOperands) {
    run_cases({
        // A string standing alone in a byte list stays a string; followed by an operator it is a number.
        {"db 'ab',1", {bytelist, string, comma, number, newline, newline}, true, {}},
        {"db 'ab'", {bytelist, string, newline, newline}, true, {}},
        {"db 'ab'+1", {bytelist, string, plus, number, newline, newline}, true, {"string_value -1", "infix_op 11"}},
        {"db 1,'ab'", {bytelist, number, comma, string, newline, newline}, true, {}},
        {"cmap 1,'ab','c'", {cmap, number, comma, string, comma, string, newline, newline}, true, {"set_form 2"}},
        {"cmap", {cmap, newline, newline}, true, {"set_form 0"}},
        {"dw 1,2", {wordlist, number, comma, number, newline, newline}, true, {}},
        {"dw 'ab'", {wordlist, string, newline, newline}, true, {"string_value -1"}},
        {"nop", {optexpr, newline, newline}, true, {"set_form 0"}},
        {"nop 3", {optexpr, number, newline, newline}, true, {"set_form 1"}},
        {"title 'x'", {text, string, newline, newline}, true, {}},
    });
}

TEST(LrParser, StructDefinitionIsOneParseOverSeveralLines) {
    // Every line end in the body arrives twice as <newline2>; "end" switches the lexer back to <newline>.
    run_cases({
        {"struct s / db a / end struct",
         {structClass, identifier, newline2, newline2, keywordDb, identifier, newline2, newline2, keywordEnd,
          keywordStruct, newline, newline},
         true, {"struct_begin 0", "struct_field 1", "end_struct_body -1"}},
        {"struct s,8 / dw a / ds b,2 / align / ds 3 / label c / end struct",
         {structClass, identifier, comma, number, newline2, newline2,
          keywordDw, identifier, newline2, newline2,
          keywordDs, identifier, comma, number, newline2, newline2,
          keywordAlign, newline2, newline2,
          keywordDs, number, newline2, newline2,
          keywordLabel, identifier, newline2, newline2,
          keywordEnd, keywordStruct, newline, newline},
         true,
         {"struct_begin 1", "struct_field 2", "struct_field 3", "struct_space 0", "struct_space 2", "struct_field 0",
          "end_struct_body -1"}},
        {"struct without end", {structClass, identifier, newline2, newline2, keywordDb, identifier, newline}, false,
         {"struct_begin 0", "struct_field 1", "report 1"}},
    });
}

TEST(LrParser, ReportsSyntaxAndLexicalErrors) {
    run_cases({
        {"ret 5", {blank, number, newline, newline}, false, {"report 1"}},
        {"mov a,#1/0]", {move, keywordA, comma, hash, number, slash, number, rightBracket, newline, newline}, false,
         {"infix_op 14", "set_form 0", "report 1"}},
        {"mov a,#`", {move, keywordA, comma, hash, -1, newline, newline}, false, {"report 2"}},
        {"bad string", {text, -2}, false, {"report 2"}},
        {"first token 0", {0}, false, {"report 2"}},
        {"first token negative", {-1}, false, {"report 2"}},
        {"end of input in an expression", {expression}, false, {"report 1"}},
        {"identifier in an expression", {expression, identifier, newline, newline}, false, {"report 1"}},
        {"#end in a mov", {move, keywordA, comma, hash, identifier, newline, newline}, false, {"report 1"}},
        {"missing operand", {move, keywordA, comma, newline, newline}, false, {"report 1"}},
        // The token after the line end is read all the same: an error there fails the statement.
        {"error after the line end", {blank, newline, -1}, false, {"report 2"}},
        {"a number after the line end", {blank, newline, number}, true, {}},
    });

    // Reading stops at the token that fails.
    ScriptedHost host({move, keywordA, comma, hash, -1, newline, newline});
    EXPECT_FALSE(parse_statement(host));
    EXPECT_EQ(host.reads(), 5u);
}

TEST(LrParser, ActionErrorsAreReportedAndStopTheParse) {
    struct Case {
        const char* what;
        std::vector<Token> tokens;
        RuleAction action;
        int8_t argument;
        ErrorCode code;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"mov a,#1/0] with a division by zero",
         {move, keywordA, comma, hash, number, slash, number, rightBracket, newline, newline}, RuleAction::infix_op, 14,
         ErrorCode::divisionByZero, {"infix_op 14", "report 12"}},
        {"db 'abc'+1 with a string too long for a number", {bytelist, string, plus, number, newline, newline},
         RuleAction::string_value, -1, ErrorCode::valueOutOfRange, {"string_value -1", "report 14"}},
        {"struct header rejected",
         {structClass, identifier, newline2, newline2, keywordEnd, keywordStruct, newline, newline},
         RuleAction::struct_begin, 0, ErrorCode::redefinition, {"struct_begin 0", "report 17"}},
    };
    for (const Case& c : cases) {
        ScriptedHost host(c.tokens);
        host.fail_on(c.action, c.argument, c.code);
        EXPECT_FALSE(parse_statement(host)) << c.what;
        EXPECT_EQ(host.log(), c.log) << c.what;
    }
}

std::vector<Token> nested_parentheses(size_t depth) {
    std::vector<Token> tokens{expression};
    tokens.insert(tokens.end(), depth, leftParen);
    tokens.push_back(number);
    tokens.insert(tokens.end(), depth, rightParen);
    tokens.push_back(newline);
    tokens.push_back(newline);
    return tokens;
}

TEST(LrParser, StackLimitAllows47NestedParenthesesAnd48Overflow) {
    {
        const std::vector<Token> tokens = nested_parentheses(47);
        ScriptedHost host(tokens);
        EXPECT_TRUE(parse_statement(host));
        EXPECT_EQ(host.log(), std::vector<std::string>{"set_form 0"});
        EXPECT_EQ(host.reads(), tokens.size());
    }
    {
        ScriptedHost host(nested_parentheses(48));
        EXPECT_FALSE(parse_statement(host));
        EXPECT_EQ(host.log(), std::vector<std::string>{"report 5"});
        // The class token, 48 "(", the number and the first ")" that cannot be shifted.
        EXPECT_EQ(host.reads(), 51u);
    }
}

TEST(LrParser, ConsecutiveStatementsParseIndependently) {
    // Nothing survives a call: a failed parse leaves no state behind for the next one.
    ScriptedHost failed({blank, number});
    EXPECT_FALSE(parse_statement(failed));
    ScriptedHost accepted({select, keywordRb0, newline, newline});
    EXPECT_TRUE(parse_statement(accepted));
    EXPECT_EQ(accepted.log(), std::vector<std::string>{"set_form 0"});
}

TEST(LrParser, StackLimitHoldsAfterAnEmptyReduction) {
    // After <blank> and k "(" the empty optional_a is reduced on <number>, which takes the stack to
    // k + 3 states, the current one included, and <number> is shifted after it. At k = 47 that shift
    // still fits; at k = 48 and at k = 49, where the empty reduction uses the stack's one spare slot,
    // it reports "Stack overflow".
    using enum Nonterminal;
    const std::array<Production, 5> grammar = {{
        {line, {statement, token::newline}, RuleAction::none, -1},
        {statement, {token::blank, expr}, RuleAction::none, -1},
        {expr, {token::leftParen, expr}, RuleAction::none, -1},
        {expr, {optional_a, token::number}, RuleAction::set_form, 1},
        {optional_a, {}, RuleAction::none, -1},
    }};
    const ParseTables tables = build_parse_tables(grammar);
    struct Case {
        size_t open;
        bool accepted;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {1, true, {"set_form 1"}},
        {47, true, {"set_form 1"}},
        {48, false, {"report 5"}},
        {49, false, {"report 5"}},
        {50, false, {"report 5"}},  // the 50th "(" cannot be shifted
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens(c.open, leftParen);
        tokens.push_back(number);
        tokens.push_back(newline);
        tokens.push_back(newline);
        ScriptedHost host(tokens);
        EXPECT_EQ(run_parser(tables, host, blank), c.accepted) << c.open;
        EXPECT_EQ(host.log(), c.log) << c.open;
    }
}

}  // namespace
}  // namespace tolva
