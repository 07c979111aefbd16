#include "operand/lr_automaton.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "operand/grammar.h"
#include "operand/tokens.h"

namespace tolva {
namespace {

int16_t nt(Nonterminal n) { return GrammarSymbol{n}.code(); }

/// The successor of `state` on `symbol` (a token, or minus a nonterminal), or -1.
int successor(const ParseTables& tables, size_t state, int16_t symbol) {
    const auto list = symbol > 0 ? tables.shifts(state) : tables.gotos(state);
    for (uint16_t target : list) {
        if (tables.accessingSymbol[target] == symbol) {
            return target;
        }
    }
    return -1;
}

TEST(LrAutomaton, HasTheSizeOfTheOperandGrammarsAutomaton) {
    const ParseTables& tables = parse_tables();
    EXPECT_EQ(tables.state_count(), 261u);
    EXPECT_EQ(tables.shiftTarget.size(), 707u);
    EXPECT_EQ(tables.gotoTarget.size(), 395u);
    ASSERT_EQ(tables.shiftStart.size(), tables.state_count() + 1);
    ASSERT_EQ(tables.gotoStart.size(), tables.state_count() + 1);
    ASSERT_EQ(tables.lookaheadStart.size(), tables.state_count() + 1);
    ASSERT_EQ(tables.defaultReduction.size(), tables.state_count());
    EXPECT_EQ(tables.shiftStart.back(), 707u);
    EXPECT_EQ(tables.gotoStart.back(), 395u);
    EXPECT_EQ(tables.productionData.size(), productionCount);
}

TEST(LrAutomaton, OnlyTheByteListStringStateReducesByLookahead) {
    const ParseTables& tables = parse_tables();
    std::vector<size_t> withLookaheads;
    for (size_t state = 0; state < tables.state_count(); ++state) {
        if (!tables.lookaheads(state).empty()) {
            withLookaheads.push_back(state);
        }
    }
    ASSERT_EQ(withLookaheads.size(), 1u);
    const size_t state = withLookaheads[0];

    // A string right after the class token of db (or after a "," in the list) reaches it.
    const int afterBytelist = successor(tables, 0, token::bytelist);
    ASSERT_GE(afterBytelist, 0);
    EXPECT_EQ(successor(tables, static_cast<size_t>(afterBytelist), token::string), static_cast<int>(state));

    EXPECT_EQ(tables.accessingSymbol[state], token::string);
    EXPECT_EQ(tables.defaultReduction[state], 158);
    EXPECT_TRUE(tables.shifts(state).empty());
    std::set<std::pair<Token, int16_t>> pairs;
    for (const LookaheadReduction& pair : tables.lookaheads(state)) {
        pairs.emplace(pair.token, pair.production);
    }
    const std::set<std::pair<Token, int16_t>> expected = {{token::newline, 117}, {token::comma, 117}};
    EXPECT_EQ(pairs, expected);

    // In an expression a string only completes primary, so that state is a different one.
    const int afterExpression = successor(tables, 0, token::expression);
    ASSERT_GE(afterExpression, 0);
    const int stringInExpression = successor(tables, static_cast<size_t>(afterExpression), token::string);
    ASSERT_GE(stringInExpression, 0);
    EXPECT_NE(stringInExpression, static_cast<int>(state));
    EXPECT_EQ(tables.defaultReduction[static_cast<size_t>(stringInExpression)], 158);
    EXPECT_TRUE(tables.lookaheads(static_cast<size_t>(stringInExpression)).empty());
}

TEST(LrAutomaton, StartStateLeadsThroughStatementAndNewlineToTheOnlyAcceptingState) {
    const ParseTables& tables = parse_tables();

    // State 0 shifts every statement class, 6 to 30, and nothing else.
    std::vector<int16_t> shifted;
    for (uint16_t target : tables.shifts(0)) {
        shifted.push_back(tables.accessingSymbol[target]);
    }
    std::vector<int16_t> classes;
    for (Token t = token::structClass; t <= token::xchd; ++t) {
        classes.push_back(t);
    }
    EXPECT_EQ(shifted, classes);
    EXPECT_EQ(tables.defaultReduction[0], errorReduction);

    ASSERT_EQ(tables.gotos(0).size(), 1u);
    const size_t afterStatement = tables.gotos(0)[0];
    EXPECT_EQ(tables.accessingSymbol[afterStatement], nt(Nonterminal::statement));
    ASSERT_EQ(tables.shifts(afterStatement).size(), 1u);
    EXPECT_EQ(tables.defaultReduction[afterStatement], errorReduction);
    const size_t accepting = tables.shifts(afterStatement)[0];
    EXPECT_EQ(tables.accessingSymbol[accepting], token::newline);

    for (size_t state = 0; state < tables.state_count(); ++state) {
        EXPECT_EQ(tables.defaultReduction[state] == acceptReduction, state == accepting) << "state " << state;
    }
    EXPECT_TRUE(tables.shifts(accepting).empty());
    EXPECT_TRUE(tables.gotos(accepting).empty());
}

TEST(LrAutomaton, StatesAreNumberedInTheOrderFirstReachedWithOrderedTransitions) {
    const ParseTables& tables = parse_tables();
    size_t nextNew = 1;
    for (size_t state = 0; state < tables.state_count(); ++state) {
        if (state > 0) {
            EXPECT_NE(tables.accessingSymbol[state], 0) << "state " << state;
        }
        // Terminal successors first, by ascending token; then nonterminal ones, by ascending number.
        int16_t previous = 0;
        for (uint16_t target : tables.shifts(state)) {
            const int16_t symbol = tables.accessingSymbol[target];
            EXPECT_GT(symbol, previous) << "state " << state;
            EXPECT_LT(symbol, static_cast<int16_t>(tokenCount));
            previous = symbol;
            if (target == nextNew) {
                ++nextNew;
            }
            EXPECT_LT(target, nextNew) << "state " << target << " numbered before it was reached";
        }
        previous = 0;
        for (uint16_t target : tables.gotos(state)) {
            const int16_t symbol = tables.accessingSymbol[target];
            EXPECT_LT(symbol, previous) << "state " << state;
            EXPECT_GT(symbol, -static_cast<int16_t>(nonterminalCount));
            previous = symbol;
            if (target == nextNew) {
                ++nextNew;
            }
            EXPECT_LT(target, nextNew) << "state " << target << " numbered before it was reached";
        }
    }
    EXPECT_EQ(nextNew, tables.state_count());
}

TEST(LrAutomaton, EveryProductionIsReducedSomewhereAndCarriesItsRow) {
    const ParseTables& tables = parse_tables();
    std::vector<bool> reduced(productionCount, false);
    for (size_t state = 0; state < tables.state_count(); ++state) {
        if (tables.defaultReduction[state] > 0) {
            reduced[static_cast<size_t>(tables.defaultReduction[state])] = true;
        }
        for (const LookaheadReduction& pair : tables.lookaheads(state)) {
            reduced[static_cast<size_t>(pair.production)] = true;
        }
    }
    for (size_t p = 1; p < productionCount; ++p) {
        EXPECT_TRUE(reduced[p]) << "production " << p << " is never reduced";
    }

    // Spot checks of the production data against the grammar rows.
    struct Row {
        size_t production;
        uint8_t length;
        Nonterminal lhs;
        RuleAction action;
        int8_t argument;
    };
    const Row rows[] = {
        {7, 6, Nonterminal::statement, RuleAction::none, -1},
        {44, 1, Nonterminal::bank, RuleAction::set_form, 48},
        {47, 1, Nonterminal::incdec_operand, RuleAction::push_code, -1},
        {77, 0, Nonterminal::optional_a, RuleAction::none, -1},
        {105, 0, Nonterminal::struct_line, RuleAction::none, -1},
        {109, 4, Nonterminal::struct_line, RuleAction::struct_field, 3},
        {150, 3, Nonterminal::mul_expr, RuleAction::infix_op, 15},
        {160, 1, Nonterminal::primary, RuleAction::location_value, -1},
    };
    for (const Row& row : rows) {
        const ProductionData& data = tables.productionData[row.production];
        EXPECT_EQ(data.length, row.length) << "production " << row.production;
        EXPECT_EQ(data.lhs, static_cast<int16_t>(row.lhs)) << "production " << row.production;
        EXPECT_EQ(data.action, row.action) << "production " << row.production;
        EXPECT_EQ(data.argument, row.argument) << "production " << row.production;
    }
}

TEST(LrAutomaton, ActionTableFoldsShiftsLookaheadsAndDefaults) {
    const ParseTables& tables = parse_tables();
    const auto afterBytelist = static_cast<size_t>(successor(tables, 0, token::bytelist));
    const auto listString = static_cast<size_t>(successor(tables, afterBytelist, token::string));
    // A string alone in a byte list stays a byte item; with any other look-ahead it is a primary, also
    // with a token outside 1 to 105.
    EXPECT_EQ(tables.action_on(listString, token::comma), reduce_action(117));
    EXPECT_EQ(tables.action_on(listString, token::newline), reduce_action(117));
    EXPECT_EQ(tables.action_on(listString, token::plus), reduce_action(158));
    EXPECT_EQ(tables.action_on(listString, token::endOfInput), reduce_action(158));
    // State 0 shifts <move> and rejects everything else.
    EXPECT_EQ(tables.action_on(0, token::move), successor(tables, 0, token::move));
    EXPECT_EQ(tables.action_on(0, token::number), errorAction);
    EXPECT_EQ(tables.action_on(0, token::endOfInput), errorAction);
    // The state after <statement> <newline> accepts on any token.
    const auto afterStatement = static_cast<size_t>(successor(tables, 0, nt(Nonterminal::statement)));
    const auto accepting = static_cast<size_t>(successor(tables, afterStatement, token::newline));
    for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
        EXPECT_EQ(tables.action_on(accepting, t), acceptAction) << "token " << t;
    }
    // So the shift into it accepts at once.
    EXPECT_EQ(tables.action_on(afterStatement, token::newline), shiftAndAcceptAction);
}

TEST(LrAutomaton, ChainedGotosSkipUnitReductionsWithoutAnAction) {
    const ParseTables& tables = parse_tables();
    const auto chained = [&](size_t origin, Nonterminal nonterminal, Token lookahead) {
        const uint16_t transition = tables.gotoIndex[origin * nonterminalCount + static_cast<size_t>(nonterminal)];
        EXPECT_NE(transition, noTransition);
        return static_cast<int>(tables.chainedGoto[transition * tokenCount + ParseTables::lookahead_column(lookahead)]);
    };
    using enum Nonterminal;

    // In an <expression> operand a primary climbs the precedence levels up to the one whose operator
    // comes next; every other token takes it up to expr, whose state reduces the statement.
    const auto operand = static_cast<size_t>(successor(tables, 0, token::expression));
    const std::pair<Token, Nonterminal> levels[] = {
        {token::star, mul_expr},         {token::percent, mul_expr},  {token::plus, add_expr},
        {token::minus, add_expr},        {token::shiftRight, shift_expr}, {token::lessEqual, rel_expr},
        {token::notEqual, eq_expr},      {token::ampersand, band_expr}, {token::caret, bxor_expr},
        {token::bar, bor_expr},          {token::logicalAnd, land_expr}, {token::logicalOr, lor_expr},
        {token::newline, expr},          {token::rightParen, expr},   {token::identifier, expr},
        {token::endOfInput, expr},
    };
    for (const auto& [lookahead, level] : levels) {
        EXPECT_EQ(chained(operand, primary, lookahead), successor(tables, operand, nt(level))) << "token " << lookahead;
    }
    const auto exprState = static_cast<size_t>(successor(tables, operand, nt(expr)));
    EXPECT_EQ(tables.action_on(exprState, token::newline), reduce_action(1));

    // A shifted number only becomes a primary, so its entry names the transition by primary instead
    // of the state; a shifted "(" is followed by more of the operand and stays the state.
    const uint16_t byPrimary = tables.gotoIndex[operand * nonterminalCount + static_cast<size_t>(primary)];
    EXPECT_EQ(tables.action_on(operand, token::number), static_cast<int16_t>(tables.state_count() + byPrimary));
    EXPECT_EQ(tables.action_on(operand, token::leftParen), successor(tables, operand, token::leftParen));

    // Behind "hi" the chain stops at lor_expr, whose reduction runs the operator.
    const auto afterHi = static_cast<size_t>(successor(tables, operand, token::keywordHi));
    EXPECT_EQ(chained(afterHi, primary, token::newline), successor(tables, afterHi, nt(lor_expr)));
    // A target that does not reduce by a unit production is its own end.
    for (Token t = 0; t < static_cast<Token>(tokenCount); ++t) {
        EXPECT_EQ(chained(0, statement, t), successor(tables, 0, nt(statement))) << "token " << t;
    }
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
    const int afterBlank = successor(tables, 0, token::blank);
    ASSERT_GE(afterBlank, 0);
    const int afterNumber = successor(tables, static_cast<size_t>(afterBlank), token::number);
    ASSERT_GE(afterNumber, 0);
    const auto state = static_cast<size_t>(afterNumber);
    EXPECT_EQ(tables.defaultReduction[state], 4);
    ASSERT_EQ(tables.lookaheads(state).size(), 1u);
    EXPECT_EQ(tables.lookaheads(state)[0].token, token::newline);
    EXPECT_EQ(tables.lookaheads(state)[0].production, 3);
    EXPECT_EQ(tables.lookaheadReductions.size(), 1u);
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

}  // namespace
}  // namespace tolva

