#pragma once
// The table-driven parser of one statement's operands.

#include <cstddef>
#include <cstdint>

#include "operand/grammar.h"
#include "operand/lr_automaton.h"
#include "operand/tokens.h"
#include "tolva/error_code.h"

namespace tolva {

/// What the parser needs from the rest of the assembler: the next token, read in operand context
/// (names are looked up and values pushed); the word just read again as a name, where the grammar
/// cannot take the word but could take a value; running a rule action at a reduction
/// (`ErrorCode::ok` or the error to report); reporting an error for the current statement.
class ParserHost {
public:
    virtual Token next_token() = 0;
    /// `<number>` with the name's value pushed when the token `word` just read is a reserved word
    /// that may name a label; 0 when it is not; a negative lexical error.
    virtual Token read_as_name(Token word) = 0;
    virtual ErrorCode run_action(RuleAction action, int8_t argument) = 0;
    virtual void report(ErrorCode code) = 0;

protected:
    ~ParserHost() = default;
};

/// Most states the stack may hold below the current one when a token is shifted.
inline constexpr size_t parseStackLimit = 50;

/// Parses one statement with `tables`: the statement-class token `firstToken`, then its operands up to
/// and including the line's first end-of-line token, and then reads one token more (the second
/// end-of-line token) as the look-ahead on which the statement is accepted. A look-ahead that can
/// neither be shifted nor reduced on, where a value could, is read again as a name once. Returns true when the
/// statement was accepted; a failure has been reported through the host: "Invalid format" for a token
/// of 0 or less, "Syntax error" for a token that can neither be shifted nor reduced on, "Stack
/// overflow" for a shift onto a full stack, or the error of an action.
bool run_parser(const ParseTables& tables, ParserHost& host, Token firstToken);

}  // namespace tolva
