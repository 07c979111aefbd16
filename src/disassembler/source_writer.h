#pragma once
// Writes a planned disassembly as Tolva source: a header that says how to
// assemble it back, the chip (and the memory size when the image needs more
// than the chip's), the `equ` names, then the lines in address order with an
// `org` before each run of addresses, every line ending in a comment with its
// address and bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "disassembler/disassembly.h"

namespace tolva {

struct SourceHeading {
    std::string_view imageName;
    std::string_view chipName;
    /// Whether the image runs past the chip's memory, so that the source sets the full 64 KiB.
    bool needsFullMemory = false;
};

/// The source text of the disassembly.
std::string write_source(const Image& image, const Disassembly& plan, const SourceHeading& heading);


}  // namespace tolva
