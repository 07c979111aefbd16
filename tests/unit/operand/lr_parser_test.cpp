#include "operand/lr_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "../test_support.h"
#include "error_code.h"
#include "listing/diagnostics.h"
#include "operand/grammar.h"
#include "input/input_stack.h"
#include "operand/lexer.h"
#include "operand/lr_automaton.h"
#include "operand/rule_actions.h"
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
    /// A line end next in the script counts as the line's second one: it is read.
    bool take_line_end() override {
        if (reads_ >= tokens_.size() || (tokens_[reads_] != newline && tokens_[reads_] != newline2)) return false;
        ++reads_;
        return true;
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
    int result;
    std::vector<std::string> log;
};

void run_cases(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        ScriptedHost host(c.tokens);
        EXPECT_EQ(parse_statement(host), c.result) << c.what;
        EXPECT_EQ(host.log(), c.log) << c.what;
        if (c.result == 0) {
            // The second end-of-line token is read as the final look-ahead and nothing after it.
            EXPECT_EQ(host.reads(), c.tokens.size()) << c.what;
        }
    }
}

TEST(LrParser, InstructionOperandsSetTheirFormsAndCodes) {
    run_cases({
        {"mov a,@r1", {move, keywordA, comma, at, keywordR1, newline, newline}, 0, {"push_code 9", "set_form 3"}},
        {"mov a,[r1]", {move, keywordA, comma, leftBracket, keywordR1, rightBracket, newline, newline}, 0,
         {"push_code 9", "set_form 3"}},
        {"mov a,t", {move, keywordA, comma, keywordT, newline, newline}, 0,
         {"set_form 0", "push_code 10", "set_form 8"}},
        {"mov psw,a", {move, keywordPsw, comma, keywordA, newline, newline}, 0, {"set_form 4"}},
        {"mov r7,#5", {move, keywordR7, comma, hash, number, newline, newline}, 0, {"push_code 7", "set_form 11"}},
        {"mov @r0,#5", {move, at, keywordR0, comma, hash, number, newline, newline}, 0,
         {"push_code 8", "set_form 7"}},
        {"mov p2,a", {move, keywordP2, comma, keywordA, newline, newline}, 0, {"push_code 12", "set_form 9"}},
        {"en i,tcnti", {enable, keywordI, comma, keywordTcnti, newline, newline}, 0,
         {"push_code 0", "set_form 2", "push_code 32"}},
        {"sel rb1", {select, keywordRb1, newline, newline}, 0, {"set_form 16"}},
        {"sel mb1", {select, keywordMb1, newline, newline}, 0, {"set_form 48"}},
        {"add r3", {aluop, keywordR3, newline, newline}, 0, {"push_code 3", "set_form 0"}},
        {"add a,r3", {aluop, keywordA, comma, keywordR3, newline, newline}, 0, {"push_code 3", "set_form 0"}},
        {"add a,#1", {aluop, keywordA, comma, hash, number, newline, newline}, 0, {"set_form 2"}},
        {"anl p1,#1", {andor, keywordP1, comma, hash, number, newline, newline}, 0, {"push_code 11", "set_form 3"}},
        {"anl a,@r0", {andor, keywordA, comma, at, keywordR0, newline, newline}, 0, {"push_code 8", "set_form 1"}},
        {"outl bus,a", {output, keywordBus, comma, keywordA, newline, newline}, 0, {"push_code 13", "set_form 4"}},
        {"in a,p3", {input, keywordA, comma, keywordP3, newline, newline}, 0, {"push_code 13"}},
        {"inc a", {incdec, keywordA, newline, newline}, 0, {"push_code -1"}},
        {"djnz r1,x", {djnz, keywordR1, comma, number, newline, newline}, 0, {"push_code 1"}},
        {"clr c", {clrcpl, keywordC, newline, newline}, 0, {"set_form 1"}},
        {"strt c", {start, keywordC, newline, newline}, 0, {"set_form 1"}},
        {"jmp @a", {jump, at, keywordA, newline, newline}, 0, {"set_form 1"}},
        {"jmp x", {jump, number, newline, newline}, 0, {"set_form 0"}},
        {"movp a,[a]", {movp, keywordA, comma, leftBracket, keywordA, rightBracket, newline, newline}, 0, {}},
        {"xchd a,@r1", {xchd, keywordA, comma, at, keywordR1, newline, newline}, 0, {"push_code 9"}},
        {"ent0 clk", {clk, keywordClk, newline, newline}, 0, {}},
        {"rl a", {accu, keywordA, newline, newline}, 0, {}},
        {"ret", {blank, newline, newline}, 0, {}},
    });
}

