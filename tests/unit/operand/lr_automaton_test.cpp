#include "operand/lr_automaton.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "operand/grammar.h"
#include "operand/tokens.h"

namespace tolva {
namespace {

using Kind = ParseAction::Kind;

/// The state `state` shifts to on `token`, or -1.
int shift_target(const ParseTables& tables, size_t state, Token token) {
    const ParseAction action = tables.action(state, token);
    return action.kind == Kind::shift ? action.number : -1;
}

/// The state `state` goes to by `nonterminal`, or -1.
int goto_target(const ParseTables& tables, size_t state, Nonterminal nonterminal) {
    const uint16_t target = tables.goto_state(state, nonterminal);
    return target == noState ? -1 : target;
}

/// The action that reduces by production `production` of `grammar`.
ParseAction reduce(uint16_t production, std::span<const Production> grammar = productions) {
    return {Kind::reduce, production, Reduction(grammar[production])};
}

/// The states that shift `token`.
std::vector<size_t> states_shifting(const ParseTables& tables, Token token) {
    std::vector<size_t> states;
    for (size_t state = 0; state < tables.state_count(); ++state) {
        if (tables.actions[ParseTables::column(token) * tables.state_count() + state].kind == Kind::shift) {
            states.push_back(state);
        }
    }
    return states;
}

TEST(LrAutomaton, TheFunctionsStartAPrimaryWhereverANumberDoes) {
    const ParseTables& tables = parse_tables();
    EXPECT_EQ(states_shifting(tables, token::hiFunction), states_shifting(tables, token::number));
    EXPECT_EQ(states_shifting(tables, token::loFunction), states_shifting(tables, token::number));
}

TEST(LrAutomaton, OnlyTheByteListStringStateReducesByLookahead) {
    const ParseTables& tables = parse_tables();
    std::vector<size_t> withTwoReductions;
    for (size_t state = 0; state < tables.state_count(); ++state) {
        std::set<uint16_t> reduced;
        for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
            if (tables.action(state, t).kind == Kind::reduce) reduced.insert(tables.action(state, t).number);
        }
        if (reduced.size() > 1) withTwoReductions.push_back(state);
    }
    ASSERT_EQ(withTwoReductions.size(), 1u);
    const size_t state = withTwoReductions[0];

    // A string right after the class token of db (or after a "," in the list) reaches it.
    const int afterBytelist = shift_target(tables, 0, token::bytelist);
    ASSERT_GE(afterBytelist, 0);
    EXPECT_EQ(shift_target(tables, static_cast<size_t>(afterBytelist), token::string), static_cast<int>(state));

    // A string alone in a byte list stays a byte item; with any other look-ahead it is a primary, also
    // with a token outside 1 to 109.
    for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
        const bool byteItem = t == token::newline || t == token::comma;
        EXPECT_EQ(tables.action(state, t), reduce(byteItem ? 121 : 162)) << "token " << t;
    }
    EXPECT_EQ(tables.action(state, token::endOfInput), reduce(162));
    EXPECT_EQ(tables.action(state, 200), reduce(162));

    // In an expression a string only completes primary, so that state is a different one.
    const int afterExpression = shift_target(tables, 0, token::expression);
    ASSERT_GE(afterExpression, 0);
    const int stringInExpression = shift_target(tables, static_cast<size_t>(afterExpression), token::string);
    ASSERT_GE(stringInExpression, 0);
    EXPECT_NE(stringInExpression, static_cast<int>(state));
    EXPECT_EQ(tables.action(static_cast<size_t>(stringInExpression), token::newline), reduce(162));
}

TEST(LrAutomaton, StartStateLeadsThroughStatementAndNewlineToTheOnlyAcceptingState) {
    const ParseTables& tables = parse_tables();

    // State 0 shifts every statement class, 6 to 30, and rejects everything else.
    for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
        const bool statementClass = t >= token::structClass && t <= token::xchd;
        EXPECT_EQ(tables.action(0, t).kind, statementClass ? Kind::shift : Kind::error) << "token " << t;
    }
    EXPECT_EQ(tables.action(0, token::endOfInput).kind, Kind::error);
    for (size_t n = 0; n < nonterminalCount; ++n) {
        const auto nonterminal = static_cast<Nonterminal>(n);
        EXPECT_EQ(goto_target(tables, 0, nonterminal) >= 0, nonterminal == Nonterminal::statement)
            << "nonterminal " << n;
    }

    // After <statement> only <newline> is shifted, into the state that accepts on every look-ahead.
    const auto afterStatement = static_cast<size_t>(goto_target(tables, 0, Nonterminal::statement));
    const int accepting = shift_target(tables, afterStatement, token::newline);
    ASSERT_GE(accepting, 0);
    for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
        if (t != token::newline) {
            EXPECT_EQ(tables.action(afterStatement, t).kind, Kind::error) << "token " << t;
        }
    }
    for (size_t state = 0; state < tables.state_count(); ++state) {
        for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
            const bool accepts = tables.action(state, t).kind == Kind::accept;
            EXPECT_EQ(accepts, state == static_cast<size_t>(accepting)) << "state " << state << " token " << t;
        }
    }
    for (size_t n = 0; n < nonterminalCount; ++n) {
        EXPECT_LT(goto_target(tables, static_cast<size_t>(accepting), static_cast<Nonterminal>(n)), 0);
    }
}

