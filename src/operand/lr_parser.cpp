#include "operand/lr_parser.h"

#include <array>

namespace tolva {

namespace {

bool fail(ParserHost& host, ErrorCode code) {
    host.report(code);
    return false;
}

}  // namespace

bool run_parser(const ParseTables& tables, ParserHost& host, Token firstToken) {
    const ParseAction* const actions = tables.actions.data();
    const uint16_t* const gotos = tables.gotos.data();

    // The states of the parse, the current one on top; `top` is the number of states below it. A
    // reduction by an empty right side adds a state without a shift, so the stack can briefly hold
    // one state more than the limit that shifts observe; the tables make sure that a shift comes
    // before the next such reduction.
    std::array<uint16_t, parseStackLimit + 2> stack;
    size_t top = 0;
    size_t state = 0;  // the state on top, at hand
    stack[0] = 0;

    if (firstToken <= 0) return fail(host, ErrorCode::invalidFormat);
    const size_t stateCount = tables.state_count();
    // The actions of every state on the current look-ahead.
    const ParseAction* onLookahead = actions + ParseTables::column(firstToken) * stateCount;
    const ParseAction* const onNumber = actions + ParseTables::column(token::number) * stateCount;
    Token lookahead = firstToken;
    for (;;) {
        const ParseAction& action = onLookahead[state];
        if (action.kind == ParseAction::Kind::reduce) {
            const Reduction& reduction = action.reduction;
            if (reduction.action != RuleAction::none) {
                const ErrorCode result = host.run_action(reduction.action, reduction.argument);
                if (result != ErrorCode::ok) return fail(host, result);
            }
            top -= reduction.length;
            // The state below the right side always has this transition: it expected the left side.
            state = gotos[stack[top] * nonterminalCount + static_cast<size_t>(reduction.lhs)];
            stack[++top] = static_cast<uint16_t>(state);
        } else if (action.kind == ParseAction::Kind::shift) {
            if (top >= parseStackLimit) return fail(host, ErrorCode::stackOverflow);
            state = action.number;
            stack[++top] = action.number;
            lookahead = host.next_token();
            if (lookahead <= 0) return fail(host, ErrorCode::invalidFormat);
            onLookahead = actions + ParseTables::column(lookahead) * stateCount;
        } else if (action.kind == ParseAction::Kind::accept) {
            return true;
        } else {
            // A reserved word where only a value can stand names a label (`call timer`).
            if (lookahead == token::number || onNumber[state].kind == ParseAction::Kind::error) {
                return fail(host, ErrorCode::syntaxError);
            }
            lookahead = host.read_as_name(lookahead);
            if (lookahead == 0) return fail(host, ErrorCode::syntaxError);
            if (lookahead < 0) return fail(host, ErrorCode::invalidFormat);
            onLookahead = onNumber;
        }
    }
}

}  // namespace tolva
