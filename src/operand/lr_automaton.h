#pragma once
// The parse tables: the LR(0) automaton of the operand grammar with its reductions.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "operand/grammar.h"
#include "operand/tokens.h"

namespace tolva {

/// A reduction chosen by look-ahead: in its state, `token` reduces by `production`.
struct LookaheadReduction {
    Token token = 0;
    int16_t production = 0;
};

/// What a reduction needs to know about a production.
struct ProductionData {
    uint8_t length = 0;  ///< symbols on the right side
    int16_t lhs = 0;     ///< nonterminal number of the left side
    RuleAction action = RuleAction::none;
    int8_t argument = -1;
};

/// Default reduction of the accepting state.
inline constexpr int16_t acceptReduction = 0;
/// Default reduction of a state that completes no production.
inline constexpr int16_t errorReduction = -1;

/// Entries of the action table: a positive entry is a shift (no transition leads back to state 0), 0
/// is a syntax error, and a reduction by production p is -1 - p, so that accepting, the reduction by
/// production 0, is -1. A shift entry below the number of states is the state to shift to; see
/// `ParseTables::actionOn` for the others.
inline constexpr int16_t errorAction = 0;
constexpr int16_t reduce_action(int16_t production) { return static_cast<int16_t>(-1 - production); }
inline constexpr int16_t acceptAction = reduce_action(acceptReduction);
/// The entry of a shift into a state that accepts on any look-ahead.
inline constexpr int16_t shiftAndAcceptAction = std::numeric_limits<int16_t>::max();
/// The production of a reduction entry (below 0) of the action table.
constexpr int16_t reduced_production(int16_t action) { return static_cast<int16_t>(-1 - action); }

/// Entry of `ParseTables::gotoIndex` where a state has no transition by a nonterminal.
inline constexpr uint16_t noTransition = 0xFFFF;

/// The parse tables, indexed by state number (state 0 is the start state). Lists of successors are stored
/// as one array with a start index per state and one end index; the symbol of a transition is the
/// accessing symbol of its successor.
struct ParseTables {
    /// Per state: the symbol on every transition into it (token number, or minus the nonterminal
    /// number); 0 for state 0.
    std::vector<int16_t> accessingSymbol;
    /// Successors by terminal transitions: those of state s are shiftTarget[shiftStart[s] .. shiftStart[s+1]).
    std::vector<uint16_t> shiftStart;
    std::vector<uint16_t> shiftTarget;
    /// Successors by nonterminal transitions, stored the same way.
    std::vector<uint16_t> gotoStart;
    std::vector<uint16_t> gotoTarget;
    /// Per state: a production above 0 to reduce by whatever the look-ahead, `acceptReduction` or
    /// `errorReduction`.
    std::vector<int16_t> defaultReduction;
    /// Reductions consulted before the default one, stored like the successor lists.
    std::vector<uint16_t> lookaheadStart;
    std::vector<LookaheadReduction> lookaheadReductions;
    /// Per production.
    std::vector<ProductionData> productionData;
    /// The tables of the parse loop, derived from the lists above when the tables are built.
    ///
    /// `actionOn`: per state, one entry per look-ahead column (tokenCount columns, see
    /// `lookahead_column`): a shift (above 0), `errorAction`, `acceptAction`, or `reduce_action(p)`
    /// for a reduction by production p. Shifts come first, then the look-ahead reductions, then the
    /// state's default reduction, as the lists say. A shift is the target state itself, except where
    /// the target only reduces by a production of length 1 without an action, whatever the
    /// look-ahead: then the entry is the number of states plus the index in `gotoTarget` of the
    /// shifting state's transition by the production's left side, and the loop continues at that
    /// transition's `chainedGoto` entry for the look-ahead read after the shift; and except where the
    /// target accepts on any look-ahead: then the entry is `shiftAndAcceptAction`.
    std::vector<int16_t> actionOn;
    /// Per state, one entry per nonterminal (nonterminalCount columns): the index in `gotoTarget` of
    /// the state's transition by that nonterminal, or `noTransition`.
    std::vector<uint16_t> gotoIndex;
    /// Per nonterminal transition (indexed as `gotoTarget`), one entry per look-ahead column: the state
    /// where the transition ends up once the reductions by productions of length 1 without an action
    /// that follow it on that look-ahead are done. Such a reduction leaves the stack as it was and
    /// takes the transition of the same origin by its left side, so the whole chain depends on the
    /// transition and the look-ahead alone. It ends at the first state that shifts the look-ahead,
    /// reduces by a longer production or one with an action, accepts, or rejects it.
    std::vector<uint16_t> chainedGoto;

