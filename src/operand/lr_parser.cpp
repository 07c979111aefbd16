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
    const Production* const productions = tables.productions.data();

    // The states below the current one. A reduction pushes the current state before it removes the right
    // side, so the stack can briefly hold one state more than the limit that shifts observe.
    std::array<uint16_t, parseStackLimit + 1> stack;
    size_t depth = 0;
    size_t state = 0;

    if (firstToken <= 0) return fail(host, ErrorCode::invalidFormat);
    size_t column = ParseTables::column(firstToken);
    for (;;) {
        const ParseAction action = actions[state * tokenCount + column];
        if (action.kind == ParseAction::Kind::reduce) {
            const Production& production = productions[action.number];
            if (production.action != RuleAction::none) {
                const ErrorCode result = host.run_action(production.action, production.argument);
                if (result != ErrorCode::ok) return fail(host, result);
            }
            // Two empty right sides in a row would need a second spare slot; the operand grammar
            // never does that, but the fixed stack is guarded all the same.
            if (depth > parseStackLimit) return fail(host, ErrorCode::stackOverflow);
            stack[depth] = static_cast<uint16_t>(state);
            depth = depth + 1 - production.length;
            state = gotos[stack[depth - 1] * nonterminalCount + static_cast<size_t>(production.lhs)];
            // A table built from the grammar always has this transition.
            if (state == noState) return fail(host, ErrorCode::syntaxError);
        } else if (action.kind == ParseAction::Kind::shift) {
            if (depth >= parseStackLimit) return fail(host, ErrorCode::stackOverflow);
            stack[depth++] = static_cast<uint16_t>(state);
            state = action.number;
            const Token lookahead = host.next_token();
            if (lookahead <= 0) return fail(host, ErrorCode::invalidFormat);
            column = ParseTables::column(lookahead);
        } else {
            return action.kind == ParseAction::Kind::accept || fail(host, ErrorCode::syntaxError);
        }
    }
}

}  // namespace tolva
