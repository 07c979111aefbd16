#include "operand/operand_parser.h"

#include "assembly.h"
#include "listing/diagnostics.h"
#include "operand/lexer.h"
#include "operand/lr_parser.h"
#include "operand/name_values.h"
#include "operand/rule_actions.h"

namespace tolva {

namespace {

/// Connects the parser to the lexer, the rule actions and the diagnostics of a run.
class AssemblyParserHost final : public ParserHost {
public:
    explicit AssemblyParserHost(Assembly& as) : as(as) {}
    Token next_token() override { return take_name(tolva::next_token(as, false)); }
    Token read_as_name(Token word) override { return take_name(tolva::read_word_as_name(as, word)); }
    ErrorCode run_action(RuleAction action, int8_t argument) override {
        return run_rule_action(as, action, argument);
    }
    void report(ErrorCode code) override {
        // The token the parser could not take, which the lexer has just read, is at fault.
        as.diagnostics.point_at(as.lexer.token_span());
        as.diagnostics.report(code);
    }

private:
    /// A name from the lexer becomes its value.
    Token take_name(Token token) {
        if (token != operandName) return token;
        const Token value = value_of_name(as);
        as.lexer.name_read_as(value);
        return value;
    }

    Assembly& as;
};

}  // namespace

bool parse_operands(Assembly& as, Token statementClass) {
    // The class counts as the token before the operands: a "%" after it starts a binary number.
    as.lexer.previousToken = statementClass;
    AssemblyParserHost host(as);
    return run_parser(parse_tables(), host, statementClass);
}

}  // namespace tolva
