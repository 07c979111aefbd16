#pragma once
// Where the lexer's lines come from.

namespace tolva {

class LineReader {
  public:
    /// Reads the next line into the lexer's line buffer, ended by a newline and a zero; false at the end
    /// of the input.
    virtual bool read_next_line() = 0;

  protected:
    ~LineReader() = default;
};

}  // namespace tolva
