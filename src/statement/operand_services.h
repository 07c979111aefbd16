#pragma once
// What the operand layer hands on to the rest of the run, bound to it: the
// uses of names go to the forward-condition check, the library's records and
// the diagnostics; the lines of a struct definition go to the struct handlers.

#include "operand/name_uses.h"
#include "operand/struct_lines.h"

namespace tolva {

struct Assembly;

class OperandServices final : public NameUseListener, public StructBuilder {
  public:
    explicit OperandServices(Assembly& as) : as(as) {}

    void condition_name(SymbolType type, const Symbol* symbol) override;
    void used(const Symbol& symbol, TokenSpan name) override;
    void used_before_definition(const Symbol& symbol, TokenSpan name) override;

    ErrorCode begin(StructHeader header) override;
    ErrorCode field(StructField field) override;
    ErrorCode space(StructSpace space) override;

  private:
    Assembly& as;
};

}  // namespace tolva
