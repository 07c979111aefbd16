#pragma once
// The disassembler as one call: an image in, Tolva source out that
// assembles back to the same bytes at the same addresses.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "images/image.h"
#include "isa/chips.h"

namespace tolva {

/// The entries that a run follows without `--entry`: the reset, the
/// external interrupt and the timer interrupt.
inline const std::vector<uint32_t> defaultEntries{0x000, 0x003, 0x007};

struct DisassemblyInput {
    const Image& image;
    const isa::Chip& chip;
    std::vector<uint32_t> entries = defaultEntries;
    /// Code labels from a debug file, by address.
    std::map<uint16_t, std::string> debugNames;
    /// The image's name for the heading.
    std::string_view imageName;
};

/// The source of the image for the chip. The memory size is the chip's
/// address space, or the full 64 KiB when the image runs past it.
std::string disassemble(const DisassemblyInput& input);

}  // namespace tolva