    /// The column of `token` in `actionOn` and `chainedGoto`: the token itself for tokens 1 to 105;
    /// 0 for any other, which no state shifts and no look-ahead reduction names (token 0 is never
    /// produced), so that column holds the states' default reductions.
    static size_t lookahead_column(Token token) {
        // A negative token converts to a value far above tokenCount.
        return static_cast<size_t>(token) < tokenCount ? static_cast<size_t>(token) : 0;
    }
    /// What `state` does on look-ahead `token`.
    int16_t action_on(size_t state, Token token) const { return actionOn[state * tokenCount + lookahead_column(token)]; }

    /// Number of states.
    size_t state_count() const { return accessingSymbol.size(); }
    /// Successors of `state` by terminal transitions, in ascending order of their tokens.
    std::span<const uint16_t> shifts(size_t state) const {
        return {shiftTarget.data() + shiftStart[state], shiftTarget.data() + shiftStart[state + 1]};
    }
    /// Successors of `state` by nonterminal transitions, in ascending order of their nonterminals.
    std::span<const uint16_t> gotos(size_t state) const {
        return {gotoTarget.data() + gotoStart[state], gotoTarget.data() + gotoStart[state + 1]};
    }
    /// Look-ahead reductions of `state`, in ascending order of their tokens.
    std::span<const LookaheadReduction> lookaheads(size_t state) const {
        return {lookaheadReductions.data() + lookaheadStart[state],
                lookaheadReductions.data() + lookaheadStart[state + 1]};
    }
};

/// The tables the parse loop reads, as a view on tables stored elsewhere (see `ParseTables` for the
/// meaning of each).
struct ParseLoopTables {
    /// Shift entries of `actionOn` from here up continue through `chainedGoto`: the number of states.
    size_t fusedShiftBase;
    std::span<const int16_t> actionOn;
    std::span<const uint16_t> gotoIndex;
    std::span<const uint16_t> chainedGoto;
    std::span<const uint16_t> gotoTarget;
    std::span<const ProductionData> productionData;
};

/// The parse loop's view of `tables`, valid while they live.
inline ParseLoopTables loop_tables(const ParseTables& tables) {
    return {tables.state_count(), tables.actionOn, tables.gotoIndex, tables.chainedGoto, tables.gotoTarget,
            tables.productionData};
}

/// Builds the LR(0) automaton of `grammar` (production 0 being the start production) and its reductions.
///
/// States are numbered in the order in which they are first reached, breadth first from state 0 (the
/// closure of production 0 with the dot at its start). The successors of a state are generated by
/// terminals in ascending token number, then by nonterminals in ascending number.
///
/// A state that completes one production reduces by it by default. The grammar must be SLR(1) for this:
/// no terminal that the state shifts may follow the production's left side. At most one state may
/// complete two productions; there the earlier production is reduced on every token that can follow its
/// left side (look-ahead reductions) and the later one on any other token (the default). Throws
/// std::logic_error when the grammar breaks these rules.
///
/// The tables of the parse loop (`actionOn`, `gotoIndex`, `chainedGoto`) are derived from the lists.
ParseTables build_parse_tables(std::span<const Production> grammar);

/// The tables of the operand grammar. The build generates them from the
/// grammar with `build_parse_tables` (tools/make_parse_tables.cpp); the first
/// use copies them into vectors, computing nothing, and they are immutable
/// afterwards. The assembler's parse loop reads `parse_loop_tables` instead.
const ParseTables& parse_tables();

/// The parse loop's tables of the operand grammar: a view on the generated
/// constant arrays themselves, so that nothing is loaded at start-up.
const ParseLoopTables& parse_loop_tables();

}  // namespace tolva
