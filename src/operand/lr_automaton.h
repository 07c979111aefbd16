#pragma once
// The parse tables: the actions and gotos of the LR(0) automaton of the operand grammar.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "operand/grammar.h"
#include "operand/tokens.h"

namespace tolva {

/// What a reduction by one production does: the parse loop needs no more of the production.
struct Reduction {
    Nonterminal lhs = Nonterminal::line;
    uint8_t length = 0;
    RuleAction action = RuleAction::none;
    int8_t argument = noArgument;

    constexpr Reduction() = default;
    constexpr explicit Reduction(const Production& production)
        : lhs(production.lhs), length(production.length), action(production.action), argument(production.argument) {}

    friend bool operator==(const Reduction&, const Reduction&) = default;
};

/// What a state does on one look-ahead token.
struct ParseAction {
    enum class Kind : uint8_t { error, shift, reduce, accept };
    Kind kind = Kind::error;
    /// The state to shift to, or the production to reduce by.
    uint16_t number = 0;
    /// For a reduction, what reducing by that production does, at hand in the action.
    Reduction reduction;

    constexpr ParseAction() = default;
    constexpr ParseAction(Kind what, uint16_t stateOrProduction, Reduction reducing = {})
        : kind(what), number(stateOrProduction), reduction(reducing) {}

    friend bool operator==(const ParseAction&, const ParseAction&) = default;
};

/// Entry of `ParseTables::gotos` where a state has no transition by a nonterminal.
inline constexpr uint16_t noState = 0xFFFF;

/// The parse tables of a grammar, indexed by state number (state 0 is the start state).
struct ParseTables {
    /// Per look-ahead column (tokenCount columns, see `column`), one action per state: the parser
    /// keeps to one column from one shift to the next.
    std::vector<ParseAction> actions;
    /// Per state, one entry per nonterminal (nonterminalCount columns): the state reached by it, or
    /// `noState`.
    std::vector<uint16_t> gotos;

    /// The column of `token` in `actions`: the token itself for tokens 1 to 114; 0 for any other,
    /// which no state shifts and no look-ahead reduction names (token 0 is never produced), so that
    /// column holds the states' default actions.
    static size_t column(Token token) {
        // A negative token converts to a value far above tokenCount.
        return static_cast<size_t>(token) < tokenCount ? static_cast<size_t>(token) : 0;
    }

    size_t state_count() const { return actions.size() / tokenCount; }
    ParseAction action(size_t state, Token lookahead) const {
        return actions[column(lookahead) * state_count() + state];
    }
    uint16_t goto_state(size_t state, Nonterminal nonterminal) const {
        return gotos[state * nonterminalCount + static_cast<size_t>(nonterminal)];
    }
};

/// Builds the LR(0) automaton of `grammar` (production 0 being the start production) and its actions.
///
/// States are numbered in the order in which they are first reached, breadth first from state 0 (the
/// closure of production 0 with the dot at its start); the successors of a state are taken by
/// terminals in ascending token number, then by nonterminals in ascending number.
///
/// A state shifts the tokens that its items expect and reduces by the production it completes on every
/// other token; completing production 0 accepts instead. The grammar must be SLR(1) for this: no
/// terminal that the state shifts may follow the production's left side. At most one state may
/// complete two productions; there the earlier production is reduced on every token that can follow its
/// left side and the later one on any other token. The state reached by the goto after an empty right
/// side must not reduce, so that a shift comes between two such reductions. Throws std::logic_error
/// when the grammar breaks these rules.
ParseTables build_parse_tables(std::span<const Production> grammar);

/// The tables of the operand grammar. The build generates them with `build_parse_tables`
/// (tools/make_parse_tables.cpp); the first use copies them into the vectors, and they are immutable
/// afterwards.
const ParseTables& parse_tables();

}  // namespace tolva
