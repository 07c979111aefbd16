// The parse tables of the operand grammar, as the build generated them.

#include <cstdint>
#include <iterator>

#include "operand/grammar.h"
#include "operand/lr_automaton.h"

namespace tolva {

namespace {

using enum ParseAction::Kind;

#include "operand/parse_tables_data.inc"

}  // namespace

const ParseTables& parse_tables() {
    static const ParseTables tables{
        {std::begin(generatedActions), std::end(generatedActions)},
        {std::begin(generatedGotos), std::end(generatedGotos)},
    };
    return tables;
}

}  // namespace tolva