TEST(LrAutomaton, StatesAreNumberedInTheOrderFirstReached) {
    // Breadth first, the successors of a state by ascending token, then by ascending nonterminal.
    const ParseTables& tables = parse_tables();
    size_t nextNew = 1;
    const auto reached = [&](int target) {
        if (target < 0) return;
        if (static_cast<size_t>(target) == nextNew) ++nextNew;
        EXPECT_LT(static_cast<size_t>(target), nextNew) << "state " << target << " numbered before it was reached";
    };
    for (size_t state = 0; state < tables.state_count(); ++state) {
        for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
            reached(shift_target(tables, state, t));
        }
        for (size_t n = 0; n < nonterminalCount; ++n) {
            reached(goto_target(tables, state, static_cast<Nonterminal>(n)));
        }
    }
    EXPECT_EQ(nextNew, tables.state_count());
}

TEST(LrAutomaton, EveryProductionIsReducedSomewhere) {
    const ParseTables& tables = parse_tables();
    std::vector<bool> reduced(productionCount, false);
    for (const ParseAction& action : tables.actions) {
        if (action.kind != Kind::reduce) continue;
        reduced[action.number] = true;
        EXPECT_EQ(action.reduction, Reduction(productions[action.number])) << "production " << action.number;
    }
    for (size_t p = 1; p < productionCount; ++p) {
        EXPECT_TRUE(reduced[p]) << "production " << p << " is never reduced";
    }
}

TEST(LrAutomaton, EveryReductionFindsTheGotoOfItsLeftSide) {
    // The parser takes the goto after a reduction without looking for a missing one: wherever the right
    // side of a production leads from a state to one that reduces by it, that state has the left side's goto.
    const ParseTables& tables = parse_tables();
    size_t walks = 0;
    for (size_t from = 0; from < tables.state_count(); ++from) {
        for (size_t p = 1; p < productionCount; ++p) {
            int state = static_cast<int>(from);
            for (GrammarSymbol symbol : productions[p]) {
                state = symbol.is_terminal() ? shift_target(tables, static_cast<size_t>(state), symbol.token())
                                             : goto_target(tables, static_cast<size_t>(state), symbol.nonterminal());
                if (state < 0) break;
            }
            if (state < 0) continue;
            bool reduces = false;
            for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
                reduces = reduces || tables.action(static_cast<size_t>(state), t) == reduce(static_cast<uint16_t>(p));
            }
            if (!reduces) continue;
            ++walks;
            EXPECT_GE(goto_target(tables, from, productions[p].lhs), 0) << "state " << from << " production " << p;
        }
    }
    EXPECT_GT(walks, productionCount);
}

TEST(LrAutomaton, GeneratedTablesAreThoseOfTheGrammar) {
    // The build writes the tables out; they must be what the builder makes of the grammar now.
    const ParseTables built = build_parse_tables(productions);
    const ParseTables& loaded = parse_tables();
    EXPECT_EQ(loaded.actions, built.actions);
    EXPECT_EQ(loaded.gotos, built.gotos);
}

// Small grammars for the rules the builder enforces. Nonterminals are borrowed from the operand grammar's
// numbering; only their numbers matter.
using enum Nonterminal;
using enum RuleAction;

