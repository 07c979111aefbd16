#include "operand/operand_parser.h"

#include "operand/lexer_state.h"
#include "operand/lr_parser.h"
#include "operand/operand_context.h"
#include "operand/rule_actions.h"
#include "operand/token_reader.h"
#include "reporter.h"

namespace tolva {

namespace {

/// Connects the parser to the token reader, the rule actions and the reporter of a run.
class OperandParserHost final : public ParserHost {
  public:
    explicit OperandParserHost(OperandContext& context) : context(context) {}
    Token next_token() override { return tolva::next_token(context, false); }
    Token read_as_name(Token word) override { return tolva::read_as_name(context, word); }
    ErrorCode run_action(RuleAction action, int8_t argument) override {
        return run_rule_action(context, action, argument);
    }
    void report(ErrorCode code) override {
        // The token the parser could not take, which the lexer has just read, is at fault.
        context.reporter.point_at(context.lexer.token_span());
        context.reporter.report(code);
    }

  private:
    OperandContext& context;
};

}  // namespace

bool parse_operands(OperandContext& context, Token statementClass) {
    // The class counts as the token before the operands: a "%" after it starts a binary number.
    context.lexer.previousToken = statementClass;
    OperandParserHost host(context);
    return run_parser(parse_tables(), host, statementClass);
}

}  // namespace tolva
