/*
 * Tests a finished pass's guesses against the symbols' present values, and keeps long-form marks
 * by jump number.
 */
#include "codegen/forward_references.h"

#include "codegen/encoders.h"
#include "statement/symbol_table.h"

namespace tolva {

void ForwardReferences::took_long_form(size_t jump) {
    // If jump 5 is the first marked, 0 to 4 read false.
    if (jump >= longForms.size()) longForms.resize(jump + 1, false);
    longForms[jump] = true;
}

bool ForwardReferences::guesses_hold() const {
    if (valueGuessed) return false;
    for (const GuessedJump& jump : guessedJumps) {
        // Only the name was kept, so a larger operand cannot be checked and forces a rerun.
        if (jump.target == nullptr) return false;
        const SymbolType type = jump.target->type;
        // A name still undefined fails the pass anyway.
        if (type != SymbolType::constant && type != SymbolType::variable) continue;
        if (!reaches_in_short_form(jump.location, jump.memoryLimit, jump.target->value)) return false;
    }
    return true;
}

// Leaves longForms alone: renumbering from 0 lets a rerun look up earlier marks.
void ForwardReferences::begin_pass() {
    valueGuessed = false;
    guessedJumps.clear();
    jumpsInPass = 0;
}

}  // namespace tolva
