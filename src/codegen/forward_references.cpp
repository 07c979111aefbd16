/*
 * Judges a finished pass by testing its recorded guesses against the symbols' present values;
 * begin_pass must wait for that verdict, since it discards the records.
 */
#include "codegen/forward_references.h"

#include "codegen/encoders.h"
#include "codegen/memory_banks.h"
#include "symbols/symbol_table.h"

namespace tolva {

namespace {

/// Whether the guess for a jump's `target` is to be checked: a name still
/// undefined fails the pass anyway.
bool is_known(const Symbol& target) {
    return target.type == SymbolType::constant || target.type == SymbolType::variable;
}

}  // namespace

void ForwardReferences::took_long_form(size_t jump) {
    // Jumps skipped over since the last entry stayed short, so they are filled with false.
    if (jump >= longForms.size()) longForms.resize(jump + 1, false);
    longForms[jump] = true;
}

bool ForwardReferences::guesses_hold() const {
    if (valueGuessed) return false;
    for (const GuessedJump& jump : guessedJumps) {
        // Without a single symbol to look up, the guess cannot be confirmed and counts as failed.
        if (jump.target == nullptr) return false;
        if (!is_known(*jump.target)) continue;
        if (!reaches_in_short_form(jump.location, jump.memoryLimit, jump.target->value)) return false;
    }
    for (const GuessedBank& transfer : guessedBanks) {
        if (transfer.target == nullptr) return false;
        if (!is_known(*transfer.target)) continue;
        // A jmp at 0x07F0 to 0x0810 goes from bank 0 to bank 1, so its guess fails.
        if (bank_of(static_cast<uint16_t>(transfer.target->value)) != bank_of(transfer.location)) return false;
    }
    return true;
}

void ForwardReferences::begin_pass() {
    valueGuessed = false;
    guessedJumps.clear();
    guessedBanks.clear();
    // longForms is kept, and numbering from 0 again matches its entries to the same jumps.
    jumpsInPass = 0;
}

}  // namespace tolva