TEST(LrParser, ExpressionsReduceByPrecedenceAndAssociativity) {
    run_cases({
        // hi applies to everything after it, only at the start.
        {"hi x+1", {expression, keywordHi, number, plus, number, newline, newline}, 0,
         {"infix_op 11", "unary_op 3", "set_form 0"}},
        {"(hi x)+1", {expression, leftParen, keywordHi, number, rightParen, plus, number, newline, newline}, 0,
         {"unary_op 3", "infix_op 11", "set_form 0"}},
        {"x+hi y", {expression, number, plus, keywordHi, number, newline, newline}, 1, {"report 1"}},
        {"hi lo x", {expression, keywordHi, keywordLo, number, newline, newline}, 1, {"report 1"}},
        // Shifts bind more loosely than additions, bitwise operators more loosely than comparisons.
        {"1<<2+1", {expression, number, shiftLeft, number, plus, number, newline, newline}, 0,
         {"infix_op 11", "infix_op 9", "set_form 0"}},
        {"1|2=2", {expression, number, bar, number, equal, number, newline, newline}, 0,
         {"infix_op 3", "infix_op 0", "set_form 0"}},
        {"1||2&&3", {expression, number, logicalOr, number, logicalAnd, number, newline, newline}, 0,
         {"infix_op 17", "infix_op 16", "set_form 0"}},
        {"1*2-3%4", {expression, number, star, number, minus, number, percent, number, newline, newline}, 0,
         {"infix_op 13", "infix_op 15", "infix_op 12", "set_form 0"}},
        // Left associativity: the first operator is applied first.
        {"1-2+3", {expression, number, minus, number, plus, number, newline, newline}, 0,
         {"infix_op 12", "infix_op 11", "set_form 0"}},
        {"1>=2!=3<4", {expression, number, greaterEqual, number, notEqual, number, less, number, newline, newline},
         0, {"infix_op 8", "infix_op 5", "infix_op 4", "set_form 0"}},
        // Prefix "+" and "-" take a primary, "!" and "~" a unary expression.
        {"-(-5)", {expression, minus, leftParen, minus, number, rightParen, newline, newline}, 0,
         {"unary_op 0", "unary_op 0", "set_form 0"}},
        {"--5", {expression, minus, minus, number, newline, newline}, 1, {"report 1"}},
        {"-!5", {expression, minus, bang, number, newline, newline}, 1, {"report 1"}},
        {"!!5", {expression, bang, bang, number, newline, newline}, 0, {"unary_op 1", "unary_op 1", "set_form 0"}},
        {"~-5", {expression, tilde, minus, number, newline, newline}, 0, {"unary_op 0", "unary_op 2", "set_form 0"}},
        {"+$", {expression, plus, dollar, newline, newline}, 0, {"location_value -1", "set_form 0"}},
        {"*", {expression, star, newline, newline}, 0, {"location_value -1", "set_form 0"}},
        {"'ab'", {expression, string, newline, newline}, 0, {"string_value -1", "set_form 0"}},
    });
}

TEST(LrParser, DataDirectivesAndOptionalOperands) {
    run_cases({
        // A string standing alone in a byte list stays a string; followed by an operator it is a number.
        {"db 'ab',1", {bytelist, string, comma, number, newline, newline}, 0, {}},
        {"db 'ab'", {bytelist, string, newline, newline}, 0, {}},
        {"db 'ab'+1", {bytelist, string, plus, number, newline, newline}, 0, {"string_value -1", "infix_op 11"}},
        {"db 1,'ab'", {bytelist, number, comma, string, newline, newline}, 0, {}},
        {"cmap 1,'ab','c'", {cmap, number, comma, string, comma, string, newline, newline}, 0, {"set_form 2"}},
        {"cmap", {cmap, newline, newline}, 0, {"set_form 0"}},
        {"dw 1,2", {wordlist, number, comma, number, newline, newline}, 0, {}},
        {"dw 'ab'", {wordlist, string, newline, newline}, 0, {"string_value -1"}},
        {"nop", {optexpr, newline, newline}, 0, {"set_form 0"}},
        {"nop 3", {optexpr, number, newline, newline}, 0, {"set_form 1"}},
        {"title 'x'", {text, string, newline, newline}, 0, {}},
    });
}

