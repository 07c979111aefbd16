#pragma once
// What the macro and conditional directives see of the run: the input they
// read definitions from and push expansions on, the lexer's place in the
// line, the operand values, the symbols they define and ask about, the
// conditions, the options and the pass, where problems are reported and the
// statement that runs them.

namespace tolva {

struct AssemblerOptions;
struct ConditionalState;
struct ExpansionContext;
struct InputContext;
struct InputStack;
struct LexerState;
class MacroHost;
struct PassState;
class Reporter;
class SymbolTable;
class ValueStack;

struct MacroContext {
    /// Reading the input: the lines of a definition.
    InputContext& reading;
    /// The stack of that context: the line read and where it stands.
    InputStack& input;
    ExpansionContext& expansions;
    ConditionalState& conditionals;
    LexerState& lexer;
    ValueStack& values;
    SymbolTable& symbols;
    const AssemblerOptions& options;
    PassState& pass;
    Reporter& reporter;
    MacroHost& statement;
};

}  // namespace tolva