TEST(LrAutomatonBuilder, ResolvesOneReduceReduceStateInFavourOfTheEarlierProduction) {
    // After <blank> <number> both byte_item (3) and primary (4) are complete; FOLLOW(byte_item) = {<newline>}
    // and FOLLOW(primary) = {<newline>, ","}.
    const std::array<Production, 5> grammar = {{
        {line, {statement, token::newline}, none, -1},
        {statement, {token::blank, byte_item}, none, -1},
        {statement, {token::blank, primary, token::comma}, none, -1},
        {byte_item, {token::number}, none, -1},
        {primary, {token::number}, none, -1},
    }};
    const ParseTables tables = build_parse_tables(grammar);
    const int afterBlank = shift_target(tables, 0, token::blank);
    ASSERT_GE(afterBlank, 0);
    const int afterNumber = shift_target(tables, static_cast<size_t>(afterBlank), token::number);
    ASSERT_GE(afterNumber, 0);
    const auto state = static_cast<size_t>(afterNumber);
    EXPECT_EQ(tables.action(state, token::newline), reduce(3, grammar));
    EXPECT_EQ(tables.action(state, token::comma), reduce(4, grammar));
    EXPECT_EQ(tables.action(state, token::plus), reduce(4, grammar));
    EXPECT_EQ(tables.action(state, token::endOfInput), reduce(4, grammar));
}

TEST(LrAutomatonBuilder, RejectsGrammarsThatDefaultReductionsCannotParse) {
    // optional_a can be empty before "a" and can itself be "a": the state after <blank> would have to
    // look at the token to choose between shifting "a" and reducing the empty production.
    const std::vector<Production> shiftReduce = {
        {line, {statement, token::newline}, none, -1},
        {statement, {token::blank, optional_a, token::keywordA}, none, -1},
        {optional_a, {}, none, -1},
        {optional_a, {token::keywordA}, none, -1},
    };
    // Two states, after <blank> <number> and after <text> <string>, each complete two productions.
    const std::vector<Production> twoConflictStates = {
        {line, {statement, token::newline}, none, -1},
        {statement, {token::blank, byte_item}, none, -1},
        {statement, {token::blank, primary, token::comma}, none, -1},
        {byte_item, {token::number}, none, -1},
        {primary, {token::number}, none, -1},
        {statement, {token::text, word_list}, none, -1},
        {statement, {token::text, expr, token::comma}, none, -1},
        {word_list, {token::string}, none, -1},
        {expr, {token::string}, none, -1},
    };
    // Three productions complete after <blank> <number>.
    const std::vector<Production> threeCompleted = {
        {line, {statement, token::newline}, none, -1},
        {statement, {token::blank, byte_item}, none, -1},
        {statement, {token::blank, primary, token::comma}, none, -1},
        {statement, {token::blank, expr, token::plus}, none, -1},
        {byte_item, {token::number}, none, -1},
        {primary, {token::number}, none, -1},
        {expr, {token::number}, none, -1},
    };
    // "," can follow expr, and the state after <blank> <number> both completes expr and shifts ",".
    const std::vector<Production> shiftReduceOnFollow = {
        {line, {statement, token::newline}, none, -1},
        {statement, {token::blank, expr, token::comma, token::number}, none, -1},
        {expr, {token::number}, none, -1},
        {expr, {token::number, token::comma}, none, -1},
    };
    const std::pair<const std::vector<Production>*, std::string_view> cases[] = {
        {&shiftReduce, "shift/reduce"},
        {&twoConflictStates, "a second state completes two productions"},
        {&threeCompleted, "more than two"},
        {&shiftReduceOnFollow, "shift/reduce"},
    };
    for (const auto& [grammar, message] : cases) {
        try {
            build_parse_tables(*grammar);
            ADD_FAILURE() << "no exception for the case expecting: " << message;
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string_view(error.what()).find(message), std::string_view::npos) << error.what();
        }
    }
    // The first of them minus the offending production builds.
    EXPECT_NO_THROW(build_parse_tables(std::span(shiftReduce).first(3)));
}

TEST(LrAutomatonBuilder, RejectsAReductionRightAfterAnEmptyRightSide) {
    // After <blank> both optional_a and then register are reduced from nothing: the stack would grow by
    // two states without a shift.
    std::vector<Production> grammar = {
        {line, {statement, token::newline}, none, -1},
        {statement, {token::blank, optional_a, register_}, none, -1},
        {optional_a, {}, none, -1},
        {register_, {}, none, -1},
    };
    try {
        build_parse_tables(grammar);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string_view(error.what()).find("reduces after the empty right side of production 2"),
                  std::string_view::npos)
            << error.what();
    }
    // A register that must be shifted after the empty optional_a is fine.
    grammar[3] = {register_, {token::keywordR0}, none, -1};
    EXPECT_NO_THROW(build_parse_tables(grammar));
}

}  // namespace
}  // namespace tolva
