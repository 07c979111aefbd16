#pragma once
// Assembling one pass, statement by statement.

namespace tolva {

struct Assembly;

/// Assembles the input of one pass until it is exhausted, from the state the
/// run's start of the pass set up.
void run_statement_loop(Assembly& as);

}  // namespace tolva
