#pragma once
// Assembling one pass, statement by statement.

namespace tolva {

struct Assembly;

/// Assembles the input of one pass until it is exhausted.
void run_statement_loop(Assembly& as);

}  // namespace tolva
