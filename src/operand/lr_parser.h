#pragma once
// The table-driven parser of one statement's operands.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "error_code.h"
#include "operand/grammar.h"
#include "operand/lr_automaton.h"
#include "operand/tokens.h"

namespace tolva {

/// What the parser needs from the rest of the assembler: the next token, read in operand context
/// (names are looked up and values pushed); taking the next token in a cheaper way when it is the
/// line's second end-of-line token (true when it was taken, false when nothing changed); running a
/// rule action at a reduction (`ErrorCode::ok` or the error to report); reporting an error for the
/// current statement.
template <class Host>
concept ParserHostType = requires(Host& host, RuleAction action, int8_t argument, ErrorCode code) {
    { host.next_token() } -> std::same_as<Token>;
    { host.take_line_end() } -> std::same_as<bool>;
    { host.run_action(action, argument) } -> std::same_as<ErrorCode>;
    host.report(code);
};

/// The same as an interface, for callers that choose the host at run time.
class ParserHost {
public:
    virtual Token next_token() = 0;
    virtual bool take_line_end() = 0;
    virtual ErrorCode run_action(RuleAction action, int8_t argument) = 0;
    virtual void report(ErrorCode code) = 0;

protected:
    ~ParserHost() = default;
};

/// Most states the stack may hold when a token is shifted.
inline constexpr size_t parseStackLimit = 50;

/// Parses one statement with the parse loop's `tables`: the statement-class token `firstToken`, then
/// its operands up to and including the line's first end-of-line token; the token read after it (the
/// second end-of-line token) is dropped. Returns 0 when the statement was accepted and 1 when it
/// failed; a failure has been reported through the host: "Invalid format" for a token of 0 or less,
/// "Syntax error" for a token that can neither be shifted nor reduced on, "Stack overflow" for a
/// shift onto a full stack, or the error of an action.
///
/// Each step is one load from the action table. After a reduction the transition by its left side is
/// taken through `chainedGoto`, which skips the reductions by productions of length 1 without an
/// action that would follow: they run nothing, read nothing and leave the depth as it is, so the
/// actions, the reads and the errors are those of reducing them one by one. The one exception is a
/// stack one above the limit, where such a reduction reports "Stack overflow": there the plain
/// transition is taken and the next step reduces as usual. A shift into a state that would only
/// reduce by such a production continues through `chainedGoto` in the same way: a shift leaves the
/// stack within the limit. The shift into the state that accepts on any look-ahead accepts at once;
/// the token after it is still read (or taken as the second line end), and one of 0 or less is
/// "Invalid format".
template <ParserHostType Host>
int run_parser(const ParseLoopTables& tables, Host& host, Token firstToken) {
    const int16_t* const actions = tables.actionOn.data();
    const uint16_t* const gotoIndex = tables.gotoIndex.data();
    const uint16_t* const chained = tables.chainedGoto.data();
    const uint16_t* const plainGoto = tables.gotoTarget.data();
    const ProductionData* const productions = tables.productionData.data();
    const size_t fusedShiftBase = tables.fusedShiftBase;

    // The states below the current one. A reduction pushes the current state before it removes the right
    // side, so the stack can briefly hold one state more than the limit that shifts observe.
    std::array<uint16_t, parseStackLimit + 1> stack;
    size_t depth = 0;
    size_t state = 0;

    Token lookahead = firstToken;
    if (lookahead <= 0) {
        host.report(ErrorCode::invalidFormat);
        return 1;
    }
    size_t column = ParseTables::lookahead_column(lookahead);
    for (;;) {
        const int16_t entry = actions[state * tokenCount + column];
        if (entry > 0) {
            if (depth >= parseStackLimit) {
                host.report(ErrorCode::stackOverflow);
                return 1;
            }
            if (entry == shiftAndAcceptAction) {
                if (host.take_line_end() || host.next_token() > 0) return 0;
                host.report(ErrorCode::invalidFormat);
                return 1;
            }
            stack[depth++] = static_cast<uint16_t>(state);
            lookahead = host.next_token();
            if (lookahead <= 0) {
                host.report(ErrorCode::invalidFormat);
                return 1;
            }
            column = ParseTables::lookahead_column(lookahead);
            const auto shifted = static_cast<size_t>(entry);
            state = shifted < fusedShiftBase ? shifted : chained[(shifted - fusedShiftBase) * tokenCount + column];
            continue;
        }
        if (entry == errorAction) {
            host.report(ErrorCode::syntaxError);
            return 1;
        }
        if (entry == acceptAction) {
            return 0;
        }

        const ProductionData& data = productions[static_cast<size_t>(reduced_production(entry))];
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
        const uint16_t transition = gotoIndex[origin * nonterminalCount + static_cast<size_t>(data.lhs)];
        if (transition == noTransition) {
            // A table built from the grammar always has this transition.
            host.report(ErrorCode::syntaxError);
            return 1;
        }
        state = depth > parseStackLimit ? plainGoto[transition] : chained[transition * tokenCount + column];
    }
}

/// The same, with the first token read from the host.
template <ParserHostType Host>
int run_parser(const ParseLoopTables& tables, Host& host) {
    return run_parser(tables, host, host.next_token());
}

/// Parses one statement with the operand grammar's tables (see `run_parser`).
int parse_statement(ParserHost& host);

}  // namespace tolva