TEST(LrParser, StructDefinitionIsOneParseOverSeveralLines) {
    // Every line end in the body arrives twice as <newline2>; "end" switches the lexer back to <newline>.
    run_cases({
        {"struct s / db a / end struct",
         {structClass, identifier, newline2, newline2, keywordDb, identifier, newline2, newline2, keywordEnd,
          keywordStruct, newline, newline},
         0, {"struct_begin 0", "struct_field 1", "end_struct_body -1"}},
        {"struct s,8 / dw a / ds b,2 / align / ds 3 / label c / end struct",
         {structClass, identifier, comma, number, newline2, newline2,
          keywordDw, identifier, newline2, newline2,
          keywordDs, identifier, comma, number, newline2, newline2,
          keywordAlign, newline2, newline2,
          keywordDs, number, newline2, newline2,
          keywordLabel, identifier, newline2, newline2,
          keywordEnd, keywordStruct, newline, newline},
         0,
         {"struct_begin 1", "struct_field 2", "struct_field 3", "struct_space 0", "struct_space 2", "struct_field 0",
          "end_struct_body -1"}},
        {"struct without end", {structClass, identifier, newline2, newline2, keywordDb, identifier, newline}, 1,
         {"struct_begin 0", "struct_field 1", "report 1"}},
    });
}

TEST(LrParser, ReportsSyntaxAndLexicalErrors) {
    run_cases({
        {"ret 5", {blank, number, newline, newline}, 1, {"report 1"}},
        {"mov a,#1/0]", {move, keywordA, comma, hash, number, slash, number, rightBracket, newline, newline}, 1,
         {"infix_op 14", "set_form 0", "report 1"}},
        {"mov a,#`", {move, keywordA, comma, hash, -1, newline, newline}, 1, {"report 2"}},
        {"bad string", {text, -2}, 1, {"report 2"}},
        {"first token 0", {0}, 1, {"report 2"}},
        {"first token negative", {-1}, 1, {"report 2"}},
        {"end of input in an expression", {expression}, 1, {"report 1"}},
        {"identifier in an expression", {expression, identifier, newline, newline}, 1, {"report 1"}},
        {"#end in a mov", {move, keywordA, comma, hash, identifier, newline, newline}, 1, {"report 1"}},
        {"missing operand", {move, keywordA, comma, newline, newline}, 1, {"report 1"}},
        // The token after the line end is read all the same: an error there fails the statement.
        {"error after the line end", {blank, newline, -1}, 1, {"report 2"}},
        {"a number after the line end", {blank, newline, number}, 0, {}},
    });

    // Reading stops at the token that fails.
    ScriptedHost host({move, keywordA, comma, hash, -1, newline, newline});
    EXPECT_EQ(parse_statement(host), 1);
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
        EXPECT_EQ(parse_statement(host), 1) << c.what;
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
        EXPECT_EQ(parse_statement(host), 0);
        EXPECT_EQ(host.log(), std::vector<std::string>{"set_form 0"});
        EXPECT_EQ(host.reads(), tokens.size());
    }
    {
        ScriptedHost host(nested_parentheses(48));
        EXPECT_EQ(parse_statement(host), 1);
        EXPECT_EQ(host.log(), std::vector<std::string>{"report 5"});
        // The class token, 48 "(", the number and the first ")" that cannot be shifted.
        EXPECT_EQ(host.reads(), 51u);
    }
}

TEST(LrParser, ConsecutiveStatementsParseIndependently) {
    // Nothing survives a call: a failed parse leaves no state behind for the next one.
    ScriptedHost failed({blank, number});
    EXPECT_EQ(parse_statement(failed), 1);
    ScriptedHost accepted({select, keywordRb0, newline, newline});
    EXPECT_EQ(parse_statement(accepted), 0);
    EXPECT_EQ(accepted.log(), std::vector<std::string>{"set_form 0"});
}


