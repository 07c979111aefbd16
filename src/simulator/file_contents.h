#pragma once
// Reading a whole input file of tolva-sim: the board file, an image, a debug file.

#include <string>

namespace tolva {

/// The bytes of the named file in `content`; false when it cannot be opened or read.
bool read_file_contents(const std::string& name, std::string& content);

}  // namespace tolva
