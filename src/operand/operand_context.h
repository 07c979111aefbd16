#pragma once
// What reading tokens and parsing operands touch: the lexer, the value stack
// and what the parse found, the symbols that names are looked up in, the
// pass, the location counter, where problems and the run's messages go, and
// the listeners of name uses and struct lines that the statement layer binds.

namespace tolva {

struct LexerState;
class NameUseListener;
class OutputStream;
class Reporter;
class StructBuilder;
class SymbolTable;
class ValueStack;
struct InputStack;
struct Location;
struct OperandState;
struct PassState;

struct OperandContext {
    LexerState& lexer;
    ValueStack& values;
    OperandState& operands;
    SymbolTable& symbols;
    /// The input levels, for the main file's line that a name's first use records.
    const InputStack& input;
    const PassState& pass;
    const Location& location;
    /// The statement is a conditional directive: a name it reads that is defined further down has no value.
    const bool& conditionalStatement;
    Reporter& reporter;
    /// The console stream for the run's messages.
    OutputStream& messages;
    NameUseListener& nameUses;
    StructBuilder& structs;
};

}  // namespace tolva