namespace tolva {
namespace {

TEST(LrAutomaton, GeneratedTablesAreThoseOfTheGrammar) {
    // The build writes the tables out; they must be what the builder makes of the grammar now.
    const ParseTables built = build_parse_tables(productions);
    const ParseTables& loaded = parse_tables();
    EXPECT_EQ(loaded.accessingSymbol, built.accessingSymbol);
    EXPECT_EQ(loaded.shiftStart, built.shiftStart);
    EXPECT_EQ(loaded.shiftTarget, built.shiftTarget);
    EXPECT_EQ(loaded.gotoStart, built.gotoStart);
    EXPECT_EQ(loaded.gotoTarget, built.gotoTarget);
    EXPECT_EQ(loaded.defaultReduction, built.defaultReduction);
    EXPECT_EQ(loaded.lookaheadStart, built.lookaheadStart);
    ASSERT_EQ(loaded.lookaheadReductions.size(), built.lookaheadReductions.size());
    for (size_t i = 0; i < built.lookaheadReductions.size(); ++i) {
        EXPECT_EQ(loaded.lookaheadReductions[i].token, built.lookaheadReductions[i].token);
        EXPECT_EQ(loaded.lookaheadReductions[i].production, built.lookaheadReductions[i].production);
    }
    // The tables of the parse loop are generated too, not derived at start-up.
    EXPECT_EQ(loaded.actionOn, built.actionOn);
    EXPECT_EQ(loaded.gotoIndex, built.gotoIndex);
    EXPECT_EQ(loaded.chainedGoto, built.chainedGoto);
    EXPECT_EQ(loaded.actionOn.size(), loaded.state_count() * tokenCount);
    EXPECT_EQ(loaded.gotoIndex.size(), loaded.state_count() * nonterminalCount);
    EXPECT_EQ(loaded.chainedGoto.size(), loaded.gotoTarget.size() * tokenCount);
    ASSERT_EQ(loaded.productionData.size(), built.productionData.size());
    for (size_t p = 0; p < built.productionData.size(); ++p) {
        EXPECT_EQ(loaded.productionData[p].length, built.productionData[p].length);
        EXPECT_EQ(loaded.productionData[p].lhs, built.productionData[p].lhs);
        EXPECT_EQ(loaded.productionData[p].action, built.productionData[p].action);
        EXPECT_EQ(loaded.productionData[p].argument, built.productionData[p].argument);
    }
}

}  // namespace
}  // namespace tolva
