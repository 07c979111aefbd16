// The parse tables of the operand grammar, as the build generated them.

#include <array>
#include <cstdint>
#include <iterator>

#include "operand/grammar.h"
#include "operand/lr_automaton.h"

namespace tolva {

namespace {

#include "operand/parse_tables_data.inc"

/// The production data of the grammar, computed by the compiler.
constexpr std::array<ProductionData, productionCount> generatedProductionData = [] {
    std::array<ProductionData, productionCount> data{};
    for (size_t p = 0; p < productionCount; ++p) {
        const Production& production = productions[p];
        data[p] = ProductionData{production.length, static_cast<int16_t>(production.lhs), production.action,
                                 production.argument};
    }
    return data;
}();

constexpr ParseLoopTables generatedLoopTables{std::size(generatedAccessingSymbol), generatedActionOn,
                                              generatedGotoIndex,  generatedChainedGoto,
                                              generatedGotoTarget, generatedProductionData};

template <class T, size_t N>
std::vector<T> to_vector(const T (&values)[N]) {
    return std::vector<T>(std::begin(values), std::end(values));
}

ParseTables load_generated_tables() {
    ParseTables tables;
    tables.accessingSymbol = to_vector(generatedAccessingSymbol);
    tables.shiftStart = to_vector(generatedShiftStart);
    tables.shiftTarget = to_vector(generatedShiftTarget);
    tables.gotoStart = to_vector(generatedGotoStart);
    tables.gotoTarget = to_vector(generatedGotoTarget);
    tables.defaultReduction = to_vector(generatedDefaultReduction);
    tables.lookaheadStart = to_vector(generatedLookaheadStart);
    for (size_t i = 0; i < std::size(generatedLookaheadToken); ++i) {
        tables.lookaheadReductions.push_back({generatedLookaheadToken[i], generatedLookaheadProduction[i]});
    }
    tables.productionData.assign(generatedProductionData.begin(), generatedProductionData.end());
    tables.actionOn = to_vector(generatedActionOn);
    tables.gotoIndex = to_vector(generatedGotoIndex);
    tables.chainedGoto = to_vector(generatedChainedGoto);
    return tables;
}

}  // namespace

const ParseLoopTables& parse_loop_tables() {
    return generatedLoopTables;
}

const ParseTables& parse_tables() {
    static const ParseTables tables = load_generated_tables();
    return tables;
}

}  // namespace tolva
