#pragma once
// What the lookup of a name in an operand tells the rest of the run besides
// the name's value: the conditions that read names, the uses a library run
// records, and the first use of a name not yet defined for the GNU form.

#include "symbols/symbol_table.h"
#include "token_span.h"

namespace tolva {

class NameUseListener {
  public:
    /// A name in the operand of a conditional directive, with what its lookup found; no symbol for an
    /// unknown name.
    virtual void condition_name(SymbolType type, const Symbol* symbol) = 0;
    /// A symbol named in an operand, as the token `name` of the line.
    virtual void used(const Symbol& symbol, TokenSpan name) = 0;
    /// A name that pass 1 uses before anything defines it, as the token `name` of the line.
    virtual void used_before_definition(const Symbol& symbol, TokenSpan name) = 0;

  protected:
    ~NameUseListener() = default;
};

}  // namespace tolva
