#pragma once
// A macro's stored body, and where its lines stand in the source.

#include <cstdint>
#include <string>
#include <vector>

namespace tolva {

struct MacroBody {
    /// The lines as stored: placeholders for the parameters and the local names.
    std::string text;
    /// The file that holds the definition, and the line there of each stored line.
    std::string fileName;
    std::vector<uint32_t> lines;
};

}  // namespace tolva
