#pragma once
// What expanding a macro or a repetition block touches: the input it pushes
// its levels on, the conditions an expansion closes when it ends, and the
// numbering of the expansions. It reads the lines of the levels it pushes.

#include "input/input_context.h"
#include "input/input_stack.h"

namespace tolva {

struct ConditionalState;
class LineBuilder;
struct MacroState;

struct ExpansionContext final : MacroLineSource {
    ExpansionContext(InputContext& reading, ConditionalState& conditionals, MacroState& macros)
        : reading(reading), input(reading.input), conditionals(conditionals), macros(macros) {}

    /// Reads the next line of the expansion on top, with its substitutions.
    bool read_macro_line(LineBuilder& line) override;

    /// Reading the input, with where its problems are reported.
    InputContext& reading;
    /// The stack of that context, which the expansions go on.
    InputStack& input;
    ConditionalState& conditionals;
    MacroState& macros;
};

}  // namespace tolva
