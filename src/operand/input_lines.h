#pragma once
// The lexer's lines from the input stack: the include files, macro expansions
// and repetitions that the line reader steps through.

#include "input/input_stack.h"
#include "operand/line_reader.h"

namespace tolva {

class InputLines final : public LineReader {
  public:
    explicit InputLines(InputContext& input) : input(input) {}
    bool read_next_line() override { return read_line(input); }

  private:
    InputContext& input;
};

}  // namespace tolva
