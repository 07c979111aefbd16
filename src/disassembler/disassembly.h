#pragma once
// The plan of a disassembly: which bytes become instructions and which data,
// how the source is cut into lines, and the names of the addresses that
// jumps, calls and the debug file name. A name whose address starts a line
// is a label there; any other stays an `equ`, so that every byte keeps its
// place.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "disassembler/flow.h"

namespace tolva {

/// One line of the source: an instruction, or up to eight bytes of data.
struct PlannedLine {
    uint32_t address = 0;
    uint32_t length = 0;
    std::optional<isa::DecodedInstruction> instruction;  ///< none for data
};

struct Disassembly {
    std::vector<PlannedLine> lines;  ///< in address order
    std::map<uint32_t, std::string> labels;    ///< by the address of the line they name
    std::map<uint32_t, std::string> equates;   ///< names of addresses that start no line
};

/// The bytes that one `db` line holds at most.
inline constexpr uint32_t dataBytesPerLine = 8;

/// Plans the disassembly of the image: the reached instructions (an
/// instruction that overlaps one before it is left to that one), data for
/// the rest, and a name for every target and every debug name: the debug
/// file's where it has one, else "L" and the address in four hexadecimal digits.
Disassembly plan_disassembly(const Image& image, const CodeReader& code, const ReachedCode& reached,
                             const std::map<uint16_t, std::string>& debugNames);

}  // namespace tolva
