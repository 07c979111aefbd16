#pragma once
// One run of tolva-sim: reads the command line, the board and the program,
// runs the chip and writes the trace, the value-change dump, the state dump
// and the summary line. Exit status 0 for a run that stopped at --until or
// at a jump to itself, 1 for a usage error, 2 for a file that cannot be read
// or written (or read as a board, an image or a debug file), 3 for an
// assembly error or an opcode the chip does not have, 4 when the cycle
// limit came first.

#include <iosfwd>
#include <string>
#include <vector>

namespace tolva {

int run_simulator(const std::vector<std::string>& arguments, std::ostream& standardOutput,
                  std::ostream& standardError);

}  // namespace tolva