// The parse loop as first written: one state at a time, a search of the shift list, the look-ahead
// reductions before the default one, every reduction done on its own and a search of the goto list.
// The fast loop must behave exactly like it.
template <class Host>
int reference_parse(const ParseTables& tables, Host& host) {
    std::array<uint16_t, parseStackLimit + 1> stack{};
    size_t depth = 0;
    size_t state = 0;
    Token lookahead = host.next_token();
    if (lookahead <= 0) {
        host.report(ErrorCode::invalidFormat);
        return 1;
    }
    for (;;) {
        int shifted = -1;
        for (uint16_t successor : tables.shifts(state)) {
            if (tables.accessingSymbol[successor] == lookahead) shifted = successor;
        }
        if (shifted >= 0) {
            if (depth >= parseStackLimit) {
                host.report(ErrorCode::stackOverflow);
                return 1;
            }
            stack[depth++] = static_cast<uint16_t>(state);
            state = static_cast<size_t>(shifted);
            lookahead = host.next_token();
            if (lookahead <= 0) {
                host.report(ErrorCode::invalidFormat);
                return 1;
            }
            continue;
        }
        int16_t production = tables.defaultReduction[state];
        for (const LookaheadReduction& pair : tables.lookaheads(state)) {
            if (pair.token == lookahead) {
                production = pair.production;
                break;
            }
        }
        if (production == acceptReduction) return 0;
        if (production == errorReduction) {
            host.report(ErrorCode::syntaxError);
            return 1;
        }
        const ProductionData& data = tables.productionData[static_cast<size_t>(production)];
        if (data.action != RuleAction::none) {
            const ErrorCode result = host.run_action(data.action, data.argument);
            if (result != ErrorCode::ok) {
                host.report(result);
                return 1;
            }
        }
        if (depth > parseStackLimit) {
            host.report(ErrorCode::stackOverflow);
            return 1;
        }
        stack[depth++] = static_cast<uint16_t>(state);
        depth -= data.length;
        const size_t origin = stack[depth - 1];
        int next = -1;
        for (uint16_t successor : tables.gotos(origin)) {
            if (tables.accessingSymbol[successor] == -data.lhs) next = successor;
        }
        if (next < 0) {
            host.report(ErrorCode::syntaxError);
            return 1;
        }
        state = static_cast<size_t>(next);
    }
}

/// Runs `tokens` through the reference loop and the fast loop with the same failing action and
/// expects the same result, the same actions and reports in the same order, and the same reads.
void expect_same_as_reference(const ParseTables& tables, const std::vector<Token>& tokens,
                              RuleAction failAction = RuleAction::none, int8_t failArgument = 0) {
    ScriptedHost reference(tokens);
    ScriptedHost fast(tokens);
    reference.fail_on(failAction, failArgument, ErrorCode::valueOutOfRange);
    fast.fail_on(failAction, failArgument, ErrorCode::valueOutOfRange);
    const int expected = reference_parse(tables, reference);
    EXPECT_EQ(run_parser(loop_tables(tables), fast), expected);
    EXPECT_EQ(fast.log(), reference.log());
    EXPECT_EQ(fast.reads(), reference.reads());
}

/// Statements of every class and operator level, accepted and rejected.
const std::vector<std::vector<Token>>& sample_statements() {
    static const std::vector<std::vector<Token>> samples = {
        {expression, number, newline, newline},
        {expression, number, logicalOr, number, logicalAnd, number, bar, number, caret, number, ampersand, number,
         equal, number, notEqual, number, less, number, greater, number, lessEqual, number, greaterEqual, number,
         shiftLeft, number, shiftRight, number, plus, number, minus, number, star, number, slash, number, percent,
         number, newline, newline},
        {expression, keywordHi, leftParen, minus, number, rightParen, star, tilde, bang, dollar, newline, newline},
        {expression, keywordLo, string, plus, star, newline, newline},
        {expression, leftParen, leftParen, number, plus, number, rightParen, shiftLeft, number, rightParen, newline,
         newline},
        {expression, number, plus, keywordHi, number, newline, newline},
        {expression, number, rightParen, newline, newline},
        {expression, identifier, newline, newline},
        {expression},
        {blank, newline, newline},
        {blank, number, newline, newline},  // ret 1
        {optexpr, newline, newline},
        {optexpr, number, minus, number, newline, newline},
        {bytelist, string, comma, number, plus, string, comma, string, plus, number, newline, newline},
        {wordlist, number, comma, string, newline, newline},
        {cmap, number, comma, string, comma, number, newline, newline},
        {text, string, newline, newline},
        {move, keywordA, comma, hash, number, slash, number, rightBracket, newline, newline},
        {move, keywordA, comma, at, keywordR1, newline, newline},
        {move, keywordR7, comma, hash, leftParen, number, rightParen, newline, newline},
        {move, keywordA, comma, keywordT, newline, newline},
        {aluop, keywordR3, newline, newline},
        {aluop, keywordA, comma, hash, number, newline, newline},
        {andor, keywordP1, comma, hash, number, newline, newline},
        {output, keywordBus, comma, keywordA, newline, newline},
        {enable, keywordI, comma, keywordTcnti, newline, newline},
        {djnz, keywordR1, comma, number, plus, number, newline, newline},
        {jump, at, keywordA, newline, newline},
        {jump, number, star, number, newline, newline},
        {incdec, keywordA, newline, newline},
        {select, keywordMb1, newline, newline},
        {structClass, identifier, comma, number, newline2, newline2, keywordDs, identifier, comma, number, newline2,
         newline2, keywordAlign, newline2, newline2, keywordDs, number, newline2, newline2, keywordEnd, keywordStruct,
         newline, newline},
        {move, keywordA, comma, hash, -1, newline, newline},
        {text, -2},
        {0},
        nested_parentheses(47),
        nested_parentheses(48),
    };
    return samples;
}

