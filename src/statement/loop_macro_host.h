#pragma once
// The statement loop's side of the macro and conditional directives: it reads
// the words of the line with the lexer, hands over the statement's label and
// lists the lines a definition reads.

#include <string>

#include "macro/macro_host.h"

namespace tolva {

struct Assembly;

class LoopMacroHost final : public MacroHost {
  public:
    explicit LoopMacroHost(Assembly& as) : as(as) {}

    Token next_word() override;
    std::string take_label() override;
    void macro_header_read() override;
    void note_line_source(bool fromExpansion) override;
    void list_line() override;

  private:
    Assembly& as;
};

}  // namespace tolva
