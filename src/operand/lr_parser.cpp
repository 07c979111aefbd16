// The parse loop: shifts before reductions, a default reduction per state, look-ahead reductions where
// the tables have them, and the rule action of each production run when it is reduced.

#include "operand/lr_parser.h"

#include <array>

#include "operand/lr_automaton.h"

namespace tolva {

namespace {

/// The production to reduce by in `state` with `lookahead`: a look-ahead reduction if one matches, else
/// the state's default reduction.
int16_t choose_reduction(const ParseTables& tables, size_t state, Token lookahead) {
    if (tables.lookaheadStart[state] == tables.lookaheadStart[state + 1]) return tables.defaultReduction[state];
    for (const LookaheadReduction& pair : tables.lookaheads(state)) {
        if (pair.token == lookahead) {
            return pair.production;
        }
    }
    return tables.defaultReduction[state];
}

}  // namespace

int parse_statement(ParserHost& host) {
    static const ParseTables& tables = parse_tables();

    // The states below the current one. A reduction pushes the current state before it removes the right
    // side, so the stack can briefly hold one state more than the limit that shifts observe.
    std::array<uint16_t, parseStackLimit + 1> stack;
    size_t depth = 0;
    size_t state = 0;

    Token lookahead = host.next_token();
    if (lookahead <= 0) {
        host.report(ErrorCode::invalidFormat);
        return 1;
    }
    for (;;) {
        const uint16_t shifted = tables.shift_on(state, lookahead);
        if (shifted != 0) {
            if (depth >= parseStackLimit) {
                host.report(ErrorCode::stackOverflow);
                return 1;
            }
            stack[depth++] = static_cast<uint16_t>(state);
            state = shifted;
            lookahead = host.next_token();
            if (lookahead <= 0) {
                host.report(ErrorCode::invalidFormat);
                return 1;
            }
            continue;
        }

        const int16_t production = choose_reduction(tables, state, lookahead);
        if (production == acceptReduction) {
            return 0;
        }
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
        // Two empty right sides in a row would need a second spare slot; the operand grammar never
        // does that, but the fixed stack is guarded all the same.
        if (depth > parseStackLimit) {
            host.report(ErrorCode::stackOverflow);
            return 1;
        }
        stack[depth++] = static_cast<uint16_t>(state);
        depth -= data.length;
        const size_t origin = stack[depth - 1];
        const uint16_t next = tables.goto_on(origin, static_cast<size_t>(data.lhs));
        if (next == 0) {
            // A table built from the grammar always has this transition.
            host.report(ErrorCode::syntaxError);
            return 1;
        }
        state = next;
    }
}

}  // namespace tolva