TEST(LrParserTables, FastLoopMatchesTheReferenceLoopOnSamplesAndTheirMutations) {
    const ParseTables& tables = parse_tables();
    // Tokens to put in place of or in front of a sample's tokens: operators of several levels, the
    // tokens that end a chain, tokens no state shifts, lexical errors.
    const Token replacements[] = {number,     plus,   star,  logicalOr, rightParen, leftParen,  comma,
                                  newline,    string, hash,  keywordA,  identifier, keywordHi, endOfInput,
                                  bar,        equal,  minus, newline2,  -1,         keywordEnd, 200};
    for (const std::vector<Token>& sample : sample_statements()) {
        SCOPED_TRACE(::testing::PrintToString(sample));
        expect_same_as_reference(tables, sample);
        // Every action the sample runs, made to fail in turn.
        ScriptedHost probe(sample);
        reference_parse(tables, probe);
        for (size_t i = 0; i < probe.log().size(); ++i) {
            for (size_t a = 0; a < ruleActionCount; ++a) {
                const std::string name = actionNames[a];
                if (probe.log()[i].rfind(name + " ", 0) == 0) {
                    const int argument = std::stoi(probe.log()[i].substr(name.size() + 1));
                    expect_same_as_reference(tables, sample, static_cast<RuleAction>(a), static_cast<int8_t>(argument));
                }
            }
        }
        for (size_t position = 1; position < sample.size(); ++position) {
            std::vector<Token> shorter = sample;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(position));
            expect_same_as_reference(tables, shorter);
            for (Token replacement : replacements) {
                std::vector<Token> changed = sample;
                changed[position] = replacement;
                expect_same_as_reference(tables, changed);
                std::vector<Token> longer = sample;
                longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(position), replacement);
                expect_same_as_reference(tables, longer);
            }
        }
    }
}

TEST(LrParserTables, FastLoopMatchesTheReferenceLoopAtTheStackLimitAfterAnEmptyReduction) {
    // After <blank> and k "(" the empty opt is reduced on <newline>, which takes the stack to k + 2;
    // item -> opt follows, a unit reduction without an action, then nest -> item with one. At k = 49
    // the stack holds 51 states there, so reducing item -> opt reports "Stack overflow" before the
    // action of nest -> item could run; at k = 48 everything is reduced and the line accepted.
    using enum Nonterminal;
    const std::array<Production, 6> grammar = {{
        {line, {statement, token::newline}, RuleAction::none, -1},
        {statement, {token::blank, expr}, RuleAction::none, -1},
        {expr, {token::leftParen, expr}, RuleAction::none, -1},
        {expr, {primary}, RuleAction::set_form, 1},
        {primary, {optional_a}, RuleAction::none, -1},
        {optional_a, {}, RuleAction::none, -1},
    }};
    const ParseTables tables = build_parse_tables(grammar);
    const auto statement_with = [](size_t open) {
        std::vector<Token> tokens{blank};
        tokens.insert(tokens.end(), open, leftParen);
        tokens.push_back(newline);
        tokens.push_back(newline);
        return tokens;
    };
    struct Case {
        size_t open;
        int result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {1, 0, {"set_form 1"}},
        {48, 0, {"set_form 1"}},
        {49, 1, {"report 5"}},
        {50, 1, {"report 5"}},  // the 50th "(" cannot be shifted
    };
    for (const Case& c : cases) {
        const std::vector<Token> tokens = statement_with(c.open);
        ScriptedHost fast(tokens);
        EXPECT_EQ(run_parser(loop_tables(tables), fast), c.result) << c.open;
        EXPECT_EQ(fast.log(), c.log) << c.open;
        expect_same_as_reference(tables, tokens);
    }
}

