#pragma once
// What pass 1 guessed for names it met before their definition, and which
// conditional jumps took their long form. The run asks it whether the
// guesses of the first run hold or pass 1 must run again with the values the
// run before found; the long forms carry on, so a layout only grows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolva {

struct Symbol;

class ForwardReferences {
  public:
    /// An `equ`, `set` or "=" took the value 0 for an expression not known yet.
    void guessed_value() { valueGuessed = true; }

    /// A conditional jump or `djnz` at `location` took its short form for a
    /// target not known yet; `target` is the name when the operand is that
    /// name alone, null when it is more.
    void guessed_short_jump(uint16_t location, uint16_t memoryLimit, const Symbol* target) {
        guessedJumps.push_back({location, memoryLimit, target});
    }

    /// With "--select-banks", a jmp or call at `location` inserted no bank
    /// selection for a target not known yet; `target` as for the jumps above.
    void guessed_same_bank(uint16_t location, const Symbol* target) { guessedBanks.push_back({location, target}); }

    /// The number of the next conditional jump or `djnz` of the pass, from 0.
    size_t next_jump() { return jumpsInPass++; }
    /// Whether that jump took its long form in an earlier run of pass 1.
    bool keeps_long_form(size_t jump) const { return jump < longForms.size() && longForms[jump]; }
    /// That jump took its long form in this pass.
    void took_long_form(size_t jump);

    /// Whether every guess of the pass that just ended holds for the values
    /// that the names have now.
    bool guesses_hold() const;
    /// Whether the pass guessed anything: a value or a jump's form.
    bool guessed() const { return valueGuessed || !guessedJumps.empty(); }

    /// A pass starts: no guesses yet, the jumps are numbered from 0 again.
    void begin_pass();
    /// The first run of pass 1 stands: its jumps choose their forms afresh in pass 2.
    void forget_long_forms() { longForms.clear(); }

  private:
    struct GuessedJump {
        uint16_t location;
        uint16_t memoryLimit;
        const Symbol* target;
    };

    struct GuessedBank {
        uint16_t location;
        const Symbol* target;
    };

    bool valueGuessed = false;
    std::vector<GuessedJump> guessedJumps;
    std::vector<GuessedBank> guessedBanks;
    /// Indexed by the jump's number in the pass.
    std::vector<bool> longForms;
    size_t jumpsInPass = 0;
};

}  // namespace tolva
