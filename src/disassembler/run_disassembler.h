#pragma once
// One run of tolva-dis: reads the command line, the image and the debug
// file, and writes the source. Exit status 0 for success, 1 for a usage
// error or an unknown chip, 2 when a file cannot be read or written, 3 for an
// image or debug file that cannot be read as one.

#include <iosfwd>
#include <string>
#include <vector>

namespace tolva {

int run_disassembler(const std::vector<std::string>& arguments, std::ostream& standardOutput,
                     std::ostream& standardError);

}  // namespace tolva
