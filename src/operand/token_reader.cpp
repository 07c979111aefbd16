#include "operand/token_reader.h"

#include <string>
#include <string_view>

#include "ascii.h"
#include "operand/lexer.h"
#include "operand/name_values.h"
#include "operand/operand_context.h"
#include "operand/prefix_warning.h"
#include "operand/rule_actions.h"
#include "pass_state.h"
#include "reporter.h"

namespace tolva {

namespace {

/// Names a numeral with a digit outside the radix of its suffix in the GNU form.
void explain_bad_numeral(OperandContext& context) {
    const LexerState& lexer = context.lexer;
    if (lexer.badNumeralRadix == 0 || !context.reporter.keeps_positions()) return;
    const std::string_view numeral(lexer.tokenStart, lexer.tokenLength);
    context.reporter.set_subject("'" + std::string(numeral) + "' has a digit outside radix " +
                                 std::to_string(lexer.badNumeralRadix));
}

/// A keyword other than the struct words inside a struct body ends the body with an error.
Token refuse_struct_body_keyword(OperandContext& context) {
    LexerState& lexer = context.lexer;
    context.reporter.report(ErrorCode::invalidMnemonic);
    lexer.leave_struct_body();
    lexer.previousToken = token::newline;
    return token::newline;
}

/// A name in an operand becomes its value.
Token take_name(OperandContext& context, Token token) {
    if (token != operandName) return token;
    const Token value = value_of_name(context);
    context.lexer.name_read_as(value);
    return value;
}

/// The prefix `hi` or `lo` before a "(" is warned about where it reaches past the "(...)".
void check_byte_prefix(OperandContext& context) {
    const LexerState& lexer = context.lexer;
    if (context.pass.passIndex != 0 && *ascii::skip_blanks(lexer.scanPosition) == '(') {
        warn_prefix_beyond_parentheses(context.reporter, lexer.tokenText);
    }
}

/// An operand's token with its value pushed.
Token operand_token(OperandContext& context, Token token) {
    const LexerState& lexer = context.lexer;
    switch (token) {
        case token::number:
            push_scalar(context, ValueType::number, lexer.numberValue);
            return token;
        case token::string:
            push_text(context, lexer.tokenText);
            return token;
        case structBodyName:
            push_text(context, lexer.tokenText);
            return token::identifier;
        case token::keywordHi:
        case token::keywordLo:
            check_byte_prefix(context);
            return token;
        default:
            return take_name(context, token);
    }
}

}  // namespace

Token give_meaning(OperandContext& context, Token token, bool statementLevel) {
    if (token == badCharacter) {
        explain_bad_numeral(context);
        return token;
    }
    if (token == keywordInStructBody) return refuse_struct_body_keyword(context);
    return statementLevel ? token : operand_token(context, token);
}

Token read_as_name(OperandContext& context, Token word) {
    return take_name(context, read_word_as_name(context.lexer, word));
}

}  // namespace tolva