/// A host on a real assembly: the lexer's tokens and values, the real rule actions. It logs each
/// action with the value stack it leaves, and each error reported.
class AssemblyHost {
public:
    explicit AssemblyHost(Assembly& as) : as_(as) {}
    /// The first token comes from the test (the statement class), the rest from the lexer.
    void begin_with(Token first) { first_ = first; }
    Token next_token() {
        const Token first = first_;
        first_ = 0;
        return first != 0 ? first : tolva::next_token(as_, false);
    }
    bool take_line_end() { return take_second_line_end(as_); }
    ErrorCode run_action(RuleAction action, int8_t argument) {
        const ErrorCode result = run_rule_action(as_, action, argument);
        std::string entry = std::string(actionNames[static_cast<size_t>(action)]) + " " + std::to_string(argument) + ":";
        for (size_t i = 0; i < as_.values.size(); ++i) entry += " " + std::to_string(as_.values.at(i).value);
        log_.push_back(entry);
        return result;
    }
    void report(ErrorCode code) {
        log_.push_back("report " + std::to_string(static_cast<int>(code)));
        report_error(as_, code);
    }
    const std::vector<std::string>& log() const { return log_; }

private:
    Assembly& as_;
    Token first_ = 0;
    std::vector<std::string> log_;
};

struct AssembledParse {
    int result;
    int16_t form;
    std::vector<std::string> log;
};

/// Parses `operands` as the operand field of a statement of `statementClass` with one of the loops.
template <bool fast>
AssembledParse parse_source(Token statementClass, const std::string& operands) {
    testing::MemoryRun run;
    Assembly& as = run.assembly();
    run.platform.add_file("t.a48", " x " + operands + "\nnext\n");
    EXPECT_TRUE(open_source_file(as, "t.a48"));
    EXPECT_TRUE(read_line(as));
    as.lexer.scanPosition = as.input.lineBuffer.data() + 3;
    AssemblyHost host(as);
    host.begin_with(statementClass);
    const int result = fast ? run_parser(parse_loop_tables(), host) : reference_parse(parse_tables(), host);
    return {result, as.operandForm, host.log()};
}

TEST(LrParserTables, FastLoopLeavesTheSameValuesAsTheReferenceLoop) {
    const std::pair<Token, const char*> cases[] = {
        {expression, "1+2*3-4/2"},
        {expression, "hi (1 shl 9) + lo 0x1234"},
        {expression, "-(5) * ~2 | 8 & 12 ^ 3"},
        {expression, "1 < 2 = 3 >= 2 || 0 && 1"},
        {expression, "((((((7))))))"},
        {expression, "'ab'+1"},
        {expression, "7/0"},
        {expression, "1+"},
        {move, "a,#1/0]"},
        {move, "r3,#(2+3)*4"},
        {bytelist, "1,'ab',2+'c',3"},
        {wordlist, "1,$+2"},
        {jump, "$+2"},
        {blank, "1"},
    };
    for (const auto& [statementClass, operands] : cases) {
        const AssembledParse reference = parse_source<false>(statementClass, operands);
        const AssembledParse fast = parse_source<true>(statementClass, operands);
        EXPECT_EQ(fast.result, reference.result) << operands;
        EXPECT_EQ(fast.form, reference.form) << operands;
        EXPECT_EQ(fast.log, reference.log) << operands;
    }
    // The reference runs what the grammar says; a spot check that the comparison has something to compare.
    EXPECT_EQ(parse_source<true>(expression, "1+2*3-4/2").log,
              (std::vector<std::string>{"infix_op 13: 1 6", "infix_op 11: 7", "infix_op 14: 7 2", "infix_op 12: 5",
                                        "set_form 0: 5"}));
}

}  // namespace
}  // namespace tolva
