#pragma once
// Lines for a lexer under test, handed over one at a time as the input stack would.

#include <string>
#include <utility>
#include <vector>

#include "operand/line_reader.h"

namespace tolva::testing {

/// Puts each line into the line buffer with its newline and terminating zero.
class SourceLines final : public LineReader {
  public:
    SourceLines(std::vector<char>& buffer, std::vector<std::string> lines)
        : buffer(buffer), lines(std::move(lines)) {}

    bool read_next_line() override {
        if (next == lines.size()) return false;
        const std::string& line = lines[next++];
        buffer.assign(line.begin(), line.end());
        buffer.push_back('\n');
        buffer.push_back('\0');
        return true;
    }

  private:
    std::vector<char>& buffer;
    std::vector<std::string> lines;
    size_t next = 0;
};

}  // namespace tolva::testing
