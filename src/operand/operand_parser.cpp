#include "operand/operand_parser.h"

#include <cstring>

#include "assembly.h"
#include "listing/diagnostics.h"
#include "operand/lexer.h"
#include "operand/lexer_tables.h"
#include "operand/lr_parser.h"
#include "operand/rule_actions.h"

namespace tolva {

namespace {

/// A character of a name or numeral: a name's, or the "#" of radix#digits.
bool is_name_character(char c) { return lexer_tables::nameCharacters[static_cast<unsigned char>(c)] || c == '#'; }

/// Where the token that ends at `end` in the line starts: the lexer keeps no
/// token's start, so a diagnostic's column is found by reading back over a
/// name or numeral (with a "$" or "%" before it), a quoted text, or one or two
/// operator characters. Null when `end` is not in the line (its end was read).
const char* token_start_before(const char* line, const char* end) {
    if (end <= line || end > line + std::strlen(line)) return nullptr;
    const char* p = end - 1;
    const char last = *p;
    if (last == '"' || last == '\'') {
        while (p > line && p[-1] != last) --p;
        return p > line ? p - 1 : p;
    }
    if (is_name_character(last)) {
        while (p > line && is_name_character(p[-1])) --p;
        if (p > line && (p[-1] == '$' || p[-1] == '%')) --p;
        return p;
    }
    // The pairs: << >> <= >= == != && ||.
    if (p > line && std::strchr("<>=!&|", p[-1]) != nullptr && std::strchr("<>=&|", last) != nullptr) --p;
    return p;
}

/// Connects the parser to the lexer, the rule actions and the diagnostics of a run.
class AssemblyParserHost final : public ParserHost {
public:
    explicit AssemblyParserHost(Assembly& as) : as(as) {}
    Token next_token() override { return tolva::next_token(as, false); }
    Token read_as_name(Token word) override { return tolva::read_word_as_name(as, word); }
    ErrorCode run_action(RuleAction action, int8_t argument) override {
        return run_rule_action(as, action, argument);
    }
    void report(ErrorCode code) override {
        // The token the parser could not take, which the lexer has just read, is at fault.
        as.diagnostics.point_at(token_start_before(as.input.lineBuffer.data(), as.lexer.scanPosition));
        as.diagnostics.report(code);
    }

private:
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
