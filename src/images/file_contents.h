#pragma once
// Reading a whole input file of the programs: an image, a debug file, a board or test file.

#include <string>

namespace tolva {

/// The bytes of the named file in `content`; false when it cannot be opened or read.
bool read_file_contents(const std::string& name, std::string& content);

}  // namespace tolva
