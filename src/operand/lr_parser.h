#pragma once
// The table-driven parser of one statement's operands.

#include <cstddef>
#include <cstdint>

#include "error_code.h"
#include "operand/grammar.h"
#include "operand/tokens.h"

namespace tolva {

/// What the parser needs from the rest of the assembler.
class ParserHost {
public:
    /// The next token, read in operand context (names are looked up and values pushed).
    virtual Token next_token() = 0;
    /// Runs `action` with `argument` at a reduction; `ErrorCode::ok` or the error to report.
    virtual ErrorCode run_action(RuleAction action, int8_t argument) = 0;
    /// Reports an error for the current statement.
    virtual void report(ErrorCode code) = 0;

protected:
    ~ParserHost() = default;
};

/// Most states the stack may hold when a token is shifted.
inline constexpr size_t parseStackLimit = 50;

/// Parses one statement: the statement-class token first, then its operands up to and including the
/// line's first end-of-line token; the token read after it (the second end-of-line token) is dropped.
/// Returns 0 when the statement was accepted and 1 when it failed; a failure has been reported through
/// the host: "Invalid format" for a token of 0 or less, "Syntax error" for a token that can neither be
/// shifted nor reduced on, "Stack overflow" for a shift onto a full stack, or the error of an action.
int parse_statement(ParserHost& host);

}  // namespace tolva
